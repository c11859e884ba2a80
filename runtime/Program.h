// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#pragma once

#include "runtime/Form.h"
#include "runtime/RandomSource.h"
#include "runtime/desktop/NewPresses.h"
#include "runtime/system/InstanceClaim.h"

#include <QIcon>
#include <QObject>

#include <memory>

namespace runtime {

// The life of one run. The program lives while one of its windows is loaded;
// whether one is left is asked only once the event handler that closed a
// window has run to its end, so a handler may close its own window and show
// the next without the program ending in between.
//
// One Program exists per process, after QApplication and before any window.
class Program final : public QObject
{
    Q_OBJECT

public:
    Program();
    ~Program() override;

    static Program *instance();

    // Runs the windows until the program ends; returns at once if it has
    // ended already (a second instance ends before the event loop starts).
    int exec();

    // Ends the program at once: every window vanishes and no further event runs.
    void end();
    bool hasEnded() const { return m_ended; }

    // The loaded window of type F, or null.
    template <class F>
    F *loaded() const
    {
        return static_cast<F *>(loadedForm(F::staticMetaObject));
    }

    // Shows the window of type F, building and loading it first if it is not loaded.
    template <class F>
    F &show()
    {
        F *form = loaded<F>();
        if (!form)
            form = static_cast<F *>(load(new F));
        showLoaded(form);
        return *form;
    }

    QList<Form *> loadedForms() const;

    // This user's claim to run the program: held elsewhere while another
    // instance runs.
    InstanceClaim &instanceClaim() { return m_instanceClaim; }

    RandomSource &random() { return *m_random; }
    void setRandomSource(std::unique_ptr<RandomSource> source);

signals:
    void ended();

private:
    Form *loadedForm(const QMetaObject &type) const;
    Form *load(Form *form);
    void showLoaded(Form *form);
    void windowClosed();
    void windowOnScreen(Form *form);
    void endIfNoWindowLeft();

    std::unique_ptr<RandomSource> m_random;
    NewPresses m_newPresses;
    InstanceClaim m_instanceClaim;
    bool m_ended = false;
    QIcon m_icon;
};

// The operations as the windows' handlers call them.
template <class F>
F &show()
{
    return Program::instance()->show<F>();
}

// Once `current` has its first frame on the screen, builds a window of type F
// out of sight, draws it once and drops it: the fonts, glyphs and pictures F
// needs are then ready when it is shown, and the click that shows it does not
// wait for them.
template <class F>
void warmUpDrawingOf(Form &current)
{
    current.afterFirstFrame([] {
        F window;
        window.drawOutOfSight();
    });
}

inline void endProgram()
{
    Program::instance()->end();
}

inline RandomSource &randomSource()
{
    return Program::instance()->random();
}

inline InstanceClaim &instanceClaim()
{
    return Program::instance()->instanceClaim();
}

} // namespace runtime
