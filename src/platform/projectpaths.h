#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Deleting and writing below a project folder without following links: the folder's contents may
// come from anywhere (a copied folder, an unpacked zip, the agent), and a link in it must never
// lead a delete or a write outside it. Every call names the project folder `top` and a `path`
// inside it (absolute or relative to `top`); on failure a German text naming the path comes back.
namespace ProjectPaths {

// Removes the file or folder at `path` with everything in it. A link at `path`, or at any folder
// between `top` and `path`, is removed as a link and never followed; each entry is removed
// relative to its opened folder, so a link swapped in meanwhile is not followed either. Nothing
// there is no error.
std::optional<QString> remove(const QString &top, const QString &path);

// Makes the folder `path` and every missing folder between `top` and it; refuses when one of
// them is a link or not a folder.
std::optional<QString> makeFolders(const QString &top, const QString &path);

// Whether every folder between `top` and the file `path` is a real folder (missing ones count as
// such); otherwise the refusal naming the first link or non-folder.
std::optional<QString> checkFolders(const QString &top, const QString &path);

// Writes the file atomically after making its folders as makeFolders() does; a link at `path`
// itself is replaced, never written through.
std::optional<QString> write(const QString &top, const QString &path, const QByteArray &bytes);

} // namespace ProjectPaths
