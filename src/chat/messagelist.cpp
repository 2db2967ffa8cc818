#include "chat/messagelist.h"

#include "chat/bubble.h"
#include "chat/chatscrollbar.h"
#include "platform/accessibleannouncer.h"
#include "platform/l10n.h"
#include "widgets/style.h"

#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kMargin = 20;
constexpr int kSpacing = 12;
// the room kept outside a bubble's text (see Bubble): insets, the 60-point margin, the symbol
constexpr int kTextInset = 28;
constexpr int kBubbleMargin = 60;
constexpr int kBubblePadding = 20;
constexpr int kErrorPadding = 24;
// the focus frame: its line, and the gap between it and the entry it surrounds
constexpr int kFocusWidth = 2;
constexpr int kFocusGap = 2;

// Moves a row only when it stands elsewhere: a layout leaves most rows where they are, and a scroll
// has moved them already.
void put(QWidget *row, const QRect &rect)
{
    if (row->geometry() != rect) {
        row->setGeometry(rect);
    }
}

} // namespace

MessageList::MessageList(ProjectPtr project, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_project(std::move(project))
{
    setObjectName(QStringLiteral("messageList"));
    setAccessibleName(Kestrova::tr("Chatverlauf"));
    // in the Tab chain, so the keys scroll it and reach its entries
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setObjectName(QStringLiteral("messageStack"));
    // an opaque viewport lets a scroll move what was drawn instead of painting all of it again
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    setVerticalScrollBar(new ChatScrollBar(Qt::Vertical, this));
    verticalScrollBar()->setSingleStep(20);

    m_scrollAnimation = new QVariantAnimation(this);
    m_scrollAnimation->setStartValue(0.0);
    m_scrollAnimation->setEndValue(1.0);
    m_scrollAnimation->setDuration(250);
    m_scrollAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &progress) { animateScroll(progress.toReal()); });
    connect(m_scrollAnimation, &QVariantAnimation::finished, this, [this] {
        m_animating = Target::none;
        layoutRows();
    });
    connect(qApp, &QApplication::focusChanged, this, &MessageList::focusMoved);
}

MessageList::~MessageList() = default;

void MessageList::setHeader(QWidget *header)
{
    m_header = header;
    header->setParent(viewport());
    header->installEventFilter(this);
    layoutRows();
}

void MessageList::setFooter(QWidget *footer)
{
    m_footer = footer;
    footer->setParent(viewport());
    footer->installEventFilter(this);
    layoutRows();
}

int MessageList::columnWidth() const
{
    return qMax(0, viewport()->width() - 2 * kMargin);
}

int MessageList::estimate(const ChatMessage &message) const
{
    // lines as the text would wrap at this width, counted from its length and its line breaks
    const auto lines = [&](int textWidth) {
        const qreal perLine = qMax<qreal>(1, textWidth / qMax<qreal>(1, m_charWidth));
        return int(message.text.count(QLatin1Char('\n')) + 1 + std::floor(message.text.size() / perLine));
    };
    const int width = qMax(m_width, 100);
    switch (message.role) {
    case ChatMessage::Role::user:
    case ChatMessage::Role::assistant:
        return kBubblePadding + lines(width - kBubbleMargin - kTextInset) * m_lineSpacing;
    case ChatMessage::Role::error:
        return kErrorPadding + lines(width - kErrorPadding - m_lineSpacing - 8) * m_lineSpacing;
    case ChatMessage::Role::status:
        return lines(width - m_calloutSpacing - 6) * m_calloutSpacing;
    }
    return m_lineSpacing;
}

size_t MessageList::digest(const ChatMessage &message)
{
    return qHashMulti(0, int(message.role), message.text);
}

MessageList::Row MessageList::estimatedRow(const ChatMessage &message) const
{
    Row row;
    row.id = message.id;
    row.digest = digest(message);
    row.height = estimate(message);
    return row;
}

void MessageList::takeFontMetrics()
{
    const QFontMetricsF body(Style::font(Style::Text::body));
    m_lineSpacing = qCeil(body.lineSpacing());
    m_charWidth = body.averageCharWidth();
    m_calloutSpacing = qCeil(QFontMetricsF(Style::font(Style::Text::callout)).lineSpacing());
}

