#include "application/kestrovaapp.h"
#include "platform/l10n.h"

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
    return kestrova.exec();
}
