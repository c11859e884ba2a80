// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/Accessibility.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace runtime {

namespace {

// Chooses the accessibility interface for windows and marked labels. installAccessibility
// registers interfaceFor with Qt, and readAsPictureBox sets this property, which interfaceFor
// reads when Qt asks about a label. Qt caches interfaces, so a label must be marked before its
// first query.
constexpr char pictureBoxProperty[] = "morvellePictureBox";

class PictureBoxInterface final : public QAccessibleWidget
{
public:
    explicit PictureBoxInterface(QLabel *box) : QAccessibleWidget(box, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override
    {
        // Not Qt's fallback to the tooltip, which says what the name says and more.
        if (t == QAccessible::Description)
            return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }
    // Must agree with child(): while the label's pixmap is null, both report no children.
    int childCount() const override { return presenting() ? QAccessibleWidget::childCount() : 0; }
    QAccessibleInterface *child(int index) const override
    {
        return presenting() ? QAccessibleWidget::child(index) : nullptr;
    }

private:
    bool presenting() const { return !static_cast<const QLabel *>(widget())->pixmap().isNull(); }
};

QAccessibleInterface *interfaceFor(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    // Qt asks with the widget's own class name first, then each base class's, so a window of a
    // derived class gets here as "QWidget" only if no factory took the earlier names.
    if (className == u"QWidget" && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == u"QLabel" && widget->property(pictureBoxProperty).toBool())
        return new PictureBoxInterface(static_cast<QLabel *>(widget));
    return nullptr;
}

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(&interfaceFor);
}

void readAsPictureBox(QLabel *box)
{
    box->setProperty(pictureBoxProperty, true);
}

} // namespace runtime
