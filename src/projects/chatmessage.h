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
    // Where the closing bracket of a list made by joinEntries() begins; none when `json` does not
    // end as such a list does, so entries cannot be added in its place.
    [[nodiscard]] static std::optional<qsizetype> closingOffset(const QByteArray &json);
    // What takes the place of the closing bracket when `entries` are added to a list made by
    // joinEntries() (`afterEntries`: it holds some): the file then reads as the longer list does.
    static QByteArray appendedEntries(const QList<QByteArray> &entries, bool afterEntries);
    // A list cut short while entries were added to it: the text up to its last complete entry,
    // closed again; none unless what follows that entry is what a cut addition leaves (the start
    // of an entry as encodeEntry() writes it, or of the closing bracket); the text is unreadable then.
    [[nodiscard]] static std::optional<QByteArray> closeAfterLastEntry(const QByteArray &json);
    [[nodiscard]] static std::optional<QList<ChatMessage>> decodeList(const QByteArray &json);
};
