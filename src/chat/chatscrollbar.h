#pragma once

#include <QRect>
#include <QScrollBar>

#include <optional>

// A scroll bar that draws anew only what a change moves: in a long chat a step of a few pixels, or
// one more entry, often moves its handle by less than a pixel, and otherwise only the handle's
// old and new place change.
class ChatScrollBar : public QScrollBar
{
public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The handle where it is drawn, and whether the bar stands at either end (the arrows show it).
    struct Look
    {
        QRect handle;
        bool atStart = false;
        bool atEnd = false;
        bool operator==(const Look &) const = default;
    };

    Look look() const;

    // what the last paint showed, or nothing once a change draws it all anew
    std::optional<Look> m_drawn;
};
