#include "platform/projectpaths.h"

#include "platform/l10n.h"
#include "platform/textfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ProjectPaths {
namespace {

QString linkRefusal(const QString &path)
{
    return Kestrova::tr("„%1“ ist ein Verweis auf einen anderen Ort. Damit nichts außerhalb des Projekts verändert "
                        "wird, schreibt Kestrova dort nichts hinein.")
        .arg(QDir::toNativeSeparators(path));
}

QString removeFailure(const QString &path, int error)
{
    return Kestrova::tr("„%1“ ließ sich nicht löschen: %2")
        .arg(QDir::toNativeSeparators(path), TextFiles::errorText(error));
}

QString folderFailure(const QString &path, int error)
{
    return Kestrova::tr("Der Ordner „%1“ ließ sich nicht anlegen: %2")
        .arg(QDir::toNativeSeparators(path), TextFiles::errorText(error));
}

// The names from `top` down to `path`; none when `path` is `top` itself or leads out of it.
std::optional<QStringList> componentsOf(const QString &top, const QString &path)
{
    const QString relative = QDir::isAbsolutePath(path)
                                 ? QDir(QFileInfo(top).absoluteFilePath()).relativeFilePath(QDir::cleanPath(path))
                                 : QDir::cleanPath(path);
    if (relative.isEmpty() || relative == QLatin1String(".") || relative == QLatin1String("..") ||
        relative.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relative)) {
        return std::nullopt;
    }
    return relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString outsideRefusal(const QString &path)
{
    return Kestrova::tr("„%1“ liegt nicht im Projektordner.").arg(QDir::toNativeSeparators(path));
}

#ifdef Q_OS_UNIX

// An open descriptor that closes itself.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() { reset(); }

    void reset(int fd = -1)
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = fd;
    }
    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd;
};

