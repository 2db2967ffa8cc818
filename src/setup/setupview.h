#pragma once

#include "setup/setupcheck.h"
#include "widgets/symbols.h"

#include <QPointer>
#include <QScrollArea>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class SetupModel;
class Spinner;
class TerminalController;

// The setup screen: the six checks with their states and repairs, the language switch, a button
// to check again and a note on who bills the agent's work. It only shows the model and wires.
class SetupView : public QScrollArea
{
    Q_OBJECT

public:
    SetupView(SetupModel *setup, TerminalController *terminal, QWidget *parent = nullptr);

    // Runs all checks again; returns at once.
    void recheck();
    // A repair: opens the address, or types the command into the terminal and shows it.
    void perform(const SetupCheck::Fix &fix);

    // The icon of a check's state; none while checking, where a spinner turns instead.
    static std::optional<Symbol> stateSymbol(SetupCheck::State state);

    QLabel *subtitle() const { return m_subtitle; }
    QPushButton *recheckButton() const { return m_recheck; }
    Spinner *runningSpinner() const { return m_runningSpinner; }
    // The row of each check, named by the check's id.
    QList<QWidget *> rows() const;

private:
    class CheckRow;

    void showChecks();
    void showRunning(bool running);

    QPointer<SetupModel> m_setup;
    QPointer<TerminalController> m_terminal;
    QLabel *m_subtitle = nullptr;
    QVBoxLayout *m_card = nullptr;
    QList<CheckRow *> m_rows;
    QPushButton *m_recheck = nullptr;
    Spinner *m_runningSpinner = nullptr;
};