void MessageList::estimateAll()
{
    takeFontMetrics();
    const QList<ChatMessage> &list = messages();
    m_rows.resize(size_t(list.size()));
    std::vector<int> spans(size_t(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i) {
        m_rows[size_t(i)] = estimatedRow(list[i]);
        spans[size_t(i)] = m_rows[size_t(i)].height + kSpacing;
    }
    m_heights.build(spans);
}

int MessageList::measure(QWidget *row) const
{
    const int width = columnWidth();
    const int height = row->hasHeightForWidth() ? row->heightForWidth(width) : -1;
    return height >= 0 ? height : row->sizeHint().height();
}

void MessageList::reset()
{
    // found with the old heights, before any of them changes
    Place kept = place();
    const QUuid keptId = kept.index >= 0 ? m_rows[size_t(kept.index)].id : QUuid();

    // an entry keeps its bubble, and its measured height, while it stays the same; ids may repeat
    // (a hand-edited chat), so every live bubble is either taken again or let go
    QMultiHash<QUuid, Bubble *> spare;
    for (const auto &[index, bubble] : m_live) {
        spare.insert(bubble->message().id, bubble);
    }
    m_live.clear();
    QHash<QUuid, qsizetype> previous;
    previous.reserve(qsizetype(m_rows.size()));
    for (size_t i = m_rows.size(); i-- > 0;) {
        previous.insert(m_rows[i].id, qsizetype(i));
    }
    if (m_width < 0) {
        takeFontMetrics();
    }
    const std::vector<Row> old = std::exchange(m_rows, {});
    const QList<ChatMessage> &list = messages();
    m_rows.reserve(size_t(list.size()));
    std::vector<int> spans;
    spans.reserve(size_t(list.size()));
    qsizetype keptAt = -1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const ChatMessage &message = list[i];
        Row row = estimatedRow(message);
        if (const auto it = previous.constFind(message.id); it != previous.cend()) {
            const Row &before = old[size_t(*it)];
            if (before.measured && before.digest == row.digest) {
                row.height = before.height;
                row.measured = true;
            }
        }
        for (auto it = spare.find(message.id); it != spare.end() && it.key() == message.id; ++it) {
            if ((*it)->message() == message) {
                m_live.emplace(i, *it);
                spare.erase(it);
                break;
            }
        }
        // of repeated ids, the one nearest to where the kept entry stood
        if (!keptId.isNull() && message.id == keptId &&
            (keptAt < 0 || std::abs(i - kept.index) < std::abs(keptAt - kept.index))) {
            keptAt = i;
        }
        m_rows.push_back(row);
        spans.push_back(row.height + kSpacing);
    }
    m_heights.build(spans);
    for (Bubble *bubble : std::as_const(spare)) {
        letGo(bubble);
    }
    kept.index = keptAt;
    if (keptAt < 0) {
        kept.offset = 0;
    }
    layoutRows(kept);
}

void MessageList::appended()
{
    const QList<ChatMessage> &list = messages();
    if (qsizetype(m_rows.size()) + 1 != list.size()) {
        reset();
        return;
    }
    const Row row = estimatedRow(list.constLast());
    m_rows.push_back(row);
    m_heights.push(row.height + kSpacing);
    layoutRows();
}

QList<Bubble *> MessageList::bubbles() const
{
    QList<Bubble *> live;
    live.reserve(qsizetype(m_live.size()));
    for (const auto &[index, bubble] : m_live) {
        live.append(bubble);
    }
    return live;
}

Bubble *MessageList::bubbleAt(qsizetype index) const
{
    const auto it = m_live.find(index);
    return it == m_live.end() ? nullptr : it->second;
}

qint64 MessageList::entriesTop() const
{
    return kMargin + (m_header && !m_header->isHidden() ? m_headerHeight + kSpacing : 0);
}

qint64 MessageList::footerTop() const
{
    return entriesTop() + m_heights.prefix(m_heights.size());
}

qint64 MessageList::contentHeight() const
{
    if (m_footer && !m_footer->isHidden()) {
        return footerTop() + m_footerHeight + kMargin;
    }
    const qint64 end = footerTop();
    // the last row's spacing stands before nothing
    return end > kMargin ? end - kSpacing + kMargin : 2 * kMargin;
}

