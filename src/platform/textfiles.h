#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

// Reading and replacing the files the application edits.
namespace TextFiles {

// Which file stands at a path, and as it was last changed: a file replaced, edited or cut by
// someone else no longer has the same stamp.
struct FileStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    bool operator==(const FileStamp &) const = default;
};

// The most a file may hold that is read whole as settings, texts, notes or plans ("project.json",
// store texts, the screenshot plan, the Xcode project file): a bigger one counts as unreadable, so
// a file from outside never fills the memory.
inline constexpr qint64 smallFileLimit = 1024 * 1024;

// The path of the entry `name` in `folder`, made without looking at the disk.
QString inFolder(const QString &folder, QStringView name);

// The names of every entry of a folder but "." and "..", hidden ones too, in the order the file
// system lists them; none when it cannot be read.
QStringList namesIn(const QString &folder);

// The stamp of the entry at `path` itself (a link is not followed); none when there is none.
std::optional<FileStamp> stampOf(const QString &path);
#ifdef Q_OS_UNIX
// The stamp of an open file.
std::optional<FileStamp> stampOf(int fd);
#endif

// The bytes of a regular file (a link counts as what it points to), read to its size at open, the
// only bound there is unless `cap` is smaller; none for anything else (missing, a folder, a FIFO,
// a device, larger than `cap`) or when it cannot be read. Neither blocks on a FIFO nor reads
// without end from a device. `stamp`, when given, gets the stamp of the file that was read.
// Throws std::bad_alloc when there is no memory for the file's size.
std::optional<QByteArray> readBytes(const QString &path, qint64 cap = std::numeric_limits<qint64>::max(),
                                    FileStamp *stamp = nullptr);

// The file's text when it is valid UTF-8 throughout and at most `cap` bytes long; none when
// readBytes() gives none or the file is not UTF-8, so a file that is rewritten is never turned
// into replacement characters.
std::optional<QString> readUtf8(const QString &path, qint64 cap = smallFileLimit);

// The same text as it is shown, counted and copied: a leading byte-order mark is no part of it.
std::optional<QString> readUtf8ForShowing(const QString &path, qint64 cap = smallFileLimit);

// Replaces the file atomically; on failure the old file stays and a German text of what went
// wrong comes back. A symbolic link at `path` is replaced by the file, never written through.
std::optional<QString> writeAtomically(const QString &path, const QByteArray &bytes);

// What a failed file-system call with the system's error number `error` means, for the person.
QString errorText(int error);

} // namespace TextFiles
