#include "projects/scaffold.h"

#include "projects/scaffoldfiles.h"
#include "projects/scaffoldtemplates.h"

#include <QDir>

namespace Scaffold {
namespace {

using ScaffoldFiles::fill;
using ScaffoldFiles::makePath;
using ScaffoldFiles::writeText;

const char *const s_roles[] = {"proj",      "target", "main", "products", "sync", "product", "sources", "frameworks",
                               "resources", "pl",     "tl",   "pd",       "pr",   "td",      "tr"};

// The name as the app shows it. It stands between double quotes in the project file and in Swift
// source, so besides dropping the double quote, the characters that would end or escape the
// quoted text are written as escapes both languages read back as the same character: no name
// breaks the project file or becomes Swift code through "\(…)".
QString displayName(const QString &name)
{
    QString result;
    result.reserve(name.size());
    for (const QChar c : name) {
        switch (c.unicode()) {
        case u'"':
            break;
        case u'\\':
            result += QLatin1String("\\\\");
            break;
        case u'\n':
            result += QLatin1String("\\n");
            break;
        case u'\r':
            result += QLatin1String("\\r");
            break;
        case u'\t':
            result += QLatin1String("\\t");
            break;
        default:
            result += c;
        }
    }
    return result;
}

// The display name as a build setting. Xcode expands "$(…)" and "$NAME" in it twice: once as a
// setting, once more in the Info.plist it generates, and each pass reads "$$" as one literal
// dollar sign. So each dollar sign is written four times ("Kosten $(HOME)" stays as typed).
QString displayNameSetting(const QString &name)
{
    return displayName(name).replace(QLatin1Char('$'), QLatin1String("$$$$"));
}

QMap<QString, QString> commonProjectSettings()
{
    return {
        {QStringLiteral("ALWAYS_SEARCH_USER_PATHS"), QStringLiteral("NO")},
        {QStringLiteral("CLANG_ENABLE_MODULES"), QStringLiteral("YES")},
        {QStringLiteral("CLANG_ENABLE_OBJC_ARC"), QStringLiteral("YES")},
        {QStringLiteral("ENABLE_USER_SCRIPT_SANDBOXING"), QStringLiteral("YES")},
        {QStringLiteral("GCC_C_LANGUAGE_STANDARD"), QStringLiteral("gnu17")},
        {QStringLiteral("IPHONEOS_DEPLOYMENT_TARGET"), QStringLiteral("17.0")},
        {QStringLiteral("SDKROOT"), QStringLiteral("iphoneos")},
        {QStringLiteral("SWIFT_VERSION"), QStringLiteral("5.0")},
        {QStringLiteral("LOCALIZATION_PREFERS_STRING_CATALOGS"), QStringLiteral("YES")},
    };
}

QMap<QString, QString> projectDebugSettings()
{
    QMap<QString, QString> settings = commonProjectSettings();
    settings.insert(QStringLiteral("DEBUG_INFORMATION_FORMAT"), QStringLiteral("dwarf"));
    settings.insert(QStringLiteral("ONLY_ACTIVE_ARCH"), QStringLiteral("YES"));
    settings.insert(QStringLiteral("ENABLE_TESTABILITY"), QStringLiteral("YES"));
    settings.insert(QStringLiteral("SWIFT_ACTIVE_COMPILATION_CONDITIONS"), QStringLiteral("DEBUG $(inherited)"));
    settings.insert(QStringLiteral("SWIFT_OPTIMIZATION_LEVEL"), QStringLiteral("-Onone"));
    settings.insert(QStringLiteral("GCC_OPTIMIZATION_LEVEL"), QStringLiteral("0"));
    return settings;
}

QMap<QString, QString> projectReleaseSettings()
{
    QMap<QString, QString> settings = commonProjectSettings();
    settings.insert(QStringLiteral("DEBUG_INFORMATION_FORMAT"), QStringLiteral("dwarf-with-dsym"));
    settings.insert(QStringLiteral("SWIFT_COMPILATION_MODE"), QStringLiteral("wholemodule"));
    settings.insert(QStringLiteral("VALIDATE_PRODUCT"), QStringLiteral("YES"));
    return settings;
}

QMap<QString, QString> targetSettings(const ProjectInfo &info)
{
    return {
        {QStringLiteral("ASSETCATALOG_COMPILER_APPICON_NAME"), QStringLiteral("AppIcon")},
        {QStringLiteral("ASSETCATALOG_COMPILER_GLOBAL_ACCENT_COLOR_NAME"), QStringLiteral("AccentColor")},
        {QStringLiteral("CODE_SIGN_STYLE"), QStringLiteral("Automatic")},
        {QStringLiteral("CURRENT_PROJECT_VERSION"), QStringLiteral("1")},
        {QStringLiteral("ENABLE_PREVIEWS"), QStringLiteral("YES")},
        {QStringLiteral("GENERATE_INFOPLIST_FILE"), QStringLiteral("YES")},
        {QStringLiteral("INFOPLIST_KEY_CFBundleDisplayName"), displayNameSetting(info.name)},
        {QStringLiteral("INFOPLIST_KEY_ITSAppUsesNonExemptEncryption"), QStringLiteral("NO")},
        {QStringLiteral("INFOPLIST_KEY_UIApplicationSceneManifest_Generation"), QStringLiteral("YES")},
        {QStringLiteral("INFOPLIST_KEY_UIApplicationSupportsIndirectInputEvents"), QStringLiteral("YES")},
        {QStringLiteral("INFOPLIST_KEY_UILaunchScreen_Generation"), QStringLiteral("YES")},
        {QStringLiteral("INFOPLIST_KEY_UISupportedInterfaceOrientations"),
         QStringLiteral("UIInterfaceOrientationPortrait")},
        {QStringLiteral("LD_RUNPATH_SEARCH_PATHS"), QStringLiteral("$(inherited) @executable_path/Frameworks")},
        {QStringLiteral("MARKETING_VERSION"), QStringLiteral("1.0")},
        {QStringLiteral("PRODUCT_BUNDLE_IDENTIFIER"), info.bundleID},
        {QStringLiteral("PRODUCT_NAME"), QStringLiteral("$(TARGET_NAME)")},
        {QStringLiteral("SWIFT_EMIT_LOC_STRINGS"), QStringLiteral("YES")},
        {QStringLiteral("TARGETED_DEVICE_FAMILY"), QStringLiteral("1")},
    };
}

// FNV-1a over the bytes, from the given start value.
quint64 fnv1a(quint64 hash, const QByteArray &bytes)
{
    for (const char byte : bytes) {
        hash ^= static_cast<quint8>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

const char s_assetCatalog[] = R"({"info":{"author":"xcode","version":1}})";
const char s_accentColor[] = R"({"colors":[{"idiom":"universal"}],"info":{"author":"xcode","version":1}})";
const char s_appIcon[] =
    R"({"images":[{"idiom":"universal","platform":"ios","size":"1024x1024"}],"info":{"author":"xcode","version":1}})";
const char s_gitignore[] = ".build/\nappstore/build/\n";

} // namespace

QString objectID(const QString &role, const QString &target)
{
    const QByteArray roleBytes = role.toUtf8();
    const QByteArray targetBytes = target.toUtf8();
    const quint64 first = fnv1a(fnv1a(0x14650fb0739d0383ULL, targetBytes), roleBytes);
    const quint64 second = fnv1a(fnv1a(0x9e3779b97f4a7c15ULL, roleBytes), targetBytes) & 0xffffffffULL;
    return QString::asprintf("%016llX%08llX", static_cast<unsigned long long>(first),
                             static_cast<unsigned long long>(second));
}

QString settingsBlock(const QMap<QString, QString> &settings)
{
    // QMap keeps its keys in code-unit order, which is byte order for these ASCII keys
    QStringList lines;
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        lines << QStringLiteral("\t\t\t\t%1 = \"%2\";").arg(it.key(), it.value());
    }
    return lines.join(QLatin1Char('\n'));
}

QString pbxproj(const ProjectInfo &info)
{
    QHash<QString, QString> values;
    for (const char *role : s_roles) {
        values.insert(QString::fromLatin1(role), objectID(QString::fromLatin1(role), info.target));
    }
    const QString target = settingsBlock(targetSettings(info));
    values.insert(QStringLiteral("T"), info.target);
    values.insert(QStringLiteral("PROJECT_DEBUG_SETTINGS"), settingsBlock(projectDebugSettings()));
    values.insert(QStringLiteral("PROJECT_RELEASE_SETTINGS"), settingsBlock(projectReleaseSettings()));
    values.insert(QStringLiteral("TARGET_DEBUG_SETTINGS"), target);
    values.insert(QStringLiteral("TARGET_RELEASE_SETTINGS"), target);
    return fill(ScaffoldTemplates::pbxproj(), values);
}

void create(const ProjectInfo &info, const QString &appDir)
{
    const QDir app(appDir);
    const QDir sources(app.filePath(info.target));
    const QDir assets(sources.filePath(QStringLiteral("Assets.xcassets")));
    const QString project = info.target + QStringLiteral(".xcodeproj");

    makePath(assets.filePath(QStringLiteral("AppIcon.appiconset")));
    makePath(assets.filePath(QStringLiteral("AccentColor.colorset")));
    makePath(app.filePath(project));
    writeText(app.filePath(project + QStringLiteral("/project.pbxproj")), pbxproj(info));
    writeText(sources.filePath(info.target + QStringLiteral("App.swift")),
              fill(ScaffoldTemplates::appSource(), {{QStringLiteral("T"), info.target}}));
    writeText(sources.filePath(QStringLiteral("ContentView.swift")),
              fill(ScaffoldTemplates::contentView(), {{QStringLiteral("DISPLAY_NAME"), displayName(info.name)}}));
    writeText(assets.filePath(QStringLiteral("Contents.json")), QString::fromLatin1(s_assetCatalog));
    writeText(assets.filePath(QStringLiteral("AccentColor.colorset/Contents.json")),
              QString::fromLatin1(s_accentColor));
    writeText(assets.filePath(QStringLiteral("AppIcon.appiconset/Contents.json")), QString::fromLatin1(s_appIcon));
    writeText(app.filePath(QStringLiteral("CLAUDE.md")), agentNotes(info));
    writeText(app.filePath(QStringLiteral("AGENTS.md")), agentNotes(info));
    writeText(app.filePath(QStringLiteral(".gitignore")), QString::fromLatin1(s_gitignore));
    writeSupportFiles(info, appDir);
}

} // namespace Scaffold