qint64 MessageList::targetBottom(Target target) const
{
    if (target == Target::footer) {
        return footerTop() + m_footerHeight;
    }
    return footerTop() - kSpacing;
}

int MessageList::targetValue(Target target) const
{
    const qint64 value = targetBottom(target) - viewport()->height();
    return int(qBound<qint64>(0, value, qint64(verticalScrollBar()->maximum())));
}

Bubble *MessageList::liveRow(qsizetype index)
{
    // a live row always shows its entry: reset() and appended() keep them keyed by index
    if (Bubble *bubble = bubbleAt(index)) {
        return bubble;
    }
    auto *bubble = new Bubble(messages()[index], viewport());
    bubble->installEventFilter(this);
    m_live.emplace(index, bubble);
    // the accessibility tree gains an item (a screen reader's view of the list grows with it)
    QAccessibleEvent created(bubble, QAccessible::ObjectCreated);
    AccessibleAnnouncer::raise(&created);
    return bubble;
}

void MessageList::letGo(Bubble *bubble)
{
    // the keys stay in the list when their entry goes
    const QWidget *focus = QApplication::focusWidget();
    if (focus && (bubble == focus || bubble->isAncestorOf(focus))) {
        setFocus(Qt::OtherFocusReason);
    }
    bubble->hide();
    bubble->deleteLater();
}

qsizetype MessageList::focusedRow() const
{
    const QWidget *focus = QApplication::focusWidget();
    for (const auto &[index, bubble] : m_live) {
        if (focus && (bubble == focus || bubble->isAncestorOf(focus))) {
            return index;
        }
    }
    return -1;
}

void MessageList::focusEntry(qsizetype index, Qt::FocusReason reason)
{
    if (index < 0 || index >= qsizetype(m_rows.size())) {
        return;
    }
    m_scrollAnimation->stop();
    m_animating = Target::none;
    // the whole entry in view, or its top when it is taller than the view
    const QScrollBar *bar = verticalScrollBar();
    const qint64 top = topOf(index);
    const qint64 bottom = top + m_rows[size_t(index)].height;
    if (top < bar->value() || bottom - top > viewport()->height()) {
        setValue(top - kSpacing);
    } else if (bottom > bar->value() + viewport()->height()) {
        setValue(bottom + kSpacing - viewport()->height());
    }
    layoutRows();
    liveRow(index)->focusTarget()->setFocus(reason);
}

