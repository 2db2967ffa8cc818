#include "platform/desktop.h"

#include "runner/childprocess.h"
#include "runner/runner.h"
#include "runner/tools.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace Desktop {

namespace {

Opener &opener()
{
    static Opener s_opener;
    return s_opener;
}

QUrl folderHolding(const QString &path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absolutePath());
}

} // namespace

void setOpener(Opener replacement)
{
    opener() = std::move(replacement);
}

bool openUrl(const QUrl &url)
{
    if (opener()) {
        return opener()(url);
    }
    return QDesktopServices::openUrl(url);
}

void reveal(const QString &path)
{
    if (Tools::behavesAsMac()) {
        // an absolute path never reads as an option of `open`
        ChildProcess::startDetached(Tools::open(), {QStringLiteral("-R"), QFileInfo(path).absoluteFilePath()},
                                    Runner::childEnvironment());
        return;
    }
    openUrl(folderHolding(path));
}

void openXcodeProject(const QString &path)
{
    openUrl(Tools::behavesAsMac() ? QUrl::fromLocalFile(path) : folderHolding(path));
}

} // namespace Desktop
