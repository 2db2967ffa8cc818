#pragma once

#include <QFile>
#include <QString>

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
