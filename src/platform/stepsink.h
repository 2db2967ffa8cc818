#pragma once

#include <QString>

#include <functional>

// Shows the progress text of a long operation, when whoever shows it still exists. Called on the
// GUI thread. The workspace hands one out that holds it weakly, so a closed chat screen neither
// stops an operation nor keeps its workspace alive.
using StepSink = std::function<void(const QString &step)>;
