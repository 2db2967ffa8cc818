#pragma once

#include <QLabel>

// A plain-text label that shows at most a number of lines. Text beyond them is cut, and its last
// shown line ends in "…"; the whole text stays selectable and copyable (while a part of it is
// selected, the label shows its lines as laid out, without the "…").
class LineLimitedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LineLimitedLabel(int maximumLines, QWidget *parent = nullptr);

    int maximumLines() const { return m_maximumLines; }
    // The height that `lines` lines of this label's font take, margins included.
    int linesHeight(int lines) const;
    // The lines as the label shows them at its present width.
    QStringList shownLines() const;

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
