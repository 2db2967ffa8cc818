#include "appstore/appstoreview.h"

#include "appstore/appicon.h"
#include "appstore/appstore.h"
#include "appstore/bundleid.h"
#include "appstore/bundleidstep.h"
#include "appstore/devicework.h"
#include "appstore/focusplace.h"
#include "appstore/iconstep.h"
#include "appstore/publish.h"
#include "appstore/reviewstep.h"
#include "appstore/screenshots.h"
#include "appstore/screenshotsstep.h"
#include "appstore/sheetparts.h"
#include "appstore/stepbadge.h"
#include "appstore/storetexts.h"
#include "appstore/textsstep.h"
#include "appstore/uploadstep.h"
#include "platform/desktop.h"
#include "platform/l10n.h"
#include "platform/projectpaths.h"
#include "platform/textfiles.h"
#include "runner/runner.h"
#include "widgets/linelimitedlabel.h"
#include "widgets/screenfit.h"
#include "widgets/spinner.h"
#include "widgets/style.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr int kSymbolSize = 16;
constexpr QSize kSheetSize(680, 780);

const QString s_prefixKey = QStringLiteral("bundlePrefix");

// The symbol in front of a footer message, aligned with the message's first line.
QLabel *messageSymbol(const QString &name, Tint tint, QWidget *parent)
{
    auto *symbol = new QLabel(parent);
    showSymbol(symbol, Symbol{name, tint}, QSize(kSymbolSize, kSymbolSize));
    symbol->setFixedSize(kSymbolSize, kSymbolSize);
    return symbol;
}

// The file dialog's filter: every image format this system reads.
QString imageFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    }
    return Kestrova::tr("Bilder (%1)").arg(patterns.join(QLatin1Char(' ')));
}

// The newest icon import of each project whose image is still being decoded, in any sheet.
QHash<const Project *, quint64> &newestIconImports()
{
    static QHash<const Project *, quint64> s_newest;
    return s_newest;
}
quint64 s_iconImports = 0;

} // namespace

