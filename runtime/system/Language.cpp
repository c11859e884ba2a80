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

void takeIntoApplication()
{
    // Once only, should an application take it in twice.
    QCoreApplication::removeTranslator(&own());
    QCoreApplication::installTranslator(&own());
}

} // namespace

void chooseLanguage(const QLocale &locale)
{
    // Should even English be missing, the source texts, which are English, stand.
    if (!own().load(locale, QStringLiteral("morvelle"), QStringLiteral("_"), QStringLiteral(":/i18n"))
        && !own().load(QStringLiteral(":/i18n/morvelle_en.qm")))
        qWarning("no translation built in");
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
