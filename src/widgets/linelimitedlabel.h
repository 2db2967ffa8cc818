#pragma once

#include <QLabel>

// A plain-text label that shows at most a number of lines. Wrapped text beyond them is cut off
// (its whole text stays selectable and copyable); a one-line label ends in "…" where it is too
// narrow.
class LineLimitedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LineLimitedLabel(int maximumLines, QWidget *parent = nullptr);

    int maximumLines() const { return m_maximumLines; }
    // The height that `lines` lines of this label's font take, margins included.
    int linesHeight(int lines) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_maximumLines;
};
