#pragma once

#include <QString>

class Project;

// The app's bundle identifier: suggestion, check, and its edits in the Xcode project file.
namespace AppStore {

// The stored prefix without dots and spaces at either end, lower-cased, then "." and the
// lower-cased target: " .De.Anna. " and Packliste give "de.anna.packliste".
QString suggestedBundleID(const Project &project, const QString &prefix);

// At least three dot-separated components of ASCII letters, digits and hyphens, and not in the
// example domain "com.example.".
bool isValidBundleID(const QString &identifier);

// Writes the identifier, in double quotes, into every PRODUCT_BUNDLE_IDENTIFIER assignment of the
// project file, then records it in the project and saves it. Nothing changes when the project
// file cannot be read or written; then it returns false. Callers pass only identifiers that
// isValidBundleID() accepts.
[[nodiscard]] bool setBundleID(const QString &identifier, Project &project);

// Before an upload: declares once that the app uses no non-exempt encryption, directly above
// every PRODUCT_BUNDLE_IDENTIFIER line of the project file.
void markNoEncryption(const Project &project);

} // namespace AppStore