bool MessageList::focusNextPrevChild(bool next)
{
    const qsizetype from = focusedRow();
    if (from < 0 && !hasFocus()) {
        // the busy row's button
        return QAbstractScrollArea::focusNextPrevChild(next);
    }
    const qsizetype count = qsizetype(m_rows.size());
    qsizetype to = -1;
    if (from >= 0) {
        to = next ? from + 1 : from - 1;
    } else if (next && count > 0) {
        // from the list into the first entry in view
        to = qMin(count - 1, m_heights.find(verticalScrollBar()->value() - entriesTop()));
    }
    if (to >= 0 && to < count) {
        focusEntry(to, next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    if (from >= 0 && !next) {
        // before the first entry stands the list itself
        setFocus(Qt::BacktabFocusReason);
        return true;
    }
    // out of the list: on to the control after it
    if (!hasFocus()) {
        setFocus(Qt::TabFocusReason);
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void MessageList::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *bar = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Home:
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case Qt::Key_End:
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    case Qt::Key_Escape:
        // from an entry back to the list
        if (focusedRow() >= 0) {
            setFocus(Qt::OtherFocusReason);
            break;
        }
        QAbstractScrollArea::keyPressEvent(event);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

qsizetype MessageList::rowOf(const QObject *bubble) const
{
    for (const auto &[index, live] : m_live) {
        if (live == bubble) {
            return index;
        }
    }
    return -1;
}

MessageList::Place MessageList::place() const
{
    const QScrollBar *bar = verticalScrollBar();
    Place place;
    // above the first entry nothing moves
    if (bar->value() > entriesTop()) {
        place.index = m_heights.find(bar->value() - entriesTop());
        if (place.index >= qsizetype(m_rows.size())) {
            place.index = -1;
        } else {
            place.offset = bar->value() - topOf(place.index);
        }
    }
    return place;
}

qint64 MessageList::endGap() const
{
    // below the last row (an entry or the busy row) only the margin stands
    const qint64 below = contentHeight() - verticalScrollBar()->value() - m_viewHeight;
    return below <= kMargin ? qMax<qint64>(0, below) : -1;
}

void MessageList::setValue(qint64 value)
{
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, int(qMax<qint64>(0, contentHeight() - viewport()->height())));
    bar->setValue(int(qBound<qint64>(0, value, qint64(bar->maximum()))));
}

void MessageList::keep(const Place &place)
{
    if (place.endGap >= 0) {
        setValue(contentHeight() - viewport()->height() - place.endGap);
    } else if (place.index >= 0 && place.index < qsizetype(m_rows.size())) {
        setValue(topOf(place.index) + place.offset);
    } else {
        setValue(verticalScrollBar()->value());
    }
}

void MessageList::layoutRows()
{
    layoutRows(place());
}

void MessageList::layoutRows(const Place &keep)
{
    if (m_inLayout) {
        return;
    }
    m_inLayout = true;
    m_layoutScheduled = false;
    QScrollBar *bar = verticalScrollBar();
    const int viewHeight = viewport()->height();
    // while an animation runs, it places the view
    Place kept = keep;
    if (m_animating != Target::none) {
        kept = Place{};
    }

    if (columnWidth() != m_width) {
        m_width = columnWidth();
        // every height was for the old width
        estimateAll();
    }
    m_headerHeight = m_header ? measure(m_header) : 0;
    m_footerHeight = m_footer ? measure(m_footer) : 0;
    const qsizetype count = qsizetype(m_rows.size());

    // the rows in and near the visible part, and while an animation runs those it ends on; only a
    // row not measured at this width yet is measured
    QList<std::pair<qsizetype, qsizetype>> near;
    const auto isNear = [&near](qsizetype index) {
        return std::any_of(near.cbegin(), near.cend(),
                           [index](const auto &range) { return index >= range.first && index <= range.second; });
    };
    this->keep(kept);
    for (int pass = 0; pass < 4; ++pass) {
        const qint64 value = bar->value();
        near = {{m_heights.find(value - viewHeight - entriesTop()),
                 qMin(count - 1, m_heights.find(value + 2 * viewHeight - entriesTop()))}};
        if (m_animating != Target::none) {
            near.append({m_heights.find(targetBottom(m_animating) - 2 * viewHeight - entriesTop()), count - 1});
        }
        bool changed = false;
        for (const auto &[first, last] : std::as_const(near)) {
            for (qsizetype i = first; i <= last; ++i) {
                Bubble *bubble = liveRow(i);
                Row &row = m_rows[size_t(i)];
                if (row.measured) {
                    continue;
                }
                const int height = measure(bubble);
                if (height != row.height) {
                    m_heights.add(i, height - row.height);
                    row.height = height;
                    changed = true;
                }
                row.measured = true;
            }
        }
        bar->setPageStep(viewHeight);
        this->keep(kept);
        if (!changed) {
            break;
        }
    }

    // rows far from the visible part go; the one with the keyboard focus keeps its selection
    const QWidget *focus = QApplication::focusWidget();
    for (auto it = m_live.begin(); it != m_live.end();) {
        Bubble *bubble = it->second;
        if (!isNear(it->first) && !(focus && (bubble == focus || bubble->isAncestorOf(focus)))) {
            letGo(bubble);
            it = m_live.erase(it);
        } else {
            ++it;
        }
    }

    const int value = bar->value();
    const int width = columnWidth();
    for (const auto &[index, bubble] : m_live) {
        put(bubble, QRect(kMargin, int(topOf(index) - value), width, m_rows[size_t(index)].height));
        if (bubble->isHidden()) {
            bubble->show();
        }
    }
    if (m_header) {
        put(m_header, QRect(kMargin, kMargin - value, width, m_headerHeight));
    }
    if (m_footer) {
        put(m_footer, QRect(kMargin, int(footerTop() - value), width, m_footerHeight));
    }
    m_viewHeight = viewHeight;
    m_inLayout = false;
}

void MessageList::scheduleLayout()
{
    if (!m_layoutScheduled) {
        m_layoutScheduled = true;
        QMetaObject::invokeMethod(this, qOverload<>(&MessageList::layoutRows), Qt::QueuedConnection);
    }
}

void MessageList::scrollContentsBy(int dx, int dy)
{
    if (hasFocus()) {
        // the frame around the list stays where it is while the rows move
        viewport()->update();
    } else {
        // the rows move with what was drawn; only the part that comes into view is painted anew
        viewport()->scroll(dx, dy);
    }
    layoutRows();
}

bool MessageList::holds(const QWidget *widget) const
{
    return widget && (widget == this || isAncestorOf(widget));
}

void MessageList::focusMoved(QWidget *from, QWidget *to)
{
    if (holds(from) || holds(to)) {
        viewport()->update();
    }
}

void MessageList::paintEvent(QPaintEvent *event)
{
    QAbstractScrollArea::paintEvent(event);
    const qsizetype row = focusedRow();
    if (!hasFocus() && row < 0) {
        return;
    }
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight), kFocusWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal inset = kFocusWidth / 2.0;
    if (hasFocus()) {
        painter.drawRoundedRect(QRectF(viewport()->rect()).adjusted(inset, inset, -inset, -inset), 6, 6);
        return;
    }
    // around the entry's shape with a gap, in the room between the rows and the margins
    const Bubble *bubble = bubbleAt(row);
    const QRectF shape(bubble->outline().translated(bubble->pos()));
    const qreal out = kFocusGap + inset;
    const qreal radius = bubble->outlineRadius() + kFocusGap;
    painter.drawRoundedRect(shape.adjusted(-out, -out, out, out), radius, radius);
}

void MessageList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // a list that showed its end goes on showing it (the terminal pane came, the field grew)
    Place kept = place();
    if (m_shown) {
        kept.endGap = endGap();
    }
    layoutRows(kept);
}

void MessageList::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    layoutRows();
    m_shown = true;
}

