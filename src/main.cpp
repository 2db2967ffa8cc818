#include "application/kestrovaapp.h"
#include "platform/l10n.h"
#include "projects/project.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrova"));
    QCoreApplication::setApplicationName(QStringLiteral("Kestrova"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KESTROVA_VERSION));
    Kestrova::installTranslator(&app);

    KestrovaApp kestrova;
    kestrova.newMainWindow()->show();
    const int status = app.exec();
    // a chat saved in the background is on the disk before the process ends
    Project::waitForAllSaves();
    return status;
}
