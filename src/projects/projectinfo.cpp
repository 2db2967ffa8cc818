#include "projects/projectinfo.h"

#include "projects/isodate.h"
#include "projects/jsonfields.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>

namespace {
const QString kName = QStringLiteral("name");
const QString kTarget = QStringLiteral("target");
const QString kBundleID = QStringLiteral("bundleID");
const QString kCreated = QStringLiteral("created");
const QString kSessionID = QStringLiteral("sessionID");
const QString kUploaded = QStringLiteral("uploaded");
} // namespace

QJsonObject ProjectInfo::toJson() const
{
    QJsonObject object{
        {kName, name},
        {kTarget, target},
        {kBundleID, bundleID},
        {kCreated, IsoDate::format(created)},
    };
    if (sessionID) {
        object.insert(kSessionID, *sessionID);
    }
    if (uploaded) {
        object.insert(kUploaded, IsoDate::format(*uploaded));
    }
    return object;
}

std::optional<ProjectInfo> ProjectInfo::fromJson(const QJsonObject &object)
{
    ProjectInfo info;
    const auto name = JsonFields::requiredString(object, kName);
    const auto target = JsonFields::requiredString(object, kTarget);
    const auto bundleID = JsonFields::requiredString(object, kBundleID);
    const auto created = JsonFields::requiredDate(object, kCreated);
    if (!name || !target || !bundleID || !created) {
        return std::nullopt;
    }
    if (!isTargetName(*target) || !isBundleIDForm(*bundleID)) {
        return std::nullopt;
    }
    info.name = *name;
    info.target = *target;
    info.bundleID = *bundleID;
    info.created = *created;
    if (!JsonFields::optionalString(object, kSessionID, info.sessionID) ||
        !JsonFields::optionalDate(object, kUploaded, info.uploaded)) {
        return std::nullopt;
    }
    // a session the agent cannot be given safely is as good as a lost one: the next turn starts anew
    if (info.sessionID && !isUsableSessionID(*info.sessionID)) {
        info.sessionID.reset();
    }
    return info;
}

QByteArray ProjectInfo::encode() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Indented);
}

std::optional<ProjectInfo> ProjectInfo::decode(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    return fromJson(document.object());
}

QString ProjectInfo::nameOnOneLine() const
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\\n\\r\\x{0b}\\f\\x{85}\\x{2028}\\x{2029}]+"));
    QString line = name;
    return line.replace(lineBreaks, QStringLiteral(" "));
}

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool isAsciiLetterOrDigit(QChar c)
{
    return isAsciiLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace

// Both rules are plain loops: they run for every listed project while the first window waits.
bool ProjectInfo::isTargetName(const QString &text)
{
    return !text.isEmpty() && isAsciiLetter(text.front()) &&
           std::all_of(text.cbegin(), text.cend(), isAsciiLetterOrDigit);
}

bool ProjectInfo::isBundleIDForm(const QString &text)
{
    // at least three parts of ASCII letters, digits and hyphens, none empty; the whole text, so a
    // trailing line break cannot slip into the project file
    qsizetype parts = 1;
    qsizetype partLength = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.')) {
            if (partLength == 0) {
                return false;
            }
            ++parts;
            partLength = 0;
        } else if (isAsciiLetterOrDigit(c) || c == QLatin1Char('-')) {
            ++partLength;
        } else {
            return false;
        }
    }
    return partLength > 0 && parts >= 3;
}

bool ProjectInfo::isUsableSessionID(const QString &text)
{
    if (text.isEmpty() || text.startsWith(QLatin1Char('-'))) {
        return false;
    }
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}
