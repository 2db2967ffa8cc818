#pragma once

#include <QList>
#include <QStringList>

class QWidget;

// What a keyboard and a screen reader can do with a screen.
namespace KeyboardAccess {

// The visible, enabled controls under `root` (itself included): buttons, fields, lists, scroll
// areas, selectable texts, drop targets and every other widget that takes the focus.
QList<QWidget *> controls(const QWidget *root);

// The controls whose name a screen reader reads out is empty, each as "class 'objectName'".
QStringList unnamed(const QWidget *root);

// The controls that take input (the focus, or a selection of their text), each as above.
QList<QWidget *> inputControls(const QWidget *root);

// The widgets Tab visits, in order, pressing it from `start` until the focus comes back to a
// widget it has visited (at most `limit` presses).
QList<QWidget *> tabChain(QWidget *start, int limit = 200);

// "class 'objectName'" of each widget, for readable failures.
QStringList describe(const QList<QWidget *> &widgets);

} // namespace KeyboardAccess
