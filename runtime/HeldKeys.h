#pragma once

#include <QHash>
#include <QObject>

class QKeyEvent;
class QWidget;

namespace runtime {

// Which key presses are new. A key held down from before a window was shown
// must not work a control of that window: the user has to let it go and
// press it again. Auto-repeat does not always say so itself: on X11 a repeat
// is a release and a press with the same server time, and the toolkit marks
// the pair as a repeat only when it sees both at once. A person cannot let a
// key go and press it again within a few milliseconds, so such a pair counts
// as the same press held on.
//
// The keys are watched where they arrive, at the windows, so this sees every
// key of the program whichever window or control takes it.
class HeldKeys final : public QObject
{
    Q_OBJECT

public:
    explicit HeldKeys(QObject *parent = nullptr);
    ~HeldKeys() override;

    // From here on, only keys pressed anew count for this window.
    void windowShown(const QWidget *window);

    // True if the key press began a new press of the key, after the window
    // holding the receiver of the event was shown. A key event sent straight
    // to a control, not through its window (as tests and tools do), is judged
    // by its auto-repeat mark alone.
    bool isNewPress(const QKeyEvent &press, const QWidget *receiver) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Key
    {
        quint64 pressedAt = 0; // on the clock below; 0: never seen pressed
        quint64 releaseTime = 0;
        quint64 pressTime = 0;
        bool released = false;
        bool lastPressNew = false;
    };

    void pressed(const QKeyEvent &event);
    void released(const QKeyEvent &event);

    quint64 m_clock = 0; // counts presses and shows, to order them
    const QKeyEvent *m_atWindow = nullptr; // the key event last taken at a window, handed on as it is
    QHash<int, Key> m_keys;
    QHash<const QWidget *, quint64> m_shownAt;
};

} // namespace runtime
