#pragma once

#include <QBasicTimer>
#include <QWidget>

// The small indeterminate progress spinner of the system: twelve fading spokes that turn while
// the spinner is shown.
class Spinner : public QWidget
{
    Q_OBJECT

public:
    explicit Spinner(int size = 16, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    int m_size;
    int m_step = 0;
    QBasicTimer m_timer;
};
