#pragma once

#include "terminal/terminalemulatorview.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Records what the controller asks of the terminal view instead of starting a shell.
class RecordingView : public TerminalEmulatorView
{
public:
    struct Start
    {
        QString executable;
        QStringList arguments;
        QStringList environment;
        QString processName;
        std::optional<QString> currentDirectory;
    };

    using TerminalEmulatorView::TerminalEmulatorView;

    void startProcess(const QString &executable, const QStringList &arguments, const QStringList &environment,
                      const QString &processName, const std::optional<QString> &currentDirectory) override
    {
        starts << Start{executable, arguments, environment, processName, currentDirectory};
    }
    void send(const QString &text) override { sent << text; }

    QList<Start> starts;
    QStringList sent;
};
