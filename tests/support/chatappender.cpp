// Adds chat entries to the project in the given folder, one save after another, and prints the id
// of each entry once its save has reached the disk, until it is killed.
#include "projectfolder.h"
#include "projects/project.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        return 2;
    }
    const QString dir = QFile::decodeName(argv[1]);
    const std::shared_ptr<Project> project = openProjectFolder(dir);
    if (!project) {
        return 1;
    }
    for (int i = 0;; ++i) {
        const ChatMessage message =
            ChatMessage::make(ChatMessage::Role::assistant, QStringLiteral("Eintrag %1 nach dem Start").arg(i));
        project->append(message);
        project->save();
        Project::waitForAllSaves();
        std::printf("%s\n", qPrintable(message.id.toString(QUuid::WithoutBraces)));
        std::fflush(stdout);
    }
}
