#include "widgets/linelimitedlabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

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

void LineLimitedLabel::paintEvent(QPaintEvent *event)
{
    if (m_maximumLines > 1) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text().simplified(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}
