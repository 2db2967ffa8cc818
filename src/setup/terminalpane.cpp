#include "setup/terminalpane.h"

#include "widgets/terminalemulatorview.h"
#include "setup/terminalcontroller.h"

#include <QVBoxLayout>

TerminalPane::TerminalPane(TerminalController *controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_view(controller->view())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(m_view);
    m_view->show();
    controller->startShell();
}

TerminalPane::~TerminalPane()
{
    // hand the view back before Qt deletes the children: it outlives every pane
    if (m_view && m_view->parentWidget() == this) {
        layout()->removeWidget(m_view);
        m_view->hide();
        m_view->setParent(nullptr);
    }
}
