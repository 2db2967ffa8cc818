#include "widgets/linelimitedlabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace {

const QChar kEllipsis(0x2026);

} // namespace

LineLimitedLabel::LineLimitedLabel(int maximumLines, QWidget *parent)
    : QLabel(parent)
    , m_maximumLines(qMax(1, maximumLines))
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(m_maximumLines > 1);
    if (m_maximumLines == 1) {
        // elided, so it never widens its row
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    setMaximumHeight(linesHeight(m_maximumLines));
}

void LineLimitedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // however tall its row, a line beyond the last never shows
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ContentsRectChange) {
        setMaximumHeight(linesHeight(m_maximumLines));
    }
}

int LineLimitedLabel::linesHeight(int lines) const
{
    const QMargins margins = contentsMargins();
    return lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom() + 2 * margin();
}

QSize LineLimitedLabel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    hint.setHeight(qMin(hint.height(), linesHeight(m_maximumLines)));
    return hint;
}

QSize LineLimitedLabel::minimumSizeHint() const
{
    QSize hint = QLabel::minimumSizeHint();
    hint.setHeight(qMin(hint.height(), linesHeight(m_maximumLines)));
    if (m_maximumLines == 1) {
        hint.setWidth(0);
    }
    return hint;
}

bool LineLimitedLabel::hasHeightForWidth() const
{
    return m_maximumLines > 1;
}

int LineLimitedLabel::heightForWidth(int width) const
{
    return qMin(QLabel::heightForWidth(width), linesHeight(m_maximumLines));
}

QStringList LineLimitedLabel::shownLines() const
{
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QFontMetrics metrics = fontMetrics();
    if (m_maximumLines == 1) {
        return {metrics.elidedText(text().simplified(), Qt::ElideRight, area.width())};
    }
    QString flowing = text();
    flowing.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(flowing, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(area.width());
        lines << line;
    }
    layout.endLayout();

    QStringList shown;
    const auto lineText = [&](const QTextLine &line) {
        return flowing.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator).trimmed();
    };
    for (qsizetype i = 0; i < lines.size() && i < m_maximumLines; ++i) {
        shown << lineText(lines[i]);
    }
    if (lines.size() > m_maximumLines) {
        // the last shown line takes the rest of its paragraph, cut where the width ends
        const QString rest = flowing.mid(lines[m_maximumLines - 1].textStart()).section(QChar::LineSeparator, 0, 0);
        const int room = area.width() - metrics.horizontalAdvance(kEllipsis);
        QString last = metrics.elidedText(rest.simplified(), Qt::ElideRight, room);
        if (!last.endsWith(kEllipsis)) {
            last += kEllipsis;
        }
        shown.last() = last;
    }
    return shown;
}

void LineLimitedLabel::paintEvent(QPaintEvent *event)
{
    const QStringList lines = shownLines();
    const bool cut = lines.size() == 1 ? lines.first() != text() : lines.last().endsWith(kEllipsis);
    if (m_maximumLines > 1 && (!cut || hasSelectedText())) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int spacing = fontMetrics().lineSpacing();
    const int flags =
        m_maximumLines == 1 ? int(alignment()) : (int(alignment()) & ~int(Qt::AlignVertical_Mask)) | Qt::AlignTop;
    for (const QString &line : lines) {
        style()->drawItemText(&painter, area, flags, palette(), isEnabled(), line, foregroundRole());
        area.setTop(area.top() + spacing);
    }
}
