/*
 * Presents a flat list: the setup row and the "Meine Apps" header come first, then one row per
 * project from a snapshot of the store's list. The snapshot is taken at construction and moves
 * forward only when showProjects is called. That call compares the snapshot with the store's
 * current list and emits row removals and insertions for the span that differs. Rows are told
 * apart by their index against setupRow, headerRow and firstProjectRow. kindRole and idRole let a
 * view learn a row's kind and project id, and the setup icon and header colour are set from
 * outside and announced with dataChanged.
 */
#include "application/sidebarmodel.h"

#include "platform/l10n.h"
#include "projects/projectstore.h"
#include "widgets/style.h"
#include "widgets/symbols.h"

#include <QBrush>
#include <QSize>

SidebarModel::SidebarModel(ProjectStore *store, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(store)
    , m_projectIcon(symbolIcon(QStringLiteral("app.dashed")))
    , m_headerFont(Style::font(Style::Text::subheadline))
{
    m_headerFont.setWeight(QFont::DemiBold);
    if (m_store) {
        m_projects = m_store->projects();
    }
}

int SidebarModel::rowCount(const QModelIndex &parent) const
{
    // Any row asked for its children gets none, which keeps the model flat; the fixed rows come
    // before the projects.
    return parent.isValid() ? 0 : firstProjectRow + int(m_projects.size());
}

QVariant SidebarModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const int row = index.row();
    if (row == setupRow) {
        switch (role) {
        case Qt::DisplayRole:
            return Kestrova::tr("Einrichten");
        case Qt::DecorationRole:
            return m_setupIcon;
        case Qt::SizeHintRole:
            return QSize(0, 30);
        case kindRole:
            return setupKind;
        default:
            return {};
        }
    }
    if (row == headerRow) {
        switch (role) {
        case Qt::DisplayRole:
            return Kestrova::tr("Meine Apps");
        case Qt::FontRole:
            return m_headerFont;
        case Qt::ForegroundRole:
            return m_headerColor.isValid() ? QVariant(QBrush(m_headerColor)) : QVariant();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignBottom));
        case Qt::SizeHintRole:
            return QSize(0, 34);
        case kindRole:
            return headerKind;
        default:
            return {};
        }
    }
    // Rows past the fixed ones index the snapshot, shifted by firstProjectRow; the rowCount guard
    // above keeps this index in range.
    const ProjectPtr &project = m_projects.at(row - firstProjectRow);
    switch (role) {
    case Qt::DisplayRole:
        return project->info().name;
    case Qt::DecorationRole:
        return m_projectIcon;
    case Qt::SizeHintRole:
        return QSize(0, 28);
    case kindRole:
        return projectKind;
    case idRole:
        return project->id();
    default:
        return {};
    }
}

Qt::ItemFlags SidebarModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // the header is no row to choose
    return index.row() == headerRow ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void SidebarModel::showProjects()
{
    const QList<ProjectPtr> now = m_store ? m_store->projects() : QList<ProjectPtr>();
    // a project is made or trashed at a time: what both lists share at the front and the back
    // stays, and only the rows between go and come
    const qsizetype shorter = std::min(m_projects.size(), now.size());
    qsizetype front = 0;
    while (front < shorter && m_projects.at(front) == now.at(front)) {
        ++front;
    }
    qsizetype back = 0;
    while (back < shorter - front && m_projects.at(m_projects.size() - 1 - back) == now.at(now.size() - 1 - back)) {
        ++back;
    }
    const qsizetype gone = m_projects.size() - front - back;
    const qsizetype come = now.size() - front - back;
    if (gone > 0) {
        beginRemoveRows(QModelIndex(), int(firstProjectRow + front), int(firstProjectRow + front + gone - 1));
        m_projects.remove(front, gone);
        endRemoveRows();
    }
    if (come > 0) {
        beginInsertRows(QModelIndex(), int(firstProjectRow + front), int(firstProjectRow + front + come - 1));
        // Removal has already cut the snapshot down to the shared front and back, so taking the
        // whole new list here adds exactly the come rows announced.
        m_projects = now;
        endInsertRows();
    }
    m_projects = now;
}

ProjectPtr SidebarModel::project(int row) const
{
    const qsizetype at = qsizetype(row) - firstProjectRow;
    // The setup row, the header and any row past the end give null.
    return at >= 0 && at < m_projects.size() ? m_projects.at(at) : nullptr;
}

int SidebarModel::rowOf(const QString &id) const
{
    for (qsizetype at = 0; at < m_projects.size(); ++at) {
        if (m_projects.at(at)->id() == id) {
            return int(firstProjectRow + at);
        }
    }
    // showSelection reads -1 as no row to select.
    return -1;
}

void SidebarModel::setSetupIcon(const QIcon &icon)
{
    m_setupIcon = icon;
    const QModelIndex setup = index(setupRow);
    // Every call announces a change, limited to the decoration role, so views repaint only the
    // icon.
    Q_EMIT dataChanged(setup, setup, {Qt::DecorationRole});
}

void SidebarModel::setHeaderColor(const QColor &color)
{
    // The palette hook can pass the same colour again, and skipping it avoids repainting the
    // header for nothing.
    if (m_headerColor == color) {
        return;
    }
    m_headerColor = color;
    const QModelIndex header = index(headerRow);
    Q_EMIT dataChanged(header, header, {Qt::ForegroundRole});
}
