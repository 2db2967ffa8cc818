#include "projects/isodate.h"

#include <QRegularExpression>

namespace IsoDate {
QString format(const QDateTime &date)
{
    QDateTime utc = date.toUTC();
    utc.setTime(QTime(utc.time().hour(), utc.time().minute(), utc.time().second()));
    return utc.toString(Qt::ISODate);
}

namespace {

// The number in text[from, from + digits), or -1 when a character there is no digit.
int digitsAt(const QString &text, qsizetype from, qsizetype digits)
{
    int value = 0;
    for (qsizetype i = from; i < from + digits; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9') {
            return -1;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The written form "YYYY-MM-DDThh:mm:ssZ" read directly: loading a long chat reads thousands.
std::optional<QDateTime> parseWritten(const QString &text)
{
    if (text.size() != 20 || text.at(4) != u'-' || text.at(7) != u'-' || text.at(10) != u'T' || text.at(13) != u':' ||
        text.at(16) != u':' || text.at(19) != u'Z') {
        return std::nullopt;
    }
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    const QDate date(year, month, day);
    // anything unusual (24:00, a leap second, a date that does not exist) takes the general way
    if (year < 0 || !date.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59) {
        return std::nullopt;
    }
    return QDateTime(date, QTime(hour, minute, second), Qt::UTC);
}

} // namespace

std::optional<QDateTime> parse(const QString &text)
{
    if (auto written = parseWritten(text)) {
        return written;
    }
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
