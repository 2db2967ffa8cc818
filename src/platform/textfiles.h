#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reading and replacing the files the application edits.
namespace TextFiles {

// Far beyond any project file, chat or store text, yet no file can make a read exhaust memory.
inline constexpr qint64 s_readCap = qint64(256) << 20;

// The bytes of a regular file (a link counts as what it points to), read to its size at open and
// never more than `cap`; none for anything else (missing, a folder, a FIFO, a device, too large)
// or when it cannot be read. Neither blocks on a FIFO nor reads without end from a device.
std::optional<QByteArray> readBytes(const QString &path, qint64 cap = s_readCap);

// The file's text when it is valid UTF-8 throughout; none when readBytes() gives none or the file
// is not UTF-8, so a file that is rewritten is never turned into replacement characters.
std::optional<QString> readUtf8(const QString &path);

// The same text as it is shown, counted and copied: a leading byte-order mark is no part of it.
std::optional<QString> readUtf8ForShowing(const QString &path);

// Replaces the file atomically; on failure the old file stays and a German text of what went
// wrong comes back. A symbolic link at `path` is replaced by the file, never written through.
std::optional<QString> writeAtomically(const QString &path, const QByteArray &bytes);

// What a failed file-system call with the system's error number `error` means, for the person.
QString errorText(int error);

} // namespace TextFiles
