#include "runner/tools.h"

#include <QDir>

namespace Tools {
namespace {

QString entry(const char *macPath, const char *swappedName)
{
    const QString dir = overrideDir();
    if (dir.isEmpty()) {
        return QString::fromLatin1(macPath);
    }
    return QDir(dir).filePath(QString::fromLatin1(swappedName));
}

} // namespace

QString overrideDir()
{
    return qEnvironmentVariable("KESTROVA_TOOLS_DIR");
}

bool behavesAsMac()
{
#ifdef Q_OS_MACOS
    return true;
#else
    return !overrideDir().isEmpty();
#endif
}

QString zsh()
{
    return entry("/bin/zsh", "zsh");
}
QString sh()
{
    return entry("/bin/sh", "sh");
}
QString env()
{
    return entry("/usr/bin/env", "env");
}
QString xcrun()
{
    return entry("/usr/bin/xcrun", "xcrun");
}
QString xcodebuild()
{
    return entry("/usr/bin/xcodebuild", "xcodebuild");
}
QString xcodeSelect()
{
    return entry("/usr/bin/xcode-select", "xcode-select");
}
QString security()
{
    return entry("/usr/bin/security", "security");
}
QString openssl()
{
    return entry("/usr/bin/openssl", "openssl");
}
QString sips()
{
    return entry("/usr/bin/sips", "sips");
}
QString ditto()
{
    return entry("/usr/bin/ditto", "ditto");
}
QString python3()
{
    return entry("/usr/bin/python3", "python3");
}
QString open()
{
    return entry("/usr/bin/open", "open");
}
QString xcodeApp()
{
    return entry("/Applications/Xcode.app", "Applications/Xcode.app");
}

} // namespace Tools
