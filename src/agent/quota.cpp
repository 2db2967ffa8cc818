#include "agent/quota.h"

#include <QJsonDocument>
#include <QLocale>

#include <cmath>

namespace {

// 1 January 2001 00:00:00 UTC in milliseconds since 1970: the origin of the stored dates.
constexpr qint64 s_storedEpochMs = 978307200000;
// Instants within this many milliseconds of the stored origin (about 31,000 years) are stored as
// seconds whose double reads back to the same millisecond; anything beyond is no reset time.
constexpr qint64 s_maxStoredMs = 1'000'000'000'000'000;

std::optional<QDateTime> instant(double seconds, qint64 epochMs)
{
    const double ms = seconds * 1000 + double(epochMs - s_storedEpochMs);
    if (!std::isfinite(ms) || std::abs(ms) > double(s_maxStoredMs)) {
        return std::nullopt;
    }
    return QDateTime::fromMSecsSinceEpoch(epochMs + std::llround(seconds * 1000), Qt::UTC);
}

double storedSeconds(const QDateTime &instant)
{
    return double(instant.toMSecsSinceEpoch() - s_storedEpochMs) / 1000;
}

QJsonObject encodeWindow(const Quota::Window &window)
{
    return {{QStringLiteral("used"), window.used}, {QStringLiteral("resetsAt"), storedSeconds(window.resetsAt)}};
}

// A window object with a number under `usedKey` and an instant under "resetsAt", counted in
// seconds from `epochMs`; none when either is missing.
std::optional<Quota::Window> window(const QJsonValue &value, QLatin1String usedKey, qint64 epochMs)
{
    const QJsonObject object = value.toObject();
    const QJsonValue used = object.value(usedKey);
    const QJsonValue resetsAt = object.value(QLatin1String("resetsAt"));
    if (!value.isObject() || !used.isDouble() || !resetsAt.isDouble()) {
        return std::nullopt;
    }
    const std::optional<QDateTime> at = instant(resetsAt.toDouble(), epochMs);
    if (!at) {
        return std::nullopt;
    }
    return Quota::Window{used.toDouble(), *at};
}

// Absent is fine (a null counts as absent); a window that is there must be complete.
bool decodeWindow(const QJsonObject &stored, const QString &key, std::optional<Quota::Window> &decoded)
{
    const QJsonValue value = stored.value(key);
    if (value.isUndefined() || value.isNull()) {
        return true;
    }
    decoded = window(value, QLatin1String("used"), s_storedEpochMs);
    return decoded.has_value();
}

} // namespace

std::optional<Quota::Window> Quota::Window::parse(const QJsonObject &windows, const QString &key)
{
    return window(windows.value(key), QLatin1String("utilization"), 0);
}

QString Quota::resetText(const QDateTime &instant)
{
    const QDateTime local = instant.toLocalTime();
    const QLocale locale;
    const QString time = locale.toString(local.time(), QLocale::ShortFormat);
    if (local.date() == QDate::currentDate()) {
        return time;
    }
    return QStringLiteral("%1 %2").arg(locale.dayName(local.date().dayOfWeek(), QLocale::LongFormat), time);
}

QByteArray Quota::encode() const
{
    QJsonObject stored{{QStringLiteral("limited"), limited}, {QStringLiteral("updated"), storedSeconds(updated)}};
    if (fiveHour) {
        stored.insert(QStringLiteral("fiveHour"), encodeWindow(*fiveHour));
    }
    if (week) {
        stored.insert(QStringLiteral("week"), encodeWindow(*week));
    }
    return QJsonDocument(stored).toJson(QJsonDocument::Compact);
}

std::optional<Quota> Quota::decode(const QByteArray &data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject stored = document.object();
    const QJsonValue limited = stored.value(QLatin1String("limited"));
    const QJsonValue updated = stored.value(QLatin1String("updated"));
    if (!limited.isBool() || !updated.isDouble()) {
        return std::nullopt;
    }
    Quota quota;
    quota.limited = limited.toBool();
    const std::optional<QDateTime> at = instant(updated.toDouble(), s_storedEpochMs);
    if (!at || !decodeWindow(stored, QStringLiteral("fiveHour"), quota.fiveHour) ||
        !decodeWindow(stored, QStringLiteral("week"), quota.week)) {
        return std::nullopt;
    }
    quota.updated = *at;
    return quota;
}

QString percentText(double fraction)
{
    const double percent = std::round(fraction * 100);
    // a share that is no number, or absurdly large, has no percentage worth showing
    if (!std::isfinite(percent) || std::abs(percent) > 1e15) {
        return QStringLiteral("– %");
    }
    // the same in every language: the callers' own translated texts place it
    return QString::number(qint64(percent)) + QStringLiteral(" %");
}