AppStoreView::AppStoreView(WorkspacePtr workspace, QWidget *parent)
    : QDialog(parent)
    , m_workspace(std::move(workspace))
    , m_project(m_workspace->project())
{
    setObjectName(QStringLiteral("appStoreView"));
    setWindowTitle(Kestrova::tr("Ab in den App Store"));
    fitScreen();

    auto *sheet = new QVBoxLayout(this);
    sheet->setContentsMargins(0, 0, 0, 0);
    sheet->setSpacing(0);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("steps"));
    m_scroll->setAccessibleName(Kestrova::tr("Schritte"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidget(buildSteps());
    sheet->addWidget(m_scroll, 1);
    // a place kept across a rebuild is the person's no more once they scroll themselves
    connect(m_scroll->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_keptPlace.reset(); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &AppStoreView::restorePlace);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    Style::followPalette(divider, "line", [divider] {
        QPalette palette = divider->palette();
        QColor line = palette.color(QPalette::Mid);
        line.setAlphaF(0.5);
        palette.setColor(QPalette::WindowText, line);
        divider->setPalette(palette);
    });
    sheet->addWidget(divider);

    sheet->addWidget(buildFooter());

    connect(m_workspace.get(), &Workspace::busyChanged, this, &AppStoreView::redraw);
    connect(m_workspace.get(), &Workspace::stepChanged, this, &AppStoreView::redraw);
    connect(m_project.get(), &Project::infoChanged, this, &AppStoreView::redraw);
    redraw();
}

AppStoreView::~AppStoreView() = default;

QUrl AppStoreView::connectURL()
{
    return QUrl(QStringLiteral("https://appstoreconnect.apple.com/apps"));
}

QString AppStoreView::prefix()
{
    return QSettings().value(s_prefixKey, QString()).toString();
}

void AppStoreView::setAppID(const QString &appID)
{
    if (m_appID == appID) {
        return;
    }
    m_appID = appID;
    redraw();
}

void AppStoreView::setIconWish(const QString &iconWish)
{
    m_iconWish = iconWish;
}

void AppStoreView::setProblem(const std::optional<QString> &problem)
{
    if (m_problem == problem) {
        return;
    }
    m_problem = problem;
    redraw();
}

void AppStoreView::setDone(const std::optional<QString> &done)
{
    if (m_done == done) {
        return;
    }
    m_done = done;
    redraw();
}

void AppStoreView::raiseRefresh()
{
    ++m_refresh;
    const Place place = currentPlace();
    const std::optional<FocusPlace> focused = focusPlace(focusWidget());
    if (focused) {
        // leaving the old steps, the focus is handed to no other control on its way
        focusWidget()->clearFocus();
    }
    // the old steps may be what called here (a button's click), so they go once it has returned
    QWidget *old = m_scroll->takeWidget();
    m_scroll->setWidget(buildSteps());
    if (old) {
        old->hide();
        old->deleteLater();
    }
    redraw();
    // the keyboard stays where the person was, in the steps built anew
    if (QWidget *target = focused ? focusTarget(*focused) : nullptr) {
        FocusPlace::showNow(this, target);
        target->setFocus(Qt::OtherFocusReason);
    }
    // the step the person was on stays where it stood, however the rows above it have grown
    m_keptPlace = place;
    QWidget *column = m_scroll->widget();
    column->layout()->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    restorePlace();
}

AppStoreView::Place AppStoreView::currentPlace() const
{
    const int top = m_scroll->verticalScrollBar()->value();
    for (qsizetype i = m_rows.size() - 1; i >= 0 && top > 0; --i) {
        if (m_rows[i].widget->y() <= top) {
            return Place{int(i) + 1, top - m_rows[i].widget->y()};
        }
    }
    return Place{0, top};
}

QList<QWidget *> AppStoreView::stepWidgets() const
{
    QList<QWidget *> steps;
    for (const Row &row : m_rows) {
        steps << row.widget;
    }
    return steps;
}

std::optional<FocusPlace> AppStoreView::focusPlace(QWidget *widget) const
{
    return FocusPlace::of(stepWidgets(), widget);
}

QWidget *AppStoreView::focusTarget(const FocusPlace &place) const
{
    return place.target(stepWidgets(), this);
}

void AppStoreView::restorePlace()
{
    if (!m_keptPlace || m_restoring) {
        return;
    }
    m_restoring = true;
    const int base = m_keptPlace->step > 0 ? m_rows.value(m_keptPlace->step - 1).widget->y() : 0;
    m_scroll->verticalScrollBar()->setValue(base + m_keptPlace->offset);
    m_restoring = false;
}

QSize AppStoreView::fittedSize(int availableHeight)
{
    return ScreenFit::fittedSize(kSheetSize, availableHeight);
}

QRect AppStoreView::fittedGeometry(const QRect &available, const QMargins &frame, const QRect &current)
{
    return ScreenFit::fittedGeometry(kSheetSize, available, frame, current);
}

QMargins AppStoreView::windowFrame() const
{
    const QWindow *window = windowHandle();
    return window && isVisible() ? window->frameMargins() : QMargins();
}

void AppStoreView::fitScreen()
{
    QScreen *screen = isVisible() || !parentWidget() ? this->screen() : parentWidget()->screen();
    if (!screen) {
        setFixedSize(kSheetSize);
        return;
    }
    m_fittedFrame = windowFrame();
    const QRect place = fittedGeometry(screen->availableGeometry(), m_fittedFrame, geometry());
    setFixedSize(place.size());
    if (isVisible() && place.topLeft() != geometry().topLeft()) {
        setGeometry(place);
    }
}

void AppStoreView::followScreen()
{
    QWindow *window = windowHandle();
    if (!window) {
        return;
    }
    disconnect(m_screenConnection);
    if (QScreen *screen = window->screen()) {
        m_screenConnection = connect(screen, &QScreen::availableGeometryChanged, this, &AppStoreView::fitScreen);
    }
}

void AppStoreView::loadAppID()
{
    const QString bundleID = m_project->info().bundleID;
    if (bundleID.startsWith(QLatin1String("com.example."))) {
        const QString stored = prefix();
        setAppID(stored.isEmpty() ? QString() : AppStore::suggestedBundleID(*m_project, stored));
    } else {
        setAppID(bundleID);
    }
}

void AppStoreView::run(Action action)
{
    m_problem.reset();
    m_done.reset();
    redraw();
    QCoro::connect(action(), this, &AppStoreView::raiseRefresh);
}

void AppStoreView::copy(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void AppStoreView::stop()
{
    m_workspace->stop();
}

QList<bool> AppStoreView::doneMarks() const
{
    const Project &project = *m_project;
    const ProjectInfo &info = project.info();
    return {!info.bundleID.startsWith(QLatin1String("com.example.")),
            QFileInfo::exists(AppStore::iconURL(project)),
            !AppStore::screenshots(project).isEmpty(),
            !AppStore::languages(project).isEmpty(),
            info.uploaded.has_value(),
            false};
}

void AppStoreView::applyBundleID()
{
    QString id = m_appID;
    // spaces and tabs only: a line break inside is no identifier and stays refused
    while (!id.isEmpty() && (id.front() == QLatin1Char(' ') || id.front() == QLatin1Char('\t'))) {
        id.remove(0, 1);
    }
    while (!id.isEmpty() && (id.back() == QLatin1Char(' ') || id.back() == QLatin1Char('\t'))) {
        id.chop(1);
    }
    // only a valid identifier may go into the Xcode project file
    if (!AppStore::isValidBundleID(id)) {
        return;
    }
    m_problem.reset();
    m_done.reset();
    if (!AppStore::setBundleID(id, *m_project)) {
        setProblem(Kestrova::tr("Die App-ID ließ sich nicht speichern, weil das Xcode-Projekt der App nicht "
                                "geändert werden kann."));
        return;
    }
    QStringList components = id.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    components.removeLast();
    QSettings().setValue(s_prefixKey, components.join(QLatin1Char('.')));
    raiseRefresh();
}

bool AppStoreView::dropIcon(const QList<QUrl> &urls)
{
    if (urls.isEmpty()) {
        return false;
    }
    useIcon(urls.first());
    return true;
}

void AppStoreView::chooseIcon()
{
    auto *dialog = new QFileDialog(this, Kestrova::tr("Wähle ein Bild für dein App-Icon"));
    dialog->setObjectName(QStringLiteral("iconDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(imageFilter());
    dialog->setDirectory(QDir::homePath());
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString &file) { useIcon(QUrl::fromLocalFile(file)); });
    dialog->open();
}

void AppStoreView::useIcon(const QUrl &url)
{
    m_problem.reset();
    m_done.reset();
    redraw();
    ++m_iconImports;
    const quint64 import = ++s_iconImports;
    newestIconImports()[m_project.get()] = import;
    QCoro::connect(importIcon(url.toLocalFile(), import), this, [this] { --m_iconImports; });
}

QCoro::Task<> AppStoreView::importIcon(QString imagePath, quint64 import)
{
    const QPointer<AppStoreView> view(this);
    const ProjectPtr project = m_project;
    const auto make = [imagePath] { return AppStore::makeIcon(imagePath); };
    const AppStore::MadeIcon made = co_await Runner::onPool(make);
    // An image chosen meanwhile, in this sheet or a later one, replaces this one, whichever is
    // decoded first.
    QHash<const Project *, quint64> &newest = newestIconImports();
    if (newest.value(project.get()) != import) {
        co_return;
    }
    newest.remove(project.get());
    // The chosen icon outlives a closed sheet, but not the project's move to the Trash: a folder
    // of that name may be another project's by now.
    if (project->isDetached()) {
        co_return;
    }
    const QString *refusal = std::get_if<QString>(&made);
    const std::optional<QString> text =
        refusal ? std::optional<QString>(*refusal) : AppStore::writeIcon(*project, std::get<AppStore::IconImage>(made));
    if (!view) {
        co_return;
    }
    if (text) {
        view->setProblem(text);
        co_return;
    }
    view->raiseRefresh();
}

QCoro::Task<> AppStoreView::designIcon()
{
    const QPointer<AppStoreView> view(this);
    const ProjectPtr project = m_project;
    const QString wishes = m_iconWish;
    const AppStore::AskSilently ask = m_workspace->silentAsker();
    const std::optional<QString> problem = co_await AppStore::designIcon(project, wishes, ask);
    if (view && problem) {
        view->setProblem(problem);
    }
}

QCoro::Task<> AppStoreView::makeScreenshots()
{
    const QPointer<AppStoreView> view(this);
    const WorkspacePtr workspace = m_workspace;
    const ProjectPtr project = m_project;
    // the agent writes the plan where it is told: never through a link out of the project
    if (std::optional<QString> refused = ProjectPaths::checkFolders(project->dir(), AppStore::shotPlanPath(*project))) {
        setProblem(refused);
        co_return;
    }
    const AppStore::AskSilently ask = workspace->silentAsker();
    const bool planned = co_await AppStore::planScreenshots(ask);
    if (!planned) {
        co_return;
    }
    const AppStore::DeviceWork capture = AppStore::makeScreenshots;
    co_await AppStore::runDeviceWork(view, workspace, project, capture);
}

void AppStoreView::showScreenshotsInFinder()
{
    Desktop::reveal(QDir(AppStore::folder(*m_project)).filePath(QStringLiteral("screenshots")));
}

QCoro::Task<> AppStoreView::writeTexts()
{
    // the agent writes the texts where it is told: never through a link out of the project
    const QString texts = QDir(AppStore::folder(*m_project)).filePath(QStringLiteral("review_notes.txt"));
    if (std::optional<QString> refused = ProjectPaths::checkFolders(m_project->dir(), texts)) {
        setProblem(refused);
        co_return;
    }
    const AppStore::AskSilently ask = m_workspace->silentAsker();
    co_await AppStore::writeTexts(ask);
}

void AppStoreView::showTextsInFinder()
{
    Desktop::reveal(AppStore::folder(*m_project));
}

QCoro::Task<> AppStoreView::upload()
{
    const QPointer<AppStoreView> view(this);
    const AppStore::DeviceWork publish = AppStore::publish;
    const bool uploaded = co_await AppStore::runDeviceWork(view, m_workspace, m_project, publish);
    if (view && uploaded) {
        view->setDone(Kestrova::tr("Hochgeladen. In etwa 15–30 Minuten erscheint der Build in App Store Connect."));
    }
}

void AppStoreView::openAppStoreConnect()
{
    Desktop::openUrl(connectURL());
}

void AppStoreView::copyReviewNotes()
{
    const QString path = QDir(AppStore::folder(*m_project)).filePath(QStringLiteral("review_notes.txt"));
    copy(TextFiles::readUtf8ForShowing(path).value_or(QString()));
}

void AppStoreView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QWindow *window = windowHandle(); window && !m_watchingWindow) {
        m_watchingWindow = true;
        connect(window, &QWindow::screenChanged, this, [this] {
            followScreen();
            fitScreen();
        });
    }
    followScreen();
    fitScreen();
    loadAppID();
}

