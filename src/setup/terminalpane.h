#pragma once

#include <QPointer>
#include <QWidget>

class QPushButton;
class TerminalController;
class TerminalEmulatorView;

// The container that shows the controller's terminal view in a main window. A new pane is
// made each time the terminal is shown; removing it hands the view back, so the shell and its
// screen live on. Of several windows, the one that showed the terminal last holds the view; the
// others' panes say where it is and offer to bring it over.
class TerminalPane : public QWidget
{
    Q_OBJECT

public:
    explicit TerminalPane(TerminalController *controller, QWidget *parent = nullptr);
    ~TerminalPane() override;

    TerminalController *controller() const { return m_controller; }

    // Whether this pane shows the view (else it says the terminal is in another window).
    bool holdsView() const;
    // Brings the view into this pane, out of whichever window had it.
    void takeOver();

    QWidget *elsewhereNote() const { return m_elsewhere; }
    QPushButton *takeOverButton() const { return m_takeOverButton; }

private:
    void showWhere();

    QPointer<TerminalController> m_controller;
    QPointer<TerminalEmulatorView> m_view;
    QWidget *m_elsewhere = nullptr;
    QPushButton *m_takeOverButton = nullptr;
};
