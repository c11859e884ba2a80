// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/system/Language.h"

#include <QCoreApplication>
#include <QTranslator>

namespace runtime {

namespace {

QTranslator &translator()
{
    static QTranslator chosen;
    return chosen;
}

bool s_inApplication = false;

} // namespace

void chooseLanguage(const QLocale &locale)
{
    QTranslator &chosen = translator();
    // Should even English be missing, the source texts, which are English, stand.
    if (!chosen.load(locale, QStringLiteral("morvelle"), QStringLiteral("_"), QStringLiteral(":/i18n"))
        && !chosen.load(QStringLiteral(":/i18n/morvelle_en.qm")))
        qWarning("no translation built in");
    installChosenLanguage();
}

void installChosenLanguage()
{
    QTranslator &chosen = translator();
    if (QCoreApplication::instance() && !s_inApplication) {
        s_inApplication = QCoreApplication::installTranslator(&chosen);
        // Gone with the application; a later one takes it in again.
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { s_inApplication = false; });
    }
}

QString translated(const char *context, const char *sourceText)
{
    const QString text = translator().translate(context, sourceText);
    return text.isEmpty() ? QString::fromUtf8(sourceText) : text;
}

bool readsJapanese()
{
    return translator().language().startsWith(QLatin1String("ja"));
}

} // namespace runtime
