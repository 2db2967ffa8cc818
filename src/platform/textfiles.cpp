#include "platform/textfiles.h"

#include "platform/l10n.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace TextFiles {

QString inFolder(const QString &folder, QStringView name)
{
    if (folder.isEmpty()) {
        return name.toString();
    }
    QString path;
    path.reserve(folder.size() + 1 + name.size());
    path += folder;
    if (!folder.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    path += name;
    return path;
}

QStringList namesIn(const QString &folder)
{
    QStringList names;
#ifdef Q_OS_UNIX
    // straight from the listing: a folder of thousands of projects costs a name each
    DIR *listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing) {
        return names;
    }
    while (const struct dirent *entry = ::readdir(listing)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) {
            names.append(QFile::decodeName(name));
        }
    }
    ::closedir(listing);
#else
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        names.append(entries.fileName());
    }
#endif
    return names;
}

#ifdef Q_OS_UNIX

namespace {

FileStamp stampFrom(const struct stat &info)
{
    const auto nanoseconds = [](const timespec &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
#ifdef Q_OS_DARWIN
    return {quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size), nanoseconds(info.st_mtimespec),
            nanoseconds(info.st_ctimespec)};
#else
    return {quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size), nanoseconds(info.st_mtim),
            nanoseconds(info.st_ctim)};
#endif
}

} // namespace

std::optional<FileStamp> stampOf(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return std::nullopt;
    }
    return stampFrom(info);
}

std::optional<FileStamp> stampOf(int fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        return std::nullopt;
    }
    return stampFrom(info);
}

std::optional<QByteArray> readBytes(const QString &path, qint64 cap, FileStamp *stamp)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before;
    // looked at before opening, so no device is even opened
    if (::stat(name.constData(), &before) != 0 || !S_ISREG(before.st_mode)) {
        return std::nullopt;
    }
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return std::nullopt;
    }
    // and again once open: the name may have been swapped for a FIFO in between
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size > cap) {
        ::close(fd);
        return std::nullopt;
    }
    if (stamp) {
        *stamp = stampFrom(opened);
    }
    QByteArray bytes;
    try {
        bytes = QByteArray(qsizetype(opened.st_size), Qt::Uninitialized);
    } catch (...) {
        ::close(fd);
        throw;
    }
    // an array that could not be made is a failure to allocate as well, not an empty file
    if (bytes.size() != qsizetype(opened.st_size)) {
        ::close(fd);
        throw std::bad_alloc();
    }
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n > 0) {
            got += n;
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    bytes.truncate(got);
    return bytes;
}

#else

std::optional<FileStamp> stampOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        return std::nullopt;
    }
    return FileStamp{0, 0, info.size(), info.lastModified().toMSecsSinceEpoch() * 1000000,
                     info.metadataChangeTime().toMSecsSinceEpoch() * 1000000};
}

std::optional<QByteArray> readBytes(const QString &path, qint64 cap, FileStamp *stamp)
{
    const QFileInfo info(path);
    if (stamp) {
        *stamp = stampOf(path).value_or(FileStamp{});
    }
    if (!info.isFile() || info.size() > cap) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray bytes = file.read(info.size());
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return bytes;
}

#endif

std::optional<QString> readUtf8(const QString &path, qint64 cap)
{
    const std::optional<QByteArray> bytes = readBytes(path, cap);
    if (!bytes) {
        return std::nullopt;
    }
    // stateless, so a sequence cut off at the end counts as an error too; a leading BOM is kept
    // so a rewrite gives back the same bytes
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(*bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

std::optional<QString> readUtf8ForShowing(const QString &path, qint64 cap)
{
    std::optional<QString> text = readUtf8(path, cap);
    if (text && text->startsWith(QChar(0xFEFF))) {
        text->remove(0, 1);
    }
    return text;
}

namespace {

// The failure of the call just made: the system's error number says best what happened (Qt's
// own text for a failed flush is only "Unknown error").
QString failure(const QFileDevice &file)
{
    const int error = errno;
    return error != 0 ? errorText(error) : file.errorString();
}

std::optional<QString> saveFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        return failure(file);
    }
    // flush first: commit() does not notice a failure while it writes out what is still buffered,
    // and would put a truncated file in place of the old one
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        const QString error = failure(file);
        file.cancelWriting();
        return error;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> writeAtomically(const QString &path, const QByteArray &bytes)
{
    if (!QFileInfo(path).isSymLink()) {
        return saveFile(path, bytes);
    }
    // QSaveFile writes through a link to wherever it points; the new file goes beside the link and
    // is renamed over it, which replaces the link itself
    const QString beside = path + QStringLiteral(".kestrova-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (std::optional<QString> error = saveFile(beside, bytes)) {
        return error;
    }
    if (std::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        QFile::remove(beside);
        return errorText(error);
    }
    return std::nullopt;
}

QString errorText(int error)
{
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return Kestrova::tr("Auf dem Datenträger ist kein Platz mehr.");
    case EFBIG:
        return Kestrova::tr("Die Datei wäre größer, als es hier erlaubt ist.");
    case EROFS:
        return Kestrova::tr("Der Datenträger ist schreibgeschützt.");
    case EACCES:
    case EPERM:
        return Kestrova::tr("Kestrova darf hier nicht schreiben.");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace TextFiles
