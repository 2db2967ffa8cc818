#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reading and replacing the files the application edits.
namespace TextFiles {

// The file's text when it is valid UTF-8 throughout; none when it cannot be read or is not UTF-8,
// so a file that is rewritten is never turned into replacement characters.
std::optional<QString> readUtf8(const QString &path);

// The same text as it is shown, counted and copied: a leading byte-order mark is no part of it.
std::optional<QString> readUtf8ForShowing(const QString &path);

// Replaces the file atomically; on failure the old file stays and the error's text comes back.
std::optional<QString> writeAtomically(const QString &path, const QByteArray &bytes);

} // namespace TextFiles
