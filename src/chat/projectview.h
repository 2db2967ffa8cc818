#pragma once

#include "agent/workspace.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class AppStoreView;
class Bubble;
class InputField;
class MessageList;
class PhoneWatch;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QWidgetAction;
class QuotaBadge;
class RoundedBox;

// The chat screen of one project: the chat entries as bubbles, a progress row while the workspace
// is busy, the actions on the built app and the input row. Its toolbar items (quota badge, model
// picker) are its own actions, which the main window puts into its toolbar. It only lays out and
// wires: sending, the turn, the actions and the stop all act on the workspace.
class ProjectView : public QWidget
{
    Q_OBJECT

public:
    explicit ProjectView(WorkspacePtr workspace, QWidget *parent = nullptr);
    ~ProjectView() override;

    const WorkspacePtr &workspace() const { return m_workspace; }

    // The text in the input field.
    QString input() const;
    void setInput(const QString &input);

    // Whether the publishing sheet is shown, and the sheet while it is.
    bool appStoreShown() const;
    void setAppStoreShown(bool shown);
    AppStoreView *appStoreView() const;

    // Hands the input to the workspace and empties the field once the workspace took it, or when
    // it holds only white space.
    void send();
    // Ends the agent's run and makes the workspace idle at once.
    void stop();
    // Scrolls so that the last entry stands at the bottom of the list.
    void scrollToLast();

    // The pieces of the screen.
    MessageList *messageList() const { return m_messageList; }
    QWidget *emptyState() const { return m_emptyState; }
    // The bubbles that are live now (those in and near the visible part), in list order, and the
    // live bubble of the entry at `index`, or null.
    QList<Bubble *> bubbles() const;
    Bubble *bubbleAt(qsizetype index) const;
    QWidget *busyRow() const { return m_busyRow; }
    // The line that tells that the project's last save did not reach the disk, and why.
    QLabel *saveFailureLine() const { return m_saveFailure; }
    QLabel *busyText() const { return m_busyText; }
    QPushButton *stopButton() const { return m_stopButton; }
    QWidget *actionBar() const { return m_actionBar; }
    QPushButton *simulatorButton() const { return m_simulatorButton; }
    QPushButton *phoneButton() const { return m_phoneButton; }
    QPushButton *appStoreButton() const { return m_appStoreButton; }
    InputField *inputField() const { return m_input; }
    QToolButton *sendButton() const { return m_sendButton; }
    QuotaBadge *quotaBadge() const { return m_quotaBadge; }
    QComboBox *modelPicker() const { return m_modelPicker; }
    // Whether the screen is looking for a connected iPhone now.
    bool watchingPhone() const { return m_phoneWatch != nullptr; }

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *makeMessageList();
    QWidget *makeActionBar();
    QWidget *makeInputRow();
    void makeToolbarItems();

    void showMessages(bool appended);
    void showBusy();
    void showActions();
    void showSendEnabled();
    void showTitle();
    void showSaveFailure();
    // The colours taken from the palette, again when it changes between light and dark.
    void applyColors();
    void busyTurned(bool busy);

    WorkspacePtr m_workspace;
    ProjectPtr m_project;
    std::unique_ptr<PhoneWatch> m_phoneWatch;
    QPointer<AppStoreView> m_appStore;

    MessageList *m_messageList = nullptr;
    QWidget *m_emptyState = nullptr;
    QLabel *m_explanation = nullptr;
    qsizetype m_shownCount = 0;
    QLabel *m_saveFailure = nullptr;
    QWidget *m_busyRow = nullptr;
    QLabel *m_busyText = nullptr;
    QPushButton *m_stopButton = nullptr;
    QFrame *m_divider = nullptr;
    QWidget *m_actionBar = nullptr;
    QPushButton *m_simulatorButton = nullptr;
    QPushButton *m_phoneButton = nullptr;
    QPushButton *m_appStoreButton = nullptr;
    RoundedBox *m_inputBox = nullptr;
    InputField *m_input = nullptr;
    QToolButton *m_sendButton = nullptr;
    QuotaBadge *m_quotaBadge = nullptr;
    QComboBox *m_modelPicker = nullptr;

    bool m_built = false;
};
