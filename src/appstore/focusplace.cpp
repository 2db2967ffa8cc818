#include "appstore/focusplace.h"

#include <QLayout>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// Whether the widget shows under the ancestor, or is about to: a widget added to a shown layout
// shows a moment after it was made.
bool showing(const QWidget *ancestor, const QWidget *widget)
{
    for (; widget && widget != ancestor; widget = widget->parentWidget()) {
        if (widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            return false;
        }
    }
    return true;
}

// The object names from the widget up to (not including) the ancestor, inner first.
QString objectPath(const QWidget *ancestor, const QWidget *widget)
{
    QStringList names;
    for (; widget && widget != ancestor; widget = widget->parentWidget()) {
        names << widget->objectName();
    }
    return names.join(QLatin1Char('/'));
}

} // namespace

void FocusPlace::collectInOrder(QLayout *layout, QList<QWidget *> &order)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *widget = item->widget()) {
            collectInOrder(widget, order);
        } else if (QLayout *inner = item->layout()) {
            collectInOrder(inner, order);
        }
    }
}

void FocusPlace::collectInOrder(QWidget *widget, QList<QWidget *> &order)
{
    if (widget->focusPolicy() & Qt::TabFocus) {
        order << widget;
    }
    if (auto *area = qobject_cast<QScrollArea *>(widget)) {
        if (area->widget()) {
            collectInOrder(area->widget(), order);
        }
    } else if (widget->layout()) {
        collectInOrder(widget->layout(), order);
    }
}

void FocusPlace::showNow(const QWidget *ancestor, QWidget *widget)
{
    QList<QWidget *> chain;
    for (; widget && widget != ancestor; widget = widget->parentWidget()) {
        chain.prepend(widget);
    }
    for (QWidget *shown : std::as_const(chain)) {
        if (shown->isHidden()) {
            shown->setVisible(true);
        }
    }
}

std::optional<FocusPlace> FocusPlace::of(const QList<QWidget *> &steps, QWidget *widget)
{
    for (qsizetype step = 0; widget && step < steps.size(); ++step) {
        QWidget *row = steps[step];
        if (!row->isAncestorOf(widget)) {
            continue;
        }
        QList<QWidget *> order;
        collectInOrder(row, order);
        FocusPlace place{step, objectPath(row, widget), 0, order.indexOf(widget)};
        for (qsizetype i = 0; i < place.position; ++i) {
            place.match += objectPath(row, order[i]) == place.path ? 1 : 0;
        }
        return place.position < 0 ? std::nullopt : std::optional(place);
    }
    return std::nullopt;
}

QWidget *FocusPlace::target(const QList<QWidget *> &steps, const QWidget *sheet) const
{
    const FocusPlace &place = *this;
    if (place.step >= steps.size()) {
        return nullptr;
    }
    QWidget *row = steps[place.step];
    QList<QWidget *> order;
    collectInOrder(row, order);
    if (order.isEmpty()) {
        return nullptr;
    }
    qsizetype at = std::min(place.position, order.size() - 1);
    for (qsizetype i = 0, match = 0; i < order.size(); ++i) {
        if (objectPath(row, order[i]) == place.path && match++ == place.match) {
            at = i;
            break;
        }
    }
    const auto takesFocus = [sheet](QWidget *widget) { return widget->isEnabled() && showing(sheet, widget); };
    // the control itself, else the nearest one before it in its step, else after it
    for (qsizetype i = at; i >= 0; --i) {
        if (takesFocus(order[i])) {
            return order[i];
        }
    }
    for (qsizetype i = at + 1; i < order.size(); ++i) {
        if (takesFocus(order[i])) {
            return order[i];
        }
    }
    return nullptr;
}
