#pragma once

#include <QList>
#include <QObject>

class QWidget;

namespace runtime {

class Form;

// The control an arrow key moves the focus to, among a window's focusable
// controls given in tab order, or null where the window ends in that
// direction (arrows do not wrap; Tab does).
//
// The move follows the window as it looks. Left and Right stay in the row:
// the nearest control beside this one that shares some of its height. Up
// and Down go to the nearest row above or below: the control nearest in
// height, then the one nearest across, and where two are equally near (a
// control set under the gap between two), the earlier in tab order.
//
// On the clover window (three above, two below, each lower one under a gap):
//
//     １ ２ ３        from  Left  Right  Up   Down
//      ４ ５          １    -     ２     -    ４
//                     ２    １    ３     -    ４
//                     ３    ２    -      -    ５
//                     ４    -     ５     １   -
//                     ５    ４    -      ２   -
QWidget *arrowNeighbour(const QWidget *from, int key, const QList<QWidget *> &controls);

// The keyboard on a window beyond Tab: the arrow keys move the focus as
// arrowNeighbour says, and Escape on a dialog closes it as its close
// command does. A Form has one.
class KeyboardNavigation final : public QObject
{
    Q_OBJECT
public:
    explicit KeyboardNavigation(Form *form);

    // Takes in the window's focusable controls; the Form calls it when it shows.
    void watchControls();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QWidget *> focusableControls() const;
    Form *m_form;
};

} // namespace runtime
