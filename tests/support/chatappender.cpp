// Adds chat entries to the project in the given folder, one save after another, and prints the id
// of each entry once its save has reached the disk, until it is killed.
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
    QFile file(dir + QStringLiteral("/project.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        return 1;
    }
    const QByteArray infoBytes = file.readAll();
    const std::optional<ProjectInfo> info = ProjectInfo::decode(infoBytes);
    if (!info) {
        return 1;
    }
    const auto project = std::make_shared<Project>(dir, *info, infoBytes, std::nullopt);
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
