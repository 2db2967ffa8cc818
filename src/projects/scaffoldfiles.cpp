#include "projects/scaffoldfiles.h"

#include "platform/textfiles.h"
#include "projects/fileerror.h"

#include <QFile>
#include <QRegularExpression>

#include <filesystem>
#include <system_error>

namespace ScaffoldFiles {

void makePath(const QString &path)
{
    std::error_code error;
    const std::filesystem::path folder(QFile::encodeName(path).toStdString());
    std::filesystem::create_directories(folder, error);
    // a plain file in the way is an error too, not an existing folder
    std::error_code ignored;
    if (!error && !std::filesystem::is_directory(folder, ignored)) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    if (error) {
        throw FileError(path, TextFiles::errorText(error.value()));
    }
}

void writeText(const QString &path, const QString &text)
{
    if (const std::optional<QString> error = TextFiles::writeAtomically(path, text.toUtf8())) {
        throw FileError(path, *error);
    }
}

QString fill(const QString &pattern, const QHash<QString, QString> &values)
{
    static const QRegularExpression placeholder(QStringLiteral("«([A-Za-z_]+)»"));
    QString result;
    result.reserve(pattern.size() * 2);
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(pattern); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(pattern).mid(from, match.capturedStart() - from);
        Q_ASSERT(values.contains(match.captured(1)));
        result += values.value(match.captured(1));
        from = match.capturedEnd();
    }
    result += QStringView(pattern).mid(from);
    return result;
}

} // namespace ScaffoldFiles
