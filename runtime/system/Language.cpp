// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/system/Language.h"

#include <QCoreApplication>
#include <QTranslator>

namespace runtime {

namespace {

QTranslator &own()
{
    static QTranslator chosen;
    return chosen;
}

// Qt's translation of its own words, where the chosen language has one (Japanese).
QTranslator &qts()
{
    static QTranslator chosen;
    return chosen;
}

void takeIntoApplication()
{
    // The program's own last, so that it is asked first.
    for (QTranslator *translator : {&qts(), &own()}) {
        QCoreApplication::removeTranslator(translator);
        QCoreApplication::installTranslator(translator);
    }
}

} // namespace

void chooseLanguage(const QLocale &locale)
{
    // Should even English be missing, the source texts, which are English, stand.
    if (!own().load(locale, QStringLiteral("morvelle"), QStringLiteral("_"), QStringLiteral(":/i18n"))
        && !own().load(QStringLiteral(":/i18n/morvelle_en.qm")))
        qWarning("no translation built in");
    // Where Qt has no translation for the language, its English stands.
    const bool qtTranslated = qts().load(QStringLiteral("qtbase_") + own().language(), QStringLiteral(":/i18n"));
    Q_UNUSED(qtTranslated);
    // Called in every application's constructor, and at once in the one there is.
    static const bool taken = (qAddPreRoutine(&takeIntoApplication), true);
    Q_UNUSED(taken);
}

QString translated(const char *context, const char *sourceText)
{
    const QString text = own().translate(context, sourceText);
    return text.isEmpty() ? QString::fromUtf8(sourceText) : text;
}

bool readsJapanese()
{
    return own().language().startsWith(QLatin1String("ja"));
}

} // namespace runtime
