/*
 * Turns the agent's streamed output, one JSON line at a time, into AgentEvent values. parseLine
 * decodes the raw bytes with decodeLine and hands the object to parse, which dispatches on its
 * "type". Assistant messages are split into content blocks by parseBlock, and tool calls become a
 * German step sentence through stepText. The helpers in the anonymous namespace read fields by
 * kind, so a value of the wrong JSON type counts as absent rather than as an empty or zero value.
 */
#include "agent/agentevent.h"

#include "platform/l10n.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A value of the wrong JSON kind counts as missing.
std::optional<QString> stringValue(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

// Only an array of objects counts as content; anything else in it spoils the whole message.
std::optional<QJsonArray> contentBlocks(const QJsonObject &line)
{
    // toObject on a non-object message yields an empty object, so the kind check after this covers
    // a missing or odd "message" as well.
    const QJsonValue message = line.value(QLatin1String("message"));
    const QJsonValue content = message.toObject().value(QLatin1String("content"));
    if (!message.isObject() || !content.isArray()) {
        return std::nullopt;
    }
    const QJsonArray blocks = content.toArray();
    for (const QJsonValue &block : blocks) {
        if (!block.isObject()) {
            return std::nullopt;
        }
    }
    return blocks;
}

// The text of a result line; a resumed session the agent no longer knows has no "result" but
// the reasons in "errors", which the person should see instead of nothing.
QString resultText(const QJsonObject &line)
{
    if (const std::optional<QString> result = stringValue(line, QLatin1String("result"))) {
        return *result;
    }
    // Non-string entries in "errors" are skipped; with no strings at all the result is an empty
    // text.
    QStringList errors;
    for (const QJsonValue &error : line.value(QLatin1String("errors")).toArray()) {
        if (error.isString()) {
            errors << error.toString();
        }
    }
    return errors.join(QLatin1Char('\n'));
}

bool resultIsError(const QJsonObject &line)
{
    // An explicit boolean "is_error" decides on its own, whatever the subtype says.
    const QJsonValue isError = line.value(QLatin1String("is_error"));
    if (isError.isBool()) {
        return isError.toBool();
    }
    const std::optional<QString> subtype = stringValue(line, QLatin1String("subtype"));
    // Without that flag, only the subtype "success" counts as no error: a missing subtype, or one
    // like "error_max_turns", makes the result an error.
    return !subtype || *subtype != QLatin1String("success");
}

QJsonObject unifiedWindows(const QJsonObject &info)
{
    // Any window that is not an object discards every window, and parsing then proceeds with an
    // empty object.
    const QJsonValue value = info.value(QLatin1String("unifiedWindows"));
    if (!value.isObject()) {
        return {};
    }
    const QJsonObject windows = value.toObject();
    for (const QJsonValue &window : windows) {
        if (!window.isObject()) {
            return {};
        }
    }
    return windows;
}

AgentEvent quotaEvent(const QJsonObject &info)
{
    const QJsonObject windows = unifiedWindows(info);
    Quota quota;
    quota.fiveHour = Quota::Window::parse(windows, QStringLiteral("five_hour"));
    quota.week = Quota::Window::parse(windows, QStringLiteral("seven_day"));
    // A missing or non-string "status" counts as "allowed", so only an explicit other status marks
    // the quota as limited.
    quota.limited =
        stringValue(info, QLatin1String("status")).value_or(QStringLiteral("allowed")) != QLatin1String("allowed");
    // The time stamp is the moment of parsing, not a time the agent reports.
    quota.updated = QDateTime::currentDateTimeUtc();
    return AgentEvent::QuotaUpdate{quota};
}

} // namespace

