#pragma once

#include "agent/workspace.h"
#include "appstore/focusplace.h"

#include <QDialog>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <optional>

class BundleIDStep;
class IconStep;
class LineLimitedLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class ReviewStep;
class ScreenshotsStep;
class Spinner;
class StepBadge;
class TextsStep;
class UploadStep;

// The publishing sheet: the six steps of an App Store release, run one at a time through the
// chat's own workspace. Closing it neither cancels nor waits for a running action.
//
// It keeps only the person's input and its footer messages; everything else is read afresh from
// the project's record, the workspace and the project's files each time the sheet is redrawn
// (whenever the workspace, the record or that state changes). After each action that may have
// changed files the steps are built anew, with every section closed again; the keyboard focus
// stays with the control the person used.
//
// Open it with open(); "Fertig" and Escape close it. It does not delete itself when closed: its
// opener does (Qt::WA_DeleteOnClose, or on finished()).
class AppStoreView : public QDialog
{
    Q_OBJECT

public:
    // An action of a step that runs for a while.
    using Action = std::function<QCoro::Task<>()>;

    explicit AppStoreView(WorkspacePtr workspace, QWidget *parent = nullptr);
    ~AppStoreView() override;

    // The App Store Connect page that lists the person's apps.
    static QUrl connectURL();
    // The sheet's size where the screen has this much height for it: 680 × 780, or less high.
    static QSize fittedSize(int availableHeight);
    // Where the sheet goes (without its window frame) on a screen with this available area, when
    // the window manager puts `frame` around it: as high as fits with the frame, and moved only
    // as far as the whole frame needs to lie on the screen.
    static QRect fittedGeometry(const QRect &available, const QMargins &frame, const QRect &current);

    const WorkspacePtr &workspace() const { return m_workspace; }
    const ProjectPtr &project() const { return m_project; }

    // The setting "bundlePrefix": the components before the last one of the identifier last
    // applied, used to suggest the next project's identifier.
    static QString prefix();
    // The identifier in the field of step 1.
    QString appID() const { return m_appID; }
    void setAppID(const QString &appID);
    // The person's wishes for an icon the agent draws.
    QString iconWish() const { return m_iconWish; }
    void setIconWish(const QString &iconWish);
    // The orange message of the footer.
    std::optional<QString> problem() const { return m_problem; }
    void setProblem(const std::optional<QString> &problem);
    // The green message of the footer.
    std::optional<QString> done() const { return m_done; }
    void setDone(const std::optional<QString> &done);
    // How often the steps have been built anew.
    int refresh() const { return m_refresh; }
    // Builds the steps anew from the disk.
    void raiseRefresh();

    // Fills the identifier field: the project's own identifier once chosen, otherwise a
    // suggestion from the prefix, otherwise nothing. Runs each time the sheet comes on screen.
    void loadAppID();
    // Clears the footer messages and starts the action; builds the steps anew once it has ended
    // (when the sheet still exists). Returns at once.
    void run(Action action);
    // Puts the text on the clipboard as plain text.
    static void copy(const QString &text);
    // "Stopp": ends the agent's child when it runs and makes the workspace idle at once.
    void stop();

    // The steps' done marks, as the badges show them now.
    QList<bool> doneMarks() const;

    // Step 1: writes the identifier into the project and remembers its prefix.
    void applyBundleID();
    // Step 2: uses the first of the dropped addresses as icon; false when there was none.
    bool dropIcon(const QList<QUrl> &urls);
    // Opens the file dialog for an icon (returns at once); a chosen file becomes the icon.
    void chooseIcon();
    // Imports the image file as the icon, decoded in the background (returns at once); a refusal
    // or a remark becomes the footer's problem. The icon is written also when the sheet has been
    // closed meanwhile, unless the project went to the Trash.
    void useIcon(const QUrl &url);
    // True while a chosen image is being turned into the icon.
    bool importingIcon() const { return m_iconImports > 0; }
    // Has the agent draw the icon.
    QCoro::Task<> designIcon();
    // Step 3: has the agent prepare the screenshot mode and plan, then photographs every screen.
    QCoro::Task<> makeScreenshots();
    void showScreenshotsInFinder();
    // Step 4: has the agent write the store texts.
    QCoro::Task<> writeTexts();
    void showTextsInFinder();
    // Step 5: archives and uploads the app.
    QCoro::Task<> upload();
    void openAppStoreConnect();
    // Step 6: puts the agent's notes for App Review on the clipboard.
    void copyReviewNotes();

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    // The window frame (title bar and borders) the window manager has put around the sheet so
    // far: none until it has framed it, which may be a while after the sheet was shown.
    virtual QMargins windowFrame() const;

private:
    struct Row
    {
        QWidget *widget = nullptr;
        StepBadge *badge = nullptr;
    };
    // Where the steps column stands: `offset` points below the top of step `step` (0: the top).
    struct Place
    {
        int step = 0;
        int offset = 0;
    };

    QCoro::Task<> importIcon(QString imagePath, quint64 import);
    QWidget *buildSteps();
    QWidget *buildHeader(QWidget *parent);
    Row addStep(QVBoxLayout *column, int number, const QString &title, QWidget *content);
    QWidget *buildFooter();
    // Shows the current state everywhere: done marks, enabled steps, the steps' contents, footer.
    void redraw();
    void redrawFooter();
    void followTabOrder();
    Place currentPlace() const;
    // The steps' rows, top to bottom.
    QList<QWidget *> stepWidgets() const;
    std::optional<FocusPlace> focusPlace(QWidget *widget) const;
    // The control at that place in the steps now, or the nearest one of its step that takes the
    // focus; null when none does (while busy).
    QWidget *focusTarget(const FocusPlace &place) const;
    // Scrolls back to the kept place, also once the rebuilt column has its final height.
    void restorePlace();
    // The sheet's own size, or less high on a screen that has less room, frame included.
    void fitScreen();
    void followScreen();

    WorkspacePtr m_workspace;
    ProjectPtr m_project;
    QString m_appID;
    QString m_iconWish;
    std::optional<QString> m_problem;
    std::optional<QString> m_done;
    int m_refresh = 0;
    int m_iconImports = 0;

    QScrollArea *m_scroll = nullptr;
    std::optional<Place> m_keptPlace;
    // The control that had the focus when the workspace became busy, for when it is idle again.
    std::optional<FocusPlace> m_focusReturn;
    QMargins m_fittedFrame;
    QMetaObject::Connection m_screenConnection;
    bool m_watchingWindow = false;
    bool m_restoring = false;
    QList<Row> m_rows;
    QList<QPointer<QWidget>> m_tabOrder;
    BundleIDStep *m_bundleIDStep = nullptr;
    IconStep *m_iconStep = nullptr;
    ScreenshotsStep *m_screenshotsStep = nullptr;
    TextsStep *m_textsStep = nullptr;
    UploadStep *m_uploadStep = nullptr;
    ReviewStep *m_reviewStep = nullptr;

    Spinner *m_spinner = nullptr;
    LineLimitedLabel *m_stepText = nullptr;
    QToolButton *m_stopButton = nullptr;
    QWidget *m_problemBox = nullptr;
    LineLimitedLabel *m_problemText = nullptr;
    QWidget *m_doneBox = nullptr;
    LineLimitedLabel *m_doneText = nullptr;
    QPushButton *m_closeButton = nullptr;
};
