#include "appstore/bundleid.h"

#include "appstore/appstore.h"
#include "platform/projectpaths.h"
#include "platform/textfiles.h"
#include "projects/project.h"

#include <QRegularExpression>

namespace AppStore {

QString suggestedBundleID(const Project &project, const QString &prefix)
{
    qsizetype begin = 0;
    qsizetype end = prefix.size();
    const auto trimmable = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(' '); };
    while (begin < end && trimmable(prefix.at(begin))) {
        ++begin;
    }
    while (end > begin && trimmable(prefix.at(end - 1))) {
        --end;
    }
    return prefix.mid(begin, end - begin).toLower() + QLatin1Char('.') + project.info().target.toLower();
}

bool isValidBundleID(const QString &identifier)
{
    return ProjectInfo::isBundleIDForm(identifier) && !identifier.startsWith(QLatin1String("com.example."));
}

bool setBundleID(const QString &identifier, Project &project)
{
    const QString path = pbxprojURL(project);
    const std::optional<QString> text = TextFiles::readUtf8(path);
    if (!text) {
        return false;
    }
    static const QRegularExpression assignment(QStringLiteral("PRODUCT_BUNDLE_IDENTIFIER = \"?[A-Za-z0-9.\\-]+\"?;"));
    // spliced by hand rather than through a replacement template, so the identifier is taken literally
    const QString replacement = QStringLiteral("PRODUCT_BUNDLE_IDENTIFIER = \"") + identifier + QStringLiteral("\";");
    QString rewritten;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch &match : assignment.globalMatch(*text)) {
        rewritten += QStringView(*text).mid(copied, match.capturedStart() - copied);
        rewritten += replacement;
        copied = match.capturedEnd();
    }
    rewritten += QStringView(*text).mid(copied);
    // the record never claims an identifier that the project file does not carry
    if (ProjectPaths::write(project.dir(), path, rewritten.toUtf8())) {
        return false;
    }
    ProjectInfo info = project.info();
    info.bundleID = identifier;
    project.setInfo(info);
    project.save();
    return true;
}

void markNoEncryption(const Project &project)
{
    const QString path = pbxprojURL(project);
    std::optional<QString> text = TextFiles::readUtf8(path);
    if (!text || text->contains(QLatin1String("ITSAppUsesNonExemptEncryption"))) {
        return;
    }
    static const QRegularExpression line(QStringLiteral("(\\n(\\s*)PRODUCT_BUNDLE_IDENTIFIER = )"));
    text->replace(line, QStringLiteral("\n\\2INFOPLIST_KEY_ITSAppUsesNonExemptEncryption = NO;\\1"));
    [[maybe_unused]] const auto ignored = ProjectPaths::write(project.dir(), path, text->toUtf8());
}

} // namespace AppStore
