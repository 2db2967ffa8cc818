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

bool ProjectInfo::isTargetName(const QString &text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z][A-Za-z0-9]*")));
    return pattern.match(text).hasMatch();
}

bool ProjectInfo::isBundleIDForm(const QString &text)
{
    // the whole text must match: a trailing line break would otherwise slip into the project file
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+){2,}")));
    return pattern.match(text).hasMatch();
}

bool ProjectInfo::isUsableSessionID(const QString &text)
{
    if (text.isEmpty() || text.startsWith(QLatin1Char('-'))) {
        return false;
    }
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}
