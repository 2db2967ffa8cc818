#pragma once

#include "agent/quota.h"

#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

// The cases of an AgentEvent; elsewhere spelled AgentEvent::Session, AgentEvent::Finished, …
namespace AgentEventCases {

// The agent's session identifier, to be stored and passed back on the next run.
struct Session
{
    QString id;
    bool operator==(const Session &) const = default;
};

// One text block of an assistant message.
struct Text
{
    QString text;
    bool operator==(const Text &) const = default;
};

// One tool call of the agent: the German sentence the chat shows, and the tool's name
// ("Write", "Edit", …) for those who need to know what the call did.
struct Step
{
    QString text;
    QString tool;
    bool operator==(const Step &) const = default;
};

// The run's final result text, or an error text when isError is set; the last event of a run.
struct Finished
{
    QString text;
    bool isError = false;
    bool operator==(const Finished &) const = default;
};

// The agent's usage windows, from a rate-limit event.
struct QuotaUpdate
{
    Quota quota;
    bool operator==(const QuotaUpdate &) const = default;
};

} // namespace AgentEventCases

// One event of an agent run, read from one line of the agent's streamed JSON output.
// It is a std::variant: use std::get_if<AgentEvent::Finished>(&event), std::visit, ==.
struct AgentEvent : std::variant<AgentEventCases::Session, AgentEventCases::Text, AgentEventCases::Step,
                                 AgentEventCases::Finished, AgentEventCases::QuotaUpdate>
{
    using Session = AgentEventCases::Session;
    using Text = AgentEventCases::Text;
    using Step = AgentEventCases::Step;
    using Finished = AgentEventCases::Finished;
    using QuotaUpdate = AgentEventCases::QuotaUpdate;
    using variant::variant;

    // The events of one decoded output line, in order; none for a line of no interest. A
    // "result" line always yields Finished (after Session when it names one).
    static QList<AgentEvent> parse(const QJsonObject &line);
    // The event of one content block of an assistant message: Text, Step or none.
    static std::optional<AgentEvent> parseBlock(const QJsonObject &block);
    // The events of one raw output line; a line that is not a JSON object yields none.
    static QList<AgentEvent> parseLine(QByteArrayView line);
    // The object of one raw output line, or none when it is not a JSON object.
    static std::optional<QJsonObject> decodeLine(QByteArrayView line);
    // The German sentence shown while the agent uses `tool` with `input`.
    static QString stepText(const QString &tool, const QJsonObject &input);
};
