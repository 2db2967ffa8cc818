#pragma once

#include <QWidget>

// The round mark in front of a publishing step: its number on a faint accent circle, or a white
// check mark on green once the step's result exists.
class StepBadge : public QWidget
{
    Q_OBJECT

public:
    StepBadge(int number, QWidget *parent = nullptr);

    int number() const { return m_number; }
    bool isDone() const { return m_done; }
    void setDone(bool done);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showState();

    int m_number;
    bool m_done = false;
};
