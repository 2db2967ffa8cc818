#include "projects/chatmessage.h"

#include "projects/isodate.h"
#include "projects/jsonfields.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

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

// Reads `text` from `at` as `piece`: the position after it, the end of `text` when the text ends
// inside it, or -1 when they differ.
qsizetype readLiteral(QByteArrayView text, qsizetype at, QByteArrayView piece)
{
    const qsizetype n = std::min(piece.size(), text.size() - at);
    return text.sliced(at, n) == piece.first(n) ? at + n : -1;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Reads a JSON string from `at` the same way.
qsizetype readString(QByteArrayView text, qsizetype at)
{
    if (at == text.size()) {
        return at;
    }
    if (text[at] != '"') {
        return -1;
    }
    for (++at; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '"') {
            return at + 1;
        }
        if (static_cast<unsigned char>(c) < 0x20) {
            return -1;
        }
        if (c != '\\') {
            continue;
        }
        if (++at == text.size()) {
            break;
        }
        const char escaped = text[at];
        if (escaped == 'u') {
            for (int i = 0; i < 4 && at + 1 < text.size(); ++i) {
                if (!isHexDigit(text[++at])) {
                    return -1;
                }
            }
        } else if (!QByteArrayView("\"\\/bfnrt").contains(escaped)) {
            return -1;
        }
    }
    return text.size();
}

// Whether `text` is the start of an entry as encodeEntry() writes it (the indented writer puts
// the keys in this order).
bool isEntryPrefix(QByteArrayView text)
{
    constexpr QByteArrayView keyBreak = ",\n        ";
    qsizetype at = readLiteral(text, 0, "    {\n        \"date\": ");
    const auto next = [&](qsizetype read) {
        at = read;
        return at >= 0 && at < text.size();
    };
    if (!next(at) || !next(readString(text, at)) || !next(readLiteral(text, at, keyBreak)) ||
        !next(readLiteral(text, at, "\"id\": ")) || !next(readString(text, at)) ||
        !next(readLiteral(text, at, keyBreak))) {
        return at == text.size();
    }
    // the image is there only when the entry was read with one
    if (const qsizetype image = readLiteral(text, at, "\"image\": "); image >= 0) {
        if (!next(image) || !next(readString(text, at)) || !next(readLiteral(text, at, keyBreak))) {
            return at == text.size();
        }
    }
    if (!next(readLiteral(text, at, "\"role\": ")) || !next(readString(text, at)) ||
        !next(readLiteral(text, at, keyBreak)) || !next(readLiteral(text, at, "\"text\": ")) ||
        !next(readString(text, at))) {
        return at == text.size();
    }
    return readLiteral(text, at, "\n    }") == text.size();
}

} // namespace

std::optional<QByteArray> ChatMessage::closeAfterLastEntry(const QByteArray &json)
{
    // no text in an entry holds a raw line break, so this is where the last complete entry ends
    constexpr QByteArrayView entryEnd = "\n    }";
    const qsizetype last = json.lastIndexOf(entryEnd);
    if (last < 0) {
        // the first entry of an empty list, cut: its first byte may stand over the old bracket
        const QByteArrayView tail = QByteArrayView(json).sliced(std::min<qsizetype>(2, json.size()));
        if (json.startsWith("[\n") && (tail == " \n" || isEntryPrefix(tail))) {
            return QByteArray("[\n]\n");
        }
        return std::nullopt;
    }
    const qsizetype end = last + entryEnd.size();
    const QByteArrayView tail = QByteArrayView(json).sliced(end);
    // what an addition leaves when it is cut: the old closing bracket, part of it, one or two
    // bytes of the separator over it, or the separator and the start of the next entry
    const bool cutAddition = QByteArrayView("\n]\n").startsWith(tail) || tail == "," || tail == ",]\n" ||
                             tail == ",\n\n" || (tail.startsWith(",\n") && isEntryPrefix(tail.sliced(2)));
    if (!cutAddition) {
        return std::nullopt;
    }
    return json.left(end) + "\n]\n";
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
