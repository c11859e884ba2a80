// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "runtime/Accessibility.h"

#include "runtime/Controls.h"
#include "runtime/Form.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace runtime {

namespace {

// The controls a screen reader may meet below a widget: its child widgets
// except windows of their own.
QList<QWidget *> readableChildren(const QWidget *widget)
{
    QList<QWidget *> children;
    for (QObject *object : widget->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (child && !child->isWindow())
            children.append(child);
    }
    return children;
}

QAccessibleInterface *interfaceOf(const QList<QWidget *> &widgets, int index)
{
    if (index < 0 || index >= widgets.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(widgets.at(index));
}

int indexOf(const QList<QWidget *> &widgets, QAccessibleInterface *child)
{
    if (!child || !child->object())
        return -1;
    return widgets.indexOf(qobject_cast<QWidget *>(child->object()));
}

// What a label says to a screen reader: its words for it where it has them
// (the design's text may be in a script the user's voice cannot read), else
// the text it shows.
QString spokenText(const QLabel *label)
{
    return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
}

// A box presents something only once a picture is in it; until then the
// text inside it is the design's placeholder.
const PictureBox *presentingBox(const QWidget *widget)
{
    const auto *box = qobject_cast<const PictureBox *>(widget);
    return box && !box->picture().isNull() ? box : nullptr;
}

// The box a control lies in, if it lies on a box's inside.
PictureBox *boxAround(const QWidget *widget)
{
    const QWidget *inside = widget->parentWidget();
    auto *box = inside ? qobject_cast<PictureBox *>(inside->parentWidget()) : nullptr;
    return box && box->inside() == inside ? box : nullptr;
}

// A window: a frame, or a dialog where the form is one, named by its caption.
class FormInterface final : public QAccessibleWidget
{
public:
    explicit FormInterface(Form *form) : QAccessibleWidget(form, QAccessible::Window) {}

    QAccessible::Role role() const override
    {
        return static_cast<const Form *>(widget())->isDialog() ? QAccessible::Dialog : QAccessible::Window;
    }
    int childCount() const override { return int(readableChildren(widget()).size()); }
    QAccessibleInterface *child(int index) const override { return interfaceOf(readableChildren(widget()), index); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return indexOf(readableChildren(widget()), const_cast<QAccessibleInterface *>(child));
    }
};

// The picture box as the picture it shows, named by it (the rank). The
// controls on its inside are its children, the inside itself being only a
// drawing surface; while it shows nothing it has none, so a placeholder
// caption is never read out.
class PictureBoxInterface final : public QAccessibleWidget
{
public:
    explicit PictureBoxInterface(PictureBox *box) : QAccessibleWidget(box, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description) // not its tooltip, which says what the name says and more
            return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return int(contents().size()); }
    QAccessibleInterface *child(int index) const override { return interfaceOf(contents(), index); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return indexOf(contents(), const_cast<QAccessibleInterface *>(child));
    }

private:
    QList<QWidget *> contents() const
    {
        const auto *box = static_cast<const PictureBox *>(widget());
        return presentingBox(box) ? readableChildren(box->inside()) : QList<QWidget *>();
    }
};

// A label over a box's picture: text whose parent is the box.
class BoxLabelInterface final : public QAccessibleWidget
{
public:
    explicit BoxLabelInterface(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return spokenText(static_cast<const QLabel *>(widget()));
        if (t == QAccessible::Description) // not its tooltip, which says what the name says
            return widget()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(boxAround(widget()));
    }
};

QAccessibleInterface *interfaceFor(const QString &className, QObject *object)
{
    // Decide once, on the object's own class; declining lets Qt's interface
    // for the nearest Qt class serve it.
    if (!object || className != QLatin1StringView(object->metaObject()->className()))
        return nullptr;
    if (auto *form = qobject_cast<Form *>(object))
        return new FormInterface(form);
    if (auto *box = qobject_cast<PictureBox *>(object))
        return new PictureBoxInterface(box);
    if (auto *label = qobject_cast<Label *>(object); label && boxAround(label))
        return new BoxLabelInterface(label);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(&interfaceFor); // Qt installs a factory once, however often asked
}

} // namespace runtime
