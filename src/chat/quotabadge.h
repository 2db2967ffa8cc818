#pragma once

#include "agent/quota.h"
#include "widgets/symbols.h"

#include <QDateTime>
#include <QPointer>
#include <QToolButton>

#include <optional>

class QuotaModel;

// The chat screen's toolbar control: how much of the current five-hour agent session is used,
// and on a click a popover with both usage windows, a hint while blocked, the time of the last
// update and a button to ask again. It only reads the quota model.
class QuotaBadge : public QToolButton
{
    Q_OBJECT

public:
    explicit QuotaBadge(QuotaModel *model, QWidget *parent = nullptr);
    ~QuotaBadge() override;

    // How full a window is at `now`: nothing once its reset time has passed, never more than all.
    static double share(const Quota::Window &window, const QDateTime &now);
    // Green while more than 30 % is left (or the window has started afresh), orange while more
    // than 10 % is left, red otherwise.
    static Tint color(const Quota::Window &window, const QDateTime &now);
    // The badge's text for this quota.
    static QString labelText(const std::optional<Quota> &quota, const QDateTime &now);

    // Whether the popover is open.
    bool popoverShown() const { return m_popoverShown; }
    void setPopoverShown(bool shown);
    // The open popover, or null.
    QWidget *popover() const;

    // Asks the agent for its quota once more; the model then changes and the badge follows.
    void refresh();

Q_SIGNALS:
    void popoverShownChanged(bool shown);

private:
    class Popover;

    void redraw();
    void fillPopover();

    QPointer<QuotaModel> m_model;
    bool m_popoverShown = false;
    QPointer<Popover> m_popover;
};
