#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

#include <functional>

class QPainter;
class TerminalScreen;

// Paints the visible cells of a terminal screen that lie in a rectangle of the widget. Plain
// text of one look goes out as one run, not glyph by glyph, when the font's glyphs all have the
// cell's width.
struct TerminalPainter
{
    QFont font;
    bool fixedPitch = false;
    qreal cellWidth = 8;
    qreal cellHeight = 16;
    qreal ascent = 12;
    QColor highlight;
    QColor highlightedText;
    std::function<bool(qint64 line, int column)> selected;

    void paint(QPainter &painter, const TerminalScreen &screen, const QRect &area) const;
};
