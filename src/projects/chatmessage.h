#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One chat entry ("chat.json" holds the list).
struct ChatMessage
{
    enum class Role { user, assistant, status, error };

    QUuid id;
    Role role = Role::status;
    QString text;
    std::optional<QString> image; // never set by the application; kept when read
    QDateTime date;

    bool operator==(const ChatMessage &) const = default;

    // A new entry: a fresh random id, the current time, no image.
    static ChatMessage make(Role role, const QString &text);

    static QString roleText(Role role);
    [[nodiscard]] static std::optional<Role> roleFrom(const QString &text);

    QJsonObject toJson() const;
    [[nodiscard]] static std::optional<ChatMessage> fromJson(const QJsonObject &object);
    static QByteArray encodeList(const QList<ChatMessage> &messages);
    // One entry as it stands in the pretty-printed list, and the list made of such entries.
    static QByteArray encodeEntry(const ChatMessage &message);
    static QByteArray joinEntries(const QList<QByteArray> &entries);
    [[nodiscard]] static std::optional<QList<ChatMessage>> decodeList(const QByteArray &json);
};
