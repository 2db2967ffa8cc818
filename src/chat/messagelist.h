#pragma once

#include "chat/heightindex.h"
#include "projects/project.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QPointer>

#include <map>
#include <vector>

class Bubble;
class QVariantAnimation;

// The chat's entries as a lazily built column: only the entries in and near the visible part have
// a live Bubble; the others are known by their height alone, measured once they were live and
// estimated from their text before. Above the entries stands a header (the empty state), below
// them a footer (the busy row); both are always live and take room only while shown. A change
// costs what it is: an appended entry touches the heights in logarithmic time and builds a bubble
// only when it is near the visible part.
class MessageList : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // Shows nothing until the first reset().
    explicit MessageList(ProjectPtr project, QWidget *parent = nullptr);
    ~MessageList() override;

    void setHeader(QWidget *header);
    void setFooter(QWidget *footer);

    // The project's list was replaced as a whole.
    void reset();
    // One entry was added at the end of the project's list.
    void appended();

    // The live bubbles, in list order, and the live bubble of the entry at `index` (or null).
    QList<Bubble *> bubbles() const;
    Bubble *bubbleAt(qsizetype index) const;

    // Scroll, animated, so that the last entry's or the footer's bottom meets the visible bottom.
    void scrollToLastEntry();
    void scrollToFooter();

    // Gives the keyboard to the entry at `index`, built and scrolled into view.
    void focusEntry(qsizetype index, Qt::FocusReason reason = Qt::OtherFocusReason);

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    // The focus frame: around the list while it has the keys, around the entry that has them.
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Tab moves from the list into its entries, from entry to entry, and past the last one out.
    bool focusNextPrevChild(bool next) override;

private:
    struct Row
    {
        QUuid id;
        // what the height depends on (role and text), to tell an edited entry from a kept one
        size_t digest = 0;
        int height = 0;
        bool measured = false;
    };

    // Where the view stands: the entry at its top and how far into it the view begins, or, while
    // the last row shows in full, the room left below the visible part.
    struct Place
    {
        qsizetype index = -1;
        qint64 offset = 0;
        qint64 endGap = -1;
    };

    enum class Target { none, lastEntry, footer };

    const QList<ChatMessage> &messages() const { return m_project->messages(); }
    int columnWidth() const;
    int estimate(const ChatMessage &message) const;
    static size_t digest(const ChatMessage &message);
    Row estimatedRow(const ChatMessage &message) const;
    void takeFontMetrics();
    void estimateAll();
    int measure(QWidget *row) const;
    Bubble *liveRow(qsizetype index);
    qsizetype rowOf(const QObject *bubble) const;
    // The live row holding the keyboard focus, or -1.
    qsizetype focusedRow() const;
    void letGo(Bubble *bubble);
    Place place() const;
    qint64 endGap() const;
    void setValue(qint64 value);
    void keep(const Place &place);

    // The content positions (top of the column is 0).
    qint64 entriesTop() const;
    qint64 topOf(qsizetype index) const { return entriesTop() + m_heights.prefix(index); }
    qint64 footerTop() const;
    qint64 contentHeight() const;
    qint64 targetBottom(Target target) const;
    int targetValue(Target target) const;

    void layoutRows();
    void layoutRows(const Place &keep);
    void scheduleLayout();
    void scrollTo(Target target);
    void runScroll();
    void animateScroll(qreal progress);
    // Draws the focus frame anew when the keys come into, move within or leave the list.
    void focusMoved(QWidget *from, QWidget *to);
    bool holds(const QWidget *widget) const;

    ProjectPtr m_project;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_footer;
    int m_headerHeight = 0;
    int m_footerHeight = 0;

    std::vector<Row> m_rows;
    HeightIndex m_heights;
    std::map<qsizetype, Bubble *> m_live;
    int m_width = -1;
    // the visible height the last layout was made for
    int m_viewHeight = 0;
    // set once shown: until then the list keeps its top whatever its height does
    bool m_shown = false;
    int m_lineSpacing = 0;
    int m_calloutSpacing = 0;
    qreal m_charWidth = 0;

    bool m_inLayout = false;
    bool m_layoutScheduled = false;
    Target m_scrollTarget = Target::none;
    Target m_animating = Target::none;
    bool m_scrollScheduled = false;
    int m_scrollDistance = 0;
    QVariantAnimation *m_scrollAnimation = nullptr;
};
