#include "projects/chatmessage.h"

#include "projects/isodate.h"
#include "projects/jsonfields.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
const QString kId = QStringLiteral("id");
const QString kRole = QStringLiteral("role");
const QString kText = QStringLiteral("text");
const QString kImage = QStringLiteral("image");
const QString kDate = QStringLiteral("date");
} // namespace

ChatMessage ChatMessage::make(Role role, const QString &text)
{
    return {QUuid::createUuid(), role, text, std::nullopt, QDateTime::currentDateTimeUtc()};
}

QString ChatMessage::roleText(Role role)
{
    switch (role) {
    case Role::user:
        return QStringLiteral("user");
    case Role::assistant:
        return QStringLiteral("assistant");
    case Role::status:
        return QStringLiteral("status");
    case Role::error:
        return QStringLiteral("error");
    }
    return {};
}

std::optional<ChatMessage::Role> ChatMessage::roleFrom(const QString &text)
{
    for (Role role : {Role::user, Role::assistant, Role::status, Role::error}) {
        if (roleText(role) == text) {
            return role;
        }
    }
    return std::nullopt;
}

QJsonObject ChatMessage::toJson() const
{
    QJsonObject object{
        {kId, id.toString(QUuid::WithoutBraces).toUpper()},
        {kRole, roleText(role)},
        {kText, text},
        {kDate, IsoDate::format(date)},
    };
    if (image) {
        object.insert(kImage, *image);
    }
    return object;
}

std::optional<ChatMessage> ChatMessage::fromJson(const QJsonObject &object)
{
    const auto idText = JsonFields::requiredString(object, kId);
    const auto roleName = JsonFields::requiredString(object, kRole);
    const auto text = JsonFields::requiredString(object, kText);
    const auto date = JsonFields::requiredDate(object, kDate);
    if (!idText || !roleName || !text || !date) {
        return std::nullopt;
    }
    const auto id = JsonFields::parseUuid(*idText);
    const auto role = roleFrom(*roleName);
    if (!id || !role) {
        return std::nullopt;
    }
    ChatMessage message{*id, *role, *text, std::nullopt, *date};
    if (!JsonFields::optionalString(object, kImage, message.image)) {
        return std::nullopt;
    }
    return message;
}

QByteArray ChatMessage::encodeList(const QList<ChatMessage> &messages)
{
    QList<QByteArray> entries;
    entries.reserve(messages.size());
    for (const ChatMessage &message : messages) {
        entries.append(encodeEntry(message));
    }
    return joinEntries(entries);
}

QByteArray ChatMessage::encodeEntry(const ChatMessage &message)
{
    // the object one level in, as the indented writer puts it inside an array
    const QByteArray object = QJsonDocument(message.toJson()).toJson(QJsonDocument::Indented);
    QByteArray entry;
    entry.reserve(object.size() + object.count('\n') * 4);
    qsizetype start = 0;
    while (start < object.size()) {
        qsizetype end = object.indexOf('\n', start);
        if (end < 0) {
            end = object.size();
        }
        if (!entry.isEmpty()) {
            entry += '\n';
        }
        entry += "    ";
        entry += QByteArrayView(object).sliced(start, end - start);
        start = end + 1;
    }
    return entry;
}

QByteArray ChatMessage::joinEntries(const QList<QByteArray> &entries)
{
    qsizetype size = 4;
    for (const QByteArray &entry : entries) {
        size += entry.size() + 2;
    }
    QByteArray json;
    json.reserve(size);
    json += "[\n";
    for (qsizetype i = 0; i < entries.size(); ++i) {
        json += entries[i];
        json += i + 1 < entries.size() ? ",\n" : "\n";
    }
    json += "]\n";
    return json;
}

std::optional<qsizetype> ChatMessage::closingOffset(const QByteArray &json)
{
    if (json == "[\n]\n") {
        return 2;
    }
    if (json.startsWith("[\n") && json.endsWith("}\n]\n")) {
        return json.size() - 3;
    }
    return std::nullopt;
}

QByteArray ChatMessage::appendedEntries(const QList<QByteArray> &entries, bool afterEntries)
{
    QByteArray bytes = afterEntries ? QByteArray(",\n") : QByteArray();
    bytes += entries.join(",\n");
    bytes += "\n]\n";
    return bytes;
}

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

qsizetype skipSpace(const QByteArray &json, qsizetype at)
{
    while (at < json.size() && isSpace(json[at])) {
        ++at;
    }
    return at;
}

} // namespace

std::optional<QByteArray> ChatMessage::closeAfterLastEntry(const QByteArray &json)
{
    qsizetype at = skipSpace(json, 0);
    if (at >= json.size() || json[at] != '[') {
        return std::nullopt;
    }
    ++at;
    // the end of the last value that closed at the list's own level, and where the list closed
    qsizetype lastEnd = at;
    qsizetype closed = -1;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (; at < json.size() && closed < 0; ++at) {
        const char c = json[at];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0) {
                closed = at;
            } else if (--depth == 0) {
                lastEnd = at + 1;
            }
        }
    }
    // what follows the last entry is what an interrupted addition leaves: a comma, the start of
    // the next entry, or what is left of the old closing bracket
    qsizetype rest = skipSpace(json, lastEnd);
    if (rest < json.size() && json[rest] == ',') {
        rest = skipSpace(json, rest + 1);
    }
    if (closed >= 0) {
        if (rest != closed || skipSpace(json, closed + 1) != json.size()) {
            return std::nullopt;
        }
    } else if (rest < json.size() && json[rest] != '{') {
        return std::nullopt;
    }
    return json.left(lastEnd) + "\n]\n";
}

std::optional<QList<ChatMessage>> ChatMessage::decodeList(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        return std::nullopt;
    }
    QList<ChatMessage> messages;
    const QJsonArray array = document.array();
    messages.reserve(array.size());
    for (const QJsonValue &value : array) {
        if (!value.isObject()) {
            return std::nullopt;
        }
        auto message = fromJson(value.toObject());
        if (!message) {
            return std::nullopt;
        }
        messages.append(std::move(*message));
    }
    return messages;
}