void AppStoreView::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    // the window manager frames a window after it is shown and then moves it into its frame:
    // the title bar counts from then on, so the footer stays on the screen
    if (isVisible() && windowFrame() != m_fittedFrame) {
        fitScreen();
    }
}

QWidget *AppStoreView::buildSteps()
{
    auto *steps = new QWidget;
    steps->setObjectName(QStringLiteral("stepsColumn"));
    auto *column = new QVBoxLayout(steps);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(22);
    column->addWidget(buildHeader(steps));

    m_bundleIDStep = new BundleIDStep(this, steps);
    m_iconStep = new IconStep(this, steps);
    m_screenshotsStep = new ScreenshotsStep(this, steps);
    m_textsStep = new TextsStep(this, steps);
    m_uploadStep = new UploadStep(this, steps);
    m_reviewStep = new ReviewStep(this, steps);

    m_rows.clear();
    m_rows << addStep(column, 1, Kestrova::tr("Name und App-ID"), m_bundleIDStep)
           << addStep(column, 2, Kestrova::tr("App-Icon"), m_iconStep)
           << addStep(column, 3, Kestrova::tr("Screenshots"), m_screenshotsStep)
           << addStep(column, 4, Kestrova::tr("Texte für den App Store"), m_textsStep)
           << addStep(column, 5, Kestrova::tr("Hochladen"), m_uploadStep)
           << addStep(column, 6, Kestrova::tr("Zur Prüfung einreichen"), m_reviewStep);
    column->addStretch();
    return steps;
}

