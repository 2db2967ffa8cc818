/*
 * Builds the sidebar column: a batched list view over a SidebarModel that holds the setup row, a
 * header and the store's projects, with a prominent new-app button below it. The window pushes
 * state in through showProjects and showSelection. Both set m_showing around their changes, so the
 * list's selection signal does not come back out as chosen(). Only a selection the person makes
 * passes takeSelection and is emitted; the window then reads chosenRow to learn what was picked.
 * The context menu and the button only emit requests carrying a project, and leave the work to
 * whoever listens.
 */
#include "application/sidebar.h"

#include "application/sidebarmodel.h"
#include "platform/l10n.h"
#include "projects/projectstore.h"
#include "widgets/style.h"
#include "widgets/symbols.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

Sidebar::Sidebar(ProjectStore *store, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("sidebar"));
    setMinimumWidth(200);
    setAutoFillBackground(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("sidebarList"));
    m_list->setAccessibleName(Kestrova::tr("Seitenleiste"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setIconSize(QSize(18, 18));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // thousands of apps are laid out a batch per event-loop turn: the first frame needs only the top
    m_list->setLayoutMode(QListView::Batched);
    // Each turn of the event loop lays out 64 more rows, so a list of 640 apps is complete after
    // ten turns.
    m_list->setBatchSize(64);
    m_model = new SidebarModel(m_store, m_list);
    m_list->setModel(m_model);
    column->addWidget(m_list, 1);

    // the sidebar's shade, the header's grey and the selection follow light and dark
    Style::followPalette(this, "sidebar", [this] {
        QPalette palette = this->palette();
        // A sidebar without a parent darkens its own window colour instead of the surrounding one.
        const QWidget *around = parentWidget() ? parentWidget() : this;
        palette.setColor(QPalette::Window, around->palette().color(QPalette::Window).darker(104));
        setPalette(palette);
        // from the sidebar's own palette: the list takes up the new one only after it
        m_model->setHeaderColor(palette.color(QPalette::PlaceholderText));
        const QPalette &list = palette;
        const QString sheet =
            QStringLiteral("QListView { background: transparent; outline: none; padding-top: 8px; }"
                           "QListView::item { border-radius: 6px; margin: 1px 8px; padding: 2px 4px; }"
                           "QListView::item:selected { background: %1; color: %2; }")
                .arg(list.color(QPalette::Active, QPalette::Highlight).name(),
                     list.color(QPalette::Active, QPalette::HighlightedText).name());
        // Setting a style sheet makes the list restyle itself, so the same sheet is not applied
        // again on each palette pass.
        if (m_list->styleSheet() != sheet) {
            m_list->setStyleSheet(sheet);
        }
    });

    // This is connected after setModel because setting a model gives the list a new selection
    // model, and a connection made earlier would stay on the old one.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &Sidebar::takeSelection);
    connect(m_list, &QListView::customContextMenuRequested, this, [this](const QPoint &position) {
        // No menu opens over empty space, the setup row, the header, or a project the store no
        // longer holds, since projectAt gives none for all of them.
        if (const ProjectPtr project = projectAt(m_list->indexAt(position))) {
            contextMenu(project)->popup(m_list->viewport()->mapToGlobal(position));
        }
    });

    m_newAppButton =
        new QPushButton(symbolIcon(QStringLiteral("plus"), Tint::onAccent), Kestrova::tr("Neue App"), this);
    m_newAppButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Style::makeProminent(m_newAppButton, true);
    connect(m_newAppButton, &QPushButton::clicked, this, &Sidebar::newAppRequested);
    auto *bottom = new QVBoxLayout;
    bottom->setContentsMargins(12, 12, 12, 12);
    bottom->addWidget(m_newAppButton);
    column->addLayout(bottom);
}

void Sidebar::showProjects()
{
    m_showing = true;
    m_model->showProjects();
    m_showing = false;
}

void Sidebar::showSelection(const std::optional<Sel> &selection)
{
    // A choice whose project has no row stays at -1, as does an absent choice, and leaves the list
    // with nothing selected.
    int row = -1;
    if (selection && std::holds_alternative<SetupRow>(*selection)) {
        row = SidebarModel::setupRow;
    } else if (selection) {
        row = m_model->rowOf(std::get<ProjectRow>(*selection).id);
    }
    // Both the clearing and the new current index fire selectionChanged, and m_showing keeps
    // either from being reported as the person's choice.
    m_showing = true;
    m_list->clearSelection();
    if (row >= 0) {
        m_list->selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::ClearAndSelect);
    }
    m_showing = false;
}

void Sidebar::setSetupIcon(const QIcon &icon)
{
    m_model->setSetupIcon(icon);
}

QMenu *Sidebar::contextMenu(const ProjectPtr &project)
{
    auto *menu = new QMenu(this);
    // The menu deletes itself when it closes, so menus made by repeated calls do not pile up under
    // the sidebar.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu holds only a weak reference, so an open menu does not keep a project alive; if the
    // project is gone when an entry is picked, the signal carries a null pointer.
    const std::weak_ptr<Project> weak = project;
    menu->addAction(Kestrova::tr("Im Finder zeigen"), this, [this, weak] { Q_EMIT revealRequested(weak.lock()); });
    menu->addAction(Kestrova::tr("In Xcode öffnen"), this, [this, weak] { Q_EMIT openInXcodeRequested(weak.lock()); });
    menu->addSeparator();
    menu->addAction(Kestrova::tr("In den Papierkorb"), this, [this, weak] { Q_EMIT trashRequested(weak.lock()); });
    return menu;
}

void Sidebar::takeSelection()
{
    if (!m_showing) {
        Q_EMIT chosen();
    }
}

std::optional<Sidebar::Sel> Sidebar::chosenRow() const
{
    const QModelIndexList rows = m_list->selectionModel()->selectedIndexes();
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    // The header cannot be selected, so a selected row without a project is taken as the setup
    // row.
    if (const ProjectPtr project = m_model->project(rows.first().row())) {
        return ProjectRow{project->id()};
    }
    return SetupRow{};
}

ProjectPtr Sidebar::projectAt(const QModelIndex &index) const
{
    if (!index.isValid() || !m_store) {
        return nullptr;
    }
    // the store's own, so a row that is on its way out gives none
    const ProjectPtr project = m_model->project(index.row());
    return project ? m_store->find(project->id()) : nullptr;
}
