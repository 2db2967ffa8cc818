#pragma once

#include "projects/project.h"

#include <QAbstractListModel>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QPointer>

class ProjectStore;

// The rows of a main window's sidebar: the setup row, the "Meine Apps" header, then the store's
// projects in the store's order. A row is made only when the view asks for it, so a long project
// list costs what is on screen; a change of the list is told as the rows that went and came.
class SidebarModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { kindRole = Qt::UserRole, idRole };
    enum Kind { setupKind = 1, headerKind, projectKind };
    static constexpr int setupRow = 0;
    static constexpr int headerRow = 1;
    static constexpr int firstProjectRow = 2;

    explicit SidebarModel(ProjectStore *store, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Takes up the store's list as it is now.
    void showProjects();

    // The project of a row; null for the setup row, the header and rows out of range.
    ProjectPtr project(int row) const;
    // The row of the project with this id, or -1.
    int rowOf(const QString &id) const;

    void setSetupIcon(const QIcon &icon);
    void setHeaderColor(const QColor &color);

private:
    QPointer<ProjectStore> m_store;
    // what the project rows show: the store's list, shared until it changes
    QList<ProjectPtr> m_projects;
    QIcon m_projectIcon;
    QIcon m_setupIcon;
    QColor m_headerColor;
    QFont m_headerFont;
};
