// Kestrova as the person runs it, for the tests of its ending: the main window is shown, a turn
// runs on the project named by the first argument, and chat entries keep coming, each announced
// on standard output ("shown <text>") once it is in the chat. It ends the way Kestrova does.
#include "agent/workspace.h"
#include "application/kestrovaapp.h"
#include "projects/projectstore.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrova"));
    QCoreApplication::setApplicationName(QStringLiteral("Kestrova"));
    if (argc < 2) {
        return 2;
    }
    KestrovaApp kestrova;
    kestrova.newMainWindow()->show();
    const ProjectPtr project = kestrova.store()->find(QString::fromLocal8Bit(argv[1]));
    if (!project) {
        return 2;
    }
    const WorkspacePtr workspace = Workspace::open(project);
    workspace->send(QStringLiteral("Eine Wetter-App"));

    QTimer stream;
    int count = 0;
    QObject::connect(&stream, &QTimer::timeout, project.get(), [&project, &count] {
        const QString text = QStringLiteral("Eintrag %1").arg(++count);
        project->append(ChatMessage::make(ChatMessage::Role::status, text));
        project->save();
        std::printf("shown %s\n", text.toUtf8().constData());
        std::fflush(stdout);
    });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &stream, &QTimer::stop);
    stream.start(1);
    return kestrova.exec();
}
