#pragma once

#include <QList>
#include <QString>

#include <optional>

class QLayout;
class QWidget;

// A control of a step by where it stands, so its counterpart is found in steps built anew:
// its step, its object names up to the step, which of the controls with those names it is,
// and its place among the step's controls.
struct FocusPlace
{
    qsizetype step = 0;
    QString path;
    qsizetype match = 0;
    qsizetype position = 0;

    // Where `widget` stands among the controls of `steps`; none when it is in none of them.
    static std::optional<FocusPlace> of(const QList<QWidget *> &steps, QWidget *widget);
    // The control at that place in `steps` now, or the nearest one of its step that takes the
    // focus under `sheet`; null when none does (while busy).
    QWidget *target(const QList<QWidget *> &steps, const QWidget *sheet) const;

    // The widgets of a layout, or a widget and those in it, that Tab stops at, in the order they stand on the screen.
    static void collectInOrder(QLayout *layout, QList<QWidget *> &order);
    static void collectInOrder(QWidget *widget, QList<QWidget *> &order);
    // Shows now what is about to show, so the widget can take the focus at once.
    static void showNow(const QWidget *ancestor, QWidget *widget);
};
