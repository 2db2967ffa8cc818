#pragma once

#include "projects/project.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <variant>

class QIcon;
class QListView;
class QMenu;
class QModelIndex;
class QPushButton;
class ProjectStore;
class SidebarModel;

// The sidebar column of a main window: the list with the setup row and the person's apps, each
// app's context menu, and the new-app button. It shows the window's choice and reports the
// person's; what a choice or a menu entry does is left to the window.
class Sidebar : public QWidget
{
    Q_OBJECT

public:
    // A row of the list: the setup row, or a project row by the project's id (folder name).
    struct SetupRow
    {
        bool operator==(const SetupRow &) const = default;
    };
    struct ProjectRow
    {
        QString id;
        bool operator==(const ProjectRow &) const = default;
    };
    using Sel = std::variant<SetupRow, ProjectRow>;

    explicit Sidebar(ProjectStore *store, QWidget *parent = nullptr);

    QListView *list() const { return m_list; }
    QPushButton *newAppButton() const { return m_newAppButton; }

    // Follows the store's projects without taking the change as the person's choice.
    void showProjects();
    // Selects the row of a choice, or none, without reporting it back.
    void showSelection(const std::optional<Sel> &selection);
    void setSetupIcon(const QIcon &icon);
    // The row selected in the list, if any.
    std::optional<Sel> chosenRow() const;

    // The context menu of a project row.
    QMenu *contextMenu(const ProjectPtr &project);

Q_SIGNALS:
    // The person chose a row in the list, or left none chosen: see chosenRow().
    void chosen();
    void newAppRequested();
    void revealRequested(const ProjectPtr &project);
    void openInXcodeRequested(const ProjectPtr &project);
    void trashRequested(const ProjectPtr &project);

private:
    void takeSelection();
    ProjectPtr projectAt(const QModelIndex &index) const;

    QPointer<ProjectStore> m_store;
    QListView *m_list = nullptr;
    SidebarModel *m_model = nullptr;
    QPushButton *m_newAppButton = nullptr;
    // set while the list follows the projects or the selection, so it is not taken back as a choice
    bool m_showing = false;
};