void MessageList::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // the estimates were made with the old font
        m_width = -1;
        scheduleLayout();
    }
}

bool MessageList::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (watched == m_header || watched == m_footer) {
            layoutRows();
        }
        break;
    case QEvent::LayoutRequest:
        // a row's content asks for another size: that row is measured again
        if (const qsizetype index = rowOf(watched); index >= 0) {
            m_rows[size_t(index)].measured = false;
        }
        scheduleLayout();
        break;
    default:
        break;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void MessageList::scrollToLastEntry()
{
    scrollTo(Target::lastEntry);
}

void MessageList::scrollToFooter()
{
    scrollTo(Target::footer);
}

void MessageList::scrollTo(Target target)
{
    m_scrollTarget = target;
    if (!m_scrollScheduled) {
        // once the changes of this turn of the event loop are all in
        m_scrollScheduled = true;
        QMetaObject::invokeMethod(this, &MessageList::runScroll, Qt::QueuedConnection);
    }
}

void MessageList::runScroll()
{
    m_scrollScheduled = false;
    const Target target = std::exchange(m_scrollTarget, Target::none);
    if ((target == Target::lastEntry && m_rows.empty()) ||
        (target == Target::footer && (!m_footer || m_footer->isHidden()))) {
        return;
    }
    m_scrollAnimation->stop();
    m_animating = target;
    layoutRows();
    QScrollBar *bar = verticalScrollBar();
    const int viewHeight = viewport()->height();
    int start = bar->value();
    const int end = targetValue(target);
    // from far away the list jumps to one screen before the end and moves the rest of the way
    if (std::abs(end - start) > 2 * viewHeight) {
        start = end > start ? end - viewHeight : end + viewHeight;
        bar->setValue(start);
    }
    m_scrollDistance = end - bar->value();
    m_scrollAnimation->start();
}

void MessageList::animateScroll(qreal progress)
{
    if (m_animating == Target::none) {
        return;
    }
    // measured from the end, which stays right when rows above it take their real heights; the
    // end itself is reached with the last step only
    const qreal remaining = (1 - progress) * m_scrollDistance;
    const int offset = int(m_scrollDistance > 0 ? std::ceil(remaining) : std::floor(remaining));
    verticalScrollBar()->setValue(targetValue(m_animating) - offset);
}
