#include "widgets/disclosuresection.h"

#include <QToolButton>
#include <QVBoxLayout>

DisclosureSection::DisclosureSection(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header = new QToolButton(this);
    m_header->setObjectName(QStringLiteral("disclosure"));
    m_header->setText(title);
    m_header->setAutoRaise(true);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setArrowType(Qt::RightArrow);
    m_header->setIconSize(QSize(10, 10));
    m_header->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_header, 0, Qt::AlignLeft);

    m_content = new QWidget(this);
    m_content->setVisible(false);
    layout->addWidget(m_content);

    // not a checkable button: an open section shows its arrow turned, not a pressed button
    connect(m_header, &QToolButton::clicked, this, [this] { setOpen(!m_open); });
}

void DisclosureSection::setOpen(bool open)
{
    if (m_open == open) {
        return;
    }
    m_open = open;
    m_header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    m_content->setVisible(open);
    Q_EMIT openChanged(open);
}
