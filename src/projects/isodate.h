#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Dates in the project files: ISO 8601 in UTC with whole seconds and "Z".
namespace IsoDate {
QString format(const QDateTime &date);
// Accepts the written form, fractions of a second and numeric offsets; a zone is required, and
// only a date that format() can write back.
[[nodiscard]] std::optional<QDateTime> parse(const QString &text);
} // namespace IsoDate
