#pragma once

#include "runner/childprocess.h"

#include <QFile>
#include <QProcess>
#include <QString>

// Makes a test's own QProcess start its child as Kestrova's children start, with no descriptor of the
// test above 2. Without a child modifier Qt starts the child through a vfork-like clone that shares
// the parent's thread state, which ThreadSanitizer cannot follow: the parent's later locks would go
// unseen and be reported as races.
inline void startLikeKestrova(QProcess &process, const QString &program, const QStringList &arguments = {})
{
    ChildProcess::closeInheritedDescriptors(process);
    process.start(program, arguments);
}

// Whether the process has ended: it is gone, or it is a zombie nobody has reaped yet.
inline bool processEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return true;
    }
    // "pid (name) state ...": the name may hold anything, so the state follows its last ")"
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    return end < 0 || line.mid(end + 2, 1) == "Z";
}

// A shell command that leaves a helper running for a minute in the background, holding nothing of
// the shell's output, and writes the helper's process id to `path` (through a temporary name, so
// the file appears only when complete).
inline QString startHelperRecordingInto(const QString &path)
{
    return QStringLiteral("sleep 60 </dev/null >/dev/null 2>&1 & echo $! > '%1.part' && mv '%1.part' '%1'").arg(path);
}
