#pragma once

#include <QWidget>

namespace runtime {

// A top-level window of the program. It is built by its constructor, loaded
// by Program::show, and destroyed when it closes, whether the program closes
// it (QWidget::close) or the user does with the window system's close command.
class Form : public QWidget
{
    Q_OBJECT

public:
    explicit Form(const QString &name);

    // True from construction until the window closes.
    bool isLoaded() const { return m_loaded; }

protected:
    // The window's load event: runs once, after it is built and before it shows.
    virtual void load() {}

    void closeEvent(QCloseEvent *event) override;

private:
    friend class Program;
    bool m_loaded = true;
};

} // namespace runtime
