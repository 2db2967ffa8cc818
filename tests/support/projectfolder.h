#pragma once

#include "projects/project.h"

#include <QFile>
#include <QString>

#include <memory>

// The project in `dir` as Kestrova opens it at start: its "project.json" read, its chat read when
// first needed; null when the folder holds no readable project.
inline std::shared_ptr<Project> openProjectFolder(const QString &dir)
{
    QFile file(dir + QStringLiteral("/project.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    const QByteArray infoBytes = file.readAll();
    const std::optional<ProjectInfo> info = ProjectInfo::decode(infoBytes);
    if (!info) {
        return nullptr;
    }
    return std::make_shared<Project>(dir, *info, infoBytes, std::nullopt);
}
