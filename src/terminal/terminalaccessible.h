#pragma once

#include <QStringList>

#include <functional>

class QAccessibleEvent;
class TerminalEmulatorView;

// The terminal as a screen reader meets it: an object of the terminal role whose text is the
// lines on screen (or the scroll-back the person moved to), whose caret is the cursor, and which
// reports what the program prints as text changes, at most one batch per short interval.
namespace TerminalAccessible {

// Where the text-change events go: the platform's accessibility bridge unless a sink is set.
using Sink = std::function<void(QAccessibleEvent *)>;
void setSink(Sink sink);

// Makes screen readers find the terminal view's text; installed once, by the first view.
void install();

// The view's lines or cursor changed; reported to screen readers at the end of the interval.
void screenChanged(TerminalEmulatorView *view);

// The text a screen reader reads: the visible lines joined by line breaks, blanks at the end of
// a line and empty lines below the last written one (and the cursor) left out.
struct Text
{
    qint64 firstLine = 0; // the stable id of the first line
    QStringList lines;
    int caret = 0; // the cursor as an offset into the joined text

    QString joined() const;
};
Text textOf(const TerminalEmulatorView *view);

} // namespace TerminalAccessible
