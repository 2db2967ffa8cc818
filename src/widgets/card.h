#pragma once

#include <QWidget>

// A rounded panel in the palette's card colour that rows and details stand on, with an optional
// hairline border.
class Card : public QWidget
{
    Q_OBJECT

public:
    Card(qreal radius, bool outlined, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_radius;
    bool m_outlined;
};
