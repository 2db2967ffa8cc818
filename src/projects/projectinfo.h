#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// A project's stored settings ("project.json").
struct ProjectInfo
{
    QString name;     // display name as typed
    QString target;   // Xcode target and scheme
    QString bundleID; // bundle identifier
    QDateTime created;
    std::optional<QString> sessionID;  // the agent session to resume
    std::optional<QDateTime> uploaded; // last successful App Store upload

    bool operator==(const ProjectInfo &) const = default;

    QJsonObject toJson() const;
    [[nodiscard]] static std::optional<ProjectInfo> fromJson(const QJsonObject &object);
    // Pretty-printed UTF-8 JSON, and back; any bad required field fails the whole file.
    QByteArray encode() const;
    [[nodiscard]] static std::optional<ProjectInfo> decode(const QByteArray &json);

    // The name as one line, for texts the agent reads: every run of line breaks becomes a space.
    QString nameOnOneLine() const;

    // The rules a stored file must meet, since its fields end up in paths and command lines:
    // a target is ASCII letters and digits starting with a letter;
    static bool isTargetName(const QString &text);
    // a bundle identifier has at least three dot-separated components of ASCII letters, digits
    // and hyphens;
    static bool isBundleIDForm(const QString &text);
    // a session to resume is not empty, cannot be taken for an option and holds no control character.
    static bool isUsableSessionID(const QString &text);
};
