#include "projects/isodate.h"

#include <QRegularExpression>

namespace IsoDate {
QString format(const QDateTime &date)
{
    QDateTime utc = date.toUTC();
    utc.setTime(QTime(utc.time().hour(), utc.time().minute(), utc.time().second()));
    return utc.toString(Qt::ISODate);
}

std::optional<QDateTime> parse(const QString &text)
{
    static const QRegularExpression zoned(QRegularExpression::anchoredPattern(
        QStringLiteral(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:?\d{2}))")));
    if (!zoned.match(text).hasMatch()) {
        return std::nullopt;
    }
    const QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
    // a date whose UTC form has no four-digit year could not be written back, and the file
    // would lose it at the next save
    if (!date.isValid() || format(date).isEmpty()) {
        return std::nullopt;
    }
    return date.toUTC();
}

} // namespace IsoDate
