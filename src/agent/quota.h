#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// The person's use of the agent, as the agent last reported it in a rate-limit event.
struct Quota
{
    // One usage window of the agent's vendor.
    struct Window
    {
        // Fraction already used (0.42 is 42 %), as the agent reports it: it may exceed 1.
        double used = 0;
        // When the window starts afresh (UTC).
        QDateTime resetsAt;

        // The window under `key` ("five_hour" or "seven_day") of the agent's "unifiedWindows"
        // object; none unless it holds a number "utilization" and a number "resetsAt" (seconds
        // since 1970).
        static std::optional<Window> parse(const QJsonObject &windows, const QString &key);

        bool operator==(const Window &) const = default;
    };

    std::optional<Window> fiveHour;
    std::optional<Window> week;
    // The agent refuses work right now: it reported a status other than "allowed".
    bool limited = false;
    // When the rate-limit event was read (UTC).
    QDateTime updated;

    bool operator==(const Quota &) const = default;

    // When a window starts afresh, for the person: the time alone when it is today, otherwise
    // the weekday and the time, in the current locale.
    static QString resetText(const QDateTime &instant);

    // The stored form: compact JSON with the dates as seconds since 1 January 2001 (UTC), so a
    // stored value reads back equal.
    QByteArray encode() const;
    // None when the data is not a complete stored quota.
    static std::optional<Quota> decode(const QByteArray &data);
};

// A fraction as a whole percentage, halves rounded away from zero: 0.125 gives "13 %", in every
// interface language alike.
QString percentText(double fraction);
