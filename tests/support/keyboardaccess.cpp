#include "keyboardaccess.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

namespace KeyboardAccess {

namespace {

bool selectableText(const QWidget *widget)
{
    const auto *label = qobject_cast<const QLabel *>(widget);
    return label && (label->textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard));
}

// Parts of a control that are no control of their own: a combo box's field and list, a scroll
// area's bars and viewport.
bool partOfAnother(const QWidget *widget)
{
    if (qobject_cast<const QScrollBar *>(widget)) {
        return true;
    }
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const QComboBox *>(up)) {
            return true;
        }
    }
    const auto *area =
        widget->parentWidget() ? qobject_cast<const QAbstractScrollArea *>(widget->parentWidget()) : nullptr;
    return area && area->viewport() == widget;
}

bool isControl(const QWidget *widget)
{
    if (partOfAnother(widget)) {
        return false;
    }
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget) ||
           qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractScrollArea *>(widget) ||
           selectableText(widget) || widget->acceptDrops() || widget->focusPolicy() != Qt::NoFocus;
}

bool usable(const QWidget *widget)
{
    return widget->isVisible() && widget->isEnabled();
}

} // namespace

QList<QWidget *> controls(const QWidget *root)
{
    QList<QWidget *> found;
    QList<QWidget *> all = root->findChildren<QWidget *>();
    all.prepend(const_cast<QWidget *>(root));
    for (QWidget *widget : all) {
        // another window inside (a dialog, a menu) is a screen of its own
        if (widget->window() != root->window()) {
            continue;
        }
        if (usable(widget) && isControl(widget)) {
            found << widget;
        }
    }
    return found;
}

QStringList unnamed(const QWidget *root)
{
    QList<QWidget *> missing;
    for (QWidget *widget : controls(root)) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty()) {
            missing << widget;
        }
    }
    return describe(missing);
}

QList<QWidget *> inputControls(const QWidget *root)
{
    QList<QWidget *> found;
    for (QWidget *widget : controls(root)) {
        if (widget->focusPolicy() != Qt::NoFocus || selectableText(widget)) {
            found << widget;
        }
    }
    return found;
}

QList<QWidget *> tabChain(QWidget *start, int limit)
{
    QWidget *window = start->window();
    QApplication::setActiveWindow(window);
    start->setFocus(Qt::TabFocusReason);
    QList<QWidget *> chain;
    QWidget *focus = window->focusWidget();
    while (focus && !chain.contains(focus) && chain.size() < limit) {
        chain << focus;
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = window->focusWidget();
    }
    return chain;
}

QStringList describe(const QList<QWidget *> &widgets)
{
    QStringList described;
    for (const QWidget *widget : widgets) {
        described << QStringLiteral("%1 '%2'").arg(QString::fromLatin1(widget->metaObject()->className()),
                                                   widget->objectName());
    }
    return described;
}

} // namespace KeyboardAccess