QWidget *AppStoreView::buildHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    header->setObjectName(QStringLiteral("header"));
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel *title = SheetParts::label(Kestrova::tr("Ab in den App Store"), Style::Text::largeTitle, header);
    QFont bold = title->font();
    bold.setWeight(QFont::Bold);
    title->setFont(bold);
    column->addWidget(title);
    column->addWidget(SheetParts::note(Kestrova::tr("Ich bereite alles vor, was Apple sehen möchte. Zum Hochladen "
                                                    "brauchst du eine Mitgliedschaft im Apple Developer Program (99 € "
                                                    "im Jahr)."),
                                       Style::Text::body, header));
    return header;
}

AppStoreView::Row AppStoreView::addStep(QVBoxLayout *column, int number, const QString &title, QWidget *content)
{
    auto *row = new QWidget(column->parentWidget());
    row->setObjectName(QStringLiteral("step%1").arg(number));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(14);

    auto *badge = new StepBadge(number, row);
    badge->setObjectName(QStringLiteral("badge"));
    line->addWidget(badge, 0, Qt::AlignTop);

    auto *body = new QVBoxLayout;
    body->setSpacing(10);
    QLabel *heading = SheetParts::label(title, Style::Text::headline, row);
    heading->setObjectName(QStringLiteral("title"));
    // the title's first line sits level with the badge's number
    heading->setMinimumHeight(badge->height());
    body->addWidget(heading);
    content->setParent(row);
    body->addWidget(content);
    line->addLayout(body, 1);

    column->addWidget(row);
    return Row{row, badge};
}