QList<AgentEvent> AgentEvent::parse(const QJsonObject &line)
{
    QList<AgentEvent> events;
    const QString type = stringValue(line, QLatin1String("type")).value_or(QString());
    if (type == QLatin1String("system")) {
        const std::optional<QString> session = stringValue(line, QLatin1String("session_id"));
        // Other system subtypes, and an init line without a session_id, yield no event.
        if (stringValue(line, QLatin1String("subtype")) == QLatin1String("init") && session) {
            events << Session{*session};
        }
    } else if (type == QLatin1String("assistant")) {
        // A malformed content array drops the whole message, and blocks of other kinds yield
        // nothing, so one assistant line can give zero or more events.
        if (const std::optional<QJsonArray> blocks = contentBlocks(line)) {
            for (const QJsonValue &block : *blocks) {
                if (std::optional<AgentEvent> event = parseBlock(block.toObject())) {
                    events << *event;
                }
            }
        }
    } else if (type == QLatin1String("result")) {
        if (const std::optional<QString> session = stringValue(line, QLatin1String("session_id"))) {
            events << Session{*session};
        }
        // Finished is appended even when "result" and "errors" are both absent; it then has empty
        // text and, without is_error or subtype, counts as an error.
        events << Finished{resultText(line), resultIsError(line)};
    } else if (type == QLatin1String("rate_limit_event")) {
        const QJsonValue info = line.value(QLatin1String("rate_limit_info"));
        if (info.isObject()) {
            events << quotaEvent(info.toObject());
        }
    }
    return events;
}

std::optional<AgentEvent> AgentEvent::parseBlock(const QJsonObject &block)
{
    const QString type = stringValue(block, QLatin1String("type")).value_or(QString());
    if (type == QLatin1String("text")) {
        if (const std::optional<QString> text = stringValue(block, QLatin1String("text"))) {
            return Text{*text};
        }
    } else if (type == QLatin1String("tool_use")) {
        const QString name = stringValue(block, QLatin1String("name")).value_or(QString());
        // A missing or non-object "input" becomes an empty object. A block with no name gives a
        // Step whose text and tool are both empty.
        const QJsonObject input = block.value(QLatin1String("input")).toObject();
        return Step{AgentEvent::stepText(name, input), name};
    }
    return std::nullopt;
}

std::optional<QJsonObject> AgentEvent::decodeLine(QByteArrayView line)
{
    // An empty line is rejected here before the JSON parser sees it.
    if (line.isEmpty()) {
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray());
    // Parse failures give a null document and top-level arrays are not objects, so both yield
    // none.
    if (!document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

QList<AgentEvent> AgentEvent::parseLine(QByteArrayView line)
{
    const std::optional<QJsonObject> object = decodeLine(line);
    return object ? parse(*object) : QList<AgentEvent>();
}

QString AgentEvent::stepText(const QString &tool, const QJsonObject &input)
{
    QString path = input.value(QLatin1String("file_path")).toString();
    // Trailing slashes are stripped before the last segment is taken: "/a/b/Foo.swift/" gives
    // "Foo.swift". A path without a slash gives lastIndexOf -1, so mid(0) returns the whole path.
    while (path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    const QString file = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);

    if (tool == QLatin1String("Write")) {
        return Kestrova::tr("Schreibe %1").arg(file);
    }
    if (tool == QLatin1String("Edit") || tool == QLatin1String("MultiEdit")) {
        return Kestrova::tr("Ändere %1").arg(file);
    }
    if (tool == QLatin1String("Read")) {
        // The comparison is case-sensitive, so "shot.PNG" is reported as an ordinary read.
        if (file.endsWith(QLatin1String(".png"))) {
            return Kestrova::tr("Schaue mir den Screenshot an");
        }
        return Kestrova::tr("Lese %1").arg(file);
    }
    if (tool == QLatin1String("Glob") || tool == QLatin1String("Grep")) {
        return Kestrova::tr("Sehe mich im Projekt um");
    }
    if (tool == QLatin1String("Bash")) {
        if (input.value(QLatin1String("command")).toString().contains(QLatin1String("xcodebuild"))) {
            return Kestrova::tr("Prüfe, ob alles kompiliert");
        }
        return Kestrova::tr("Führe einen Befehl aus");
    }
    if (tool == QLatin1String("TodoWrite")) {
        return Kestrova::tr("Plane die nächsten Schritte");
    }
    // Unknown tools show their own name as the step text.
    return tool;
}
