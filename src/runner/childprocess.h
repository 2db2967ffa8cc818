#pragma once

#include "runner/runner.h"

#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

// Children Kestrova starts outside the runner: they too get no descriptor of Kestrova's above 2.
namespace ChildProcess {

// Makes the child of `process` start with no descriptor of Kestrova's above 2: `inChild` runs first
// in the child (to set up descriptors of its own, such as a pipe on 1), then every descriptor from
// 3 up closes on exec. Call before start(); it takes the process's one child modifier.
void closeInheritedDescriptors(QProcess &process, std::function<void()> inChild = {});

// Starts `path` on its own, never waited for, with exactly `environment`, the application's own
// standard streams and no other descriptor of Kestrova's (QProcess::startDetached passes every
// inheritable one on); false when it could not be started.
bool startDetached(const QString &path, const QStringList &arguments, const Environment &environment);

} // namespace ChildProcess