QWidget *AppStoreView::buildFooter()
{
    auto *footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("footer"));
    auto *line = new QHBoxLayout(footer);
    line->setContentsMargins(14, 14, 14, 14);
    line->setSpacing(10);

    m_spinner = new Spinner(16, footer);
    m_spinner->setObjectName(QStringLiteral("spinner"));
    line->addWidget(m_spinner, 0, Qt::AlignVCenter);
    m_stepText = new LineLimitedLabel(1, footer);
    m_stepText->setObjectName(QStringLiteral("stepText"));
    Style::setSecondary(m_stepText);
    // as wide as its text, so "Stopp" follows it; cut with "…" where the line runs out
    m_stepText->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    line->addWidget(m_stepText);
    m_stopButton = SheetParts::borderlessButton(Kestrova::tr("Stopp"), QString(), footer);
    m_stopButton->setObjectName(QStringLiteral("stop"));
    line->addWidget(m_stopButton);

    m_problemBox = new QWidget(footer);
    m_problemBox->setObjectName(QStringLiteral("problemBox"));
    auto *problemLine = new QHBoxLayout(m_problemBox);
    problemLine->setContentsMargins(0, 0, 0, 0);
    problemLine->addWidget(messageSymbol(QStringLiteral("exclamationmark.triangle.fill"), Tint::orange, m_problemBox),
                           0, Qt::AlignTop);
    m_problemText = new LineLimitedLabel(3, m_problemBox);
    m_problemText->setObjectName(QStringLiteral("problem"));
    m_problemText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_problemText->setFocusPolicy(Qt::StrongFocus);
    SheetParts::setTint(m_problemText, Tint::orange);
    problemLine->addWidget(m_problemText, 1);
    line->addWidget(m_problemBox, 1);

    m_doneBox = new QWidget(footer);
    m_doneBox->setObjectName(QStringLiteral("doneBox"));
    auto *doneLine = new QHBoxLayout(m_doneBox);
    doneLine->setContentsMargins(0, 0, 0, 0);
    doneLine->addWidget(messageSymbol(QStringLiteral("checkmark.circle.fill"), Tint::green, m_doneBox), 0,
                        Qt::AlignTop);
    m_doneText = new LineLimitedLabel(2, m_doneBox);
    m_doneText->setObjectName(QStringLiteral("done"));
    SheetParts::setTint(m_doneText, Tint::green);
    doneLine->addWidget(m_doneText, 1);
    line->addWidget(m_doneBox, 1);

    line->addStretch();
    m_closeButton = SheetParts::button(Kestrova::tr("Fertig"), footer);
    m_closeButton->setObjectName(QStringLiteral("close"));
    line->addWidget(m_closeButton, 0, Qt::AlignVCenter);

    connect(m_stopButton, &QToolButton::clicked, this, &AppStoreView::stop);
    // Escape closes the sheet as well: the dialog's own cancel
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
    return footer;
}

