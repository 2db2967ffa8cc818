#pragma once

#include "filesizelimit.h"
#include "kestrovatest.h"

#include "projects/project.h"

#include <QDateTime>
#include <QDir>

#include <memory>

// A fresh project "Packliste" with its folder on disk and no app folder yet.
class AppStoreTest : public KestrovaTest
{
protected:
    void SetUp() override
    {
        KestrovaTest::SetUp();
        ProjectInfo info;
        info.name = QStringLiteral("Packliste");
        info.target = QStringLiteral("Packliste");
        info.bundleID = QStringLiteral("com.example.packliste123");
        info.created = QDateTime(QDate(2025, 3, 1), QTime(9, 30), Qt::UTC);
        const QString dir = projectRoot() + QStringLiteral("/Packliste");
        QDir().mkpath(dir);
        project = std::make_shared<Project>(dir, info, QList<ChatMessage>{});
        project->save();
    }

    std::optional<ProjectInfo> savedInfo() const
    {
        return ProjectInfo::decode(readFile(project->dir() + QStringLiteral("/project.json")));
    }

    std::shared_ptr<Project> project;
};