int openTop(const QString &top)
{
    int fd;
    do {
        fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The folder `name` in the open folder `at`, never through a link.
int openFolderAt(int at, const QByteArray &name)
{
    int fd;
    do {
        fd = ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool isLinkAt(int at, const QByteArray &name)
{
    struct stat info;
    return ::fstatat(at, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

std::optional<QString> removeEntry(int at, const QByteArray &name, const QString &shown);

// Removes everything in the open folder `folder`, going on past a failure; the first one comes back.
std::optional<QString> removeContents(int folder, const QString &shown)
{
    const int listing = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR *entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries) {
        const int error = errno;
        if (listing >= 0) {
            ::close(listing);
        }
        return removeFailure(shown, error);
    }
    // listed in full first: removing while listing may skip entries
    QList<QByteArray> names;
    while (const struct dirent *entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") {
            names.append(name);
        }
    }
    ::closedir(entries);
    std::optional<QString> first;
    for (const QByteArray &name : std::as_const(names)) {
        std::optional<QString> error = removeEntry(folder, name, TextFiles::inFolder(shown, QFile::decodeName(name)));
        if (error && !first) {
            first = std::move(error);
        }
    }
    return first;
}

std::optional<QString> removeEntry(int at, const QByteArray &name, const QString &shown)
{
    struct stat info;
    if (::fstatat(at, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? std::nullopt : std::optional(removeFailure(shown, errno));
    }
    std::optional<QString> inside;
    int flags = 0;
    if (S_ISDIR(info.st_mode)) {
        const Descriptor folder(openFolderAt(at, name));
        if (folder.isOpen()) {
            inside = removeContents(folder.get(), shown);
            flags = AT_REMOVEDIR;
        } else if (errno != ELOOP && errno != ENOTDIR) {
            return removeFailure(shown, errno);
        }
        // otherwise a link or file took the folder's place since: removed as it is
    }
    if (::unlinkat(at, name.constData(), flags) != 0 && errno != ENOENT && !inside) {
        const int error = errno;
        // a file that replaced the folder in the meantime goes as a file
        if (flags == AT_REMOVEDIR && error == ENOTDIR && ::unlinkat(at, name.constData(), 0) == 0) {
            return std::nullopt;
        }
        return removeFailure(shown, error);
    }
    return inside;
}

// Walks from `top` through the folders named in `names`, making missing ones when `make` is set.
// The walked folder ends in `folder`; `missing` tells that one was absent and not made.
std::optional<QString> walk(const QString &top, const QStringList &names, bool make, Descriptor &folder, bool &missing)
{
    folder.reset(openTop(top));
    if (!folder.isOpen()) {
        if (errno == ENOENT && !make) {
            missing = true;
            return std::nullopt;
        }
        return folderFailure(top, errno);
    }
    QString walked = top;
    for (const QString &component : names) {
        const QByteArray name = QFile::encodeName(component);
        walked = TextFiles::inFolder(walked, component);
        int next = openFolderAt(folder.get(), name);
        if (next < 0 && errno == ENOENT) {
            if (!make) {
                missing = true;
                return std::nullopt;
            }
            if (::mkdirat(folder.get(), name.constData(), 0777) != 0 && errno != EEXIST) {
                return folderFailure(walked, errno);
            }
            next = openFolderAt(folder.get(), name);
        }
        if (next < 0) {
            const int error = errno;
            return isLinkAt(folder.get(), name) ? linkRefusal(walked) : folderFailure(walked, error);
        }
        folder.reset(next);
    }
    return std::nullopt;
}

#endif

} // namespace

#ifdef Q_OS_UNIX

std::optional<QString> remove(const QString &top, const QString &path)
{
    const std::optional<QStringList> names = componentsOf(top, path);
    if (!names) {
        return outsideRefusal(path);
    }
    Descriptor folder(openTop(top));
    if (!folder.isOpen()) {
        return errno == ENOENT ? std::nullopt : std::optional(removeFailure(top, errno));
    }
    QString walked = top;
    for (qsizetype i = 0; i + 1 < names->size(); ++i) {
        const QByteArray name = QFile::encodeName(names->at(i));
        walked = TextFiles::inFolder(walked, names->at(i));
        const int next = openFolderAt(folder.get(), name);
        if (next >= 0) {
            folder.reset(next);
            continue;
        }
        const int error = errno;
        if (isLinkAt(folder.get(), name)) {
            // what lies below a linked folder lies outside: the link goes, never its target
            if (::unlinkat(folder.get(), name.constData(), 0) != 0 && errno != ENOENT) {
                return removeFailure(walked, errno);
            }
            return std::nullopt;
        }
        // missing, or a file where a folder would be: there is nothing below to remove
        return error == ENOENT || error == ENOTDIR ? std::nullopt : std::optional(removeFailure(walked, error));
    }
    return removeEntry(folder.get(), QFile::encodeName(names->last()), TextFiles::inFolder(walked, names->last()));
}

std::optional<QString> makeFolders(const QString &top, const QString &path)
{
    const std::optional<QStringList> names = componentsOf(top, path);
    if (!names) {
        return outsideRefusal(path);
    }
    Descriptor folder;
    bool missing = false;
    return walk(top, *names, true, folder, missing);
}

std::optional<QString> checkFolders(const QString &top, const QString &path)
{
    std::optional<QStringList> names = componentsOf(top, path);
    if (!names) {
        return outsideRefusal(path);
    }
    names->removeLast();
    Descriptor folder;
    bool missing = false;
    return walk(top, *names, false, folder, missing);
}

#else

std::optional<QString> remove(const QString &top, const QString &path)
{
    const std::optional<QStringList> names = componentsOf(top, path);
    if (!names) {
        return outsideRefusal(path);
    }
    QString walked = top;
    for (const QString &name : *names) {
        walked = TextFiles::inFolder(walked, name);
        const QFileInfo entry(walked);
        if (entry.isSymLink() || entry.isJunction()) {
            return QFile::remove(walked) ? std::nullopt : std::optional(removeFailure(walked, EACCES));
        }
        if (!entry.exists()) {
            return std::nullopt;
        }
    }
    if (QFileInfo(walked).isDir()) {
        return QDir(walked).removeRecursively() ? std::nullopt : std::optional(removeFailure(walked, EACCES));
    }
    return QFile::remove(walked) ? std::nullopt : std::optional(removeFailure(walked, EACCES));
}

std::optional<QString> makeFolders(const QString &top, const QString &path)
{
    const std::optional<QStringList> names = componentsOf(top, path);
    if (!names) {
        return outsideRefusal(path);
    }
    QString walked = top;
    for (const QString &name : *names) {
        walked = TextFiles::inFolder(walked, name);
        const QFileInfo entry(walked);
        if (entry.isSymLink() || entry.isJunction()) {
            return linkRefusal(walked);
        }
        if (!entry.exists() && !QDir().mkdir(walked)) {
            return folderFailure(walked, EACCES);
        }
        if (!QFileInfo(walked).isDir()) {
            return folderFailure(walked, ENOTDIR);
        }
    }
    return std::nullopt;
}

std::optional<QString> checkFolders(const QString &top, const QString &path)
{
    std::optional<QStringList> names = componentsOf(top, path);
    if (!names) {
        return outsideRefusal(path);
    }
    names->removeLast();
    QString walked = top;
    for (const QString &name : *names) {
        walked = TextFiles::inFolder(walked, name);
        const QFileInfo entry(walked);
        if (entry.isSymLink() || entry.isJunction()) {
            return linkRefusal(walked);
        }
        if (!entry.exists()) {
            return std::nullopt;
        }
        if (!entry.isDir()) {
            return folderFailure(walked, ENOTDIR);
        }
    }
    return std::nullopt;
}

#endif

std::optional<QString> write(const QString &top, const QString &path, const QByteArray &bytes)
{
    std::optional<QStringList> names = componentsOf(top, path);
    if (!names) {
        return outsideRefusal(path);
    }
    const QString file = names->join(QLatin1Char('/'));
    names->removeLast();
    if (!names->isEmpty()) {
        if (std::optional<QString> error = makeFolders(top, names->join(QLatin1Char('/')))) {
            return error;
        }
    }
    return TextFiles::writeAtomically(TextFiles::inFolder(top, file), bytes);
}

} // namespace ProjectPaths