void AppStoreView::redraw()
{
    const QList<bool> marks = doneMarks();
    const bool busy = m_workspace->busy();
    const std::optional<FocusPlace> focused = focusPlace(focusWidget());
    if (busy && focused) {
        // the steps turn off: the keyboard waits on "Stopp" and comes back once the work is done
        m_focusReturn = focused;
        redrawFooter();
        m_stopButton->setFocus(Qt::OtherFocusReason);
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        m_rows[i].badge->setDone(marks.value(i));
        m_rows[i].widget->setEnabled(!busy);
    }
    m_bundleIDStep->sync();
    m_iconStep->sync();
    m_screenshotsStep->sync();
    m_textsStep->sync();
    m_uploadStep->sync();
    m_reviewStep->sync();
    if (!busy) {
        if (QWidget *target = m_focusReturn && focusWidget() == m_stopButton ? focusTarget(*m_focusReturn) : nullptr) {
            target->setFocus(Qt::OtherFocusReason);
        }
        m_focusReturn.reset();
    }
    redrawFooter();
    followTabOrder();
}

void AppStoreView::followTabOrder()
{
    // sections and screenshot rows come and go: Tab follows the sheet from top to bottom all the
    // same, not the order in which they were made
    QList<QWidget *> order;
    FocusPlace::collectInOrder(layout(), order);
    const QList<QPointer<QWidget>> guarded(order.cbegin(), order.cend());
    if (guarded == m_tabOrder) {
        return;
    }
    m_tabOrder = guarded;
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

void AppStoreView::redrawFooter()
{
    const bool busy = m_workspace->busy();
    m_spinner->setVisible(busy);
    m_stepText->setVisible(busy);
    m_stopButton->setVisible(busy);
    if (busy) {
        const QString step = m_workspace->step();
        m_stepText->setText(step.isEmpty() ? Kestrova::tr("Arbeite …") : step);
    }
    // a kept message is only hidden while busy; it shows again afterwards
    m_problemBox->setVisible(!busy && m_problem.has_value());
    m_problemText->setText(m_problem.value_or(QString()));
    m_doneBox->setVisible(!busy && !m_problem && m_done.has_value());
    m_doneText->setText(m_done.value_or(QString()));
}
