#include "runtime/Pictures.h"

#include <QGuiApplication>

namespace runtime {

QPixmap picture(const QString &fileName)
{
    const QString path = QStringLiteral(":/assets/") + fileName;
    if (qApp && qApp->devicePixelRatio() > 1.0) {
        const qsizetype dot = path.lastIndexOf(u'.');
        QPixmap sharp(path.left(dot) + QStringLiteral("@2x") + path.mid(dot));
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    return QPixmap(path);
}

} // namespace runtime
