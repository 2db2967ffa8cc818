#pragma once

#include <QWidget>

class QToolButton;
class QVBoxLayout;

// A titled section that opens and closes its content with a turning arrow in front of the title;
// closed at first.
class DisclosureSection : public QWidget
{
    Q_OBJECT

public:
    explicit DisclosureSection(const QString &title, QWidget *parent = nullptr);

    bool isOpen() const { return m_open; }
    void setOpen(bool open);

    QToolButton *header() const { return m_header; }
    // Where the content goes; shown only while the section is open.
    QWidget *content() const { return m_content; }

Q_SIGNALS:
    void openChanged(bool open);

private:
    QToolButton *m_header = nullptr;
    QWidget *m_content = nullptr;
    bool m_open = false;
};
