/*
 * Builds the project screen: a centred column holding the message list (with an empty-state header
 * and a busy-row footer), a save-failure line, a divider, an action bar and the input row, plus
 * two toolbar actions for the quota badge and the model picker. Signals from the project and the
 * workspace go to small show methods that each read the current state again and set one part of
 * the screen, so they can run repeatedly and in any order. The constructor runs each of them once
 * and only then sets m_built, so later changes in the entry count scroll to the last entry while
 * the first look stays at the top. The phone watch lives from a show the application makes to a
 * hide it makes.
 */
#include "chat/projectview.h"

#include "agent/claudeagent.h"
#include "agent/phonewatch.h"
#include "agent/quotamodel.h"
#include "appstore/appstoreview.h"
#include "chat/bubble.h"
#include "chat/chatannouncer.h"
#include "chat/inputfield.h"
#include "chat/messagelist.h"
#include "chat/quotabadge.h"
#include "chat/roundedbox.h"
#include "platform/l10n.h"
#include "widgets/spinner.h"
#include "widgets/style.h"
#include "widgets/symbols.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// The widest the column gets; resizeEvent turns any extra width into equal side margins.
constexpr int kMaxWidth = 860;

// Plain text, so project names, steps and failure messages show exactly as given and are never
// read as rich-text markup.
QLabel *plainLabel(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Sets one colour role of a widget in every state.
void setColor(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    // Starts from the widget's own palette, so every other role keeps its current colour.
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

} // namespace

ProjectView::ProjectView(WorkspacePtr workspace, QWidget *parent)
    : QWidget(parent)
    , m_workspace(std::move(workspace))
    , m_project(m_workspace->project())
{
    setObjectName(QStringLiteral("projectView"));

    // one column of at most 860 points, centred in the detail area (see resizeEvent)
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget(this);
    column->setObjectName(QStringLiteral("column"));
    outer->addWidget(column);

    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // Stretch 1: the list takes all the height that the fixed rows below it leave.
    stack->addWidget(makeMessageList(), 1);
    // a save that did not reach the disk stays in sight until a later one does
    m_saveFailure = plainLabel(QString(), QStringLiteral("saveFailure"), column);
    m_saveFailure->setWordWrap(true);
    m_saveFailure->setContentsMargins(16, 6, 16, 6);
    m_saveFailure->hide();
    stack->addWidget(m_saveFailure);
    m_divider = new QFrame(column);
    m_divider->setObjectName(QStringLiteral("divider"));
    m_divider->setFrameShape(QFrame::HLine);
    m_divider->setFrameShadow(QFrame::Plain);
    stack->addWidget(m_divider);
    stack->addWidget(makeActionBar());
    stack->addWidget(makeInputRow());
    makeToolbarItems();
    // the screen's keys belong to the input field: the person can write their idea at once
    setFocusProxy(m_input);
    // Tab into the screen lands in the field, so the rest follows it: the chat, then the actions
    const QList<QWidget *> order = {m_input,           m_sendButton,  m_messageList,   m_stopButton,
                                    m_simulatorButton, m_phoneButton, m_appStoreButton};
    // Chains neighbouring pairs, so the seven widgets make six links: field, send, chat, stop,
    // simulator, phone, App Store.
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }

    Workspace *ws = m_workspace.get();
    // A whole new list resets the message list, while one appended entry takes the cheaper
    // appended path. The action bar is read again too, because its visibility depends on whether
    // the project is built.
    connect(m_project.get(), &Project::messagesChanged, this, [this] {
        showMessages(false);
        showActions();
    });
    connect(m_project.get(), &Project::messageAppended, this, [this] {
        showMessages(true);
        showActions();
    });
    // The busy row also shows while the chat is still being read, so it has to be updated once
    // loading ends.
    connect(m_project.get(), &Project::chatLoaded, this, &ProjectView::showBusy);
    connect(m_project.get(), &Project::saveFailureChanged, this, &ProjectView::showSaveFailure);
    connect(m_project.get(), &Project::infoChanged, this, [this] {
        showTitle();
        showActions();
    });
    // busyTurned gets the new busy state, which it needs in order to scroll to the footer when the
    // work starts.
    connect(ws, &Workspace::busyChanged, this, &ProjectView::busyTurned);
    connect(ws, &Workspace::stepChanged, this, [this] {
        showBusy();
        showActions();
    });
    connect(ws, &Workspace::phoneChanged, this, &ProjectView::showActions);

    // new entries and the start and end of the work are spoken where the keys are
    new ChatAnnouncer(m_workspace, m_messageList);

    // Runs while m_built is still false, so showMessages records the count here without scrolling.
    applyColors();
    showTitle();
    showMessages(false);
    showBusy();
    showActions();
    showSendEnabled();
    showSaveFailure();
    // from now on a change moves the list; the first look shows its top
    m_built = true;
}

ProjectView::~ProjectView() = default;

QWidget *ProjectView::makeMessageList()
{
    m_messageList = new MessageList(m_project, this);
    // Header and footer are children of the viewport, so the list itself places them above and
    // below its entries.
    QWidget *content = m_messageList->viewport();

    m_emptyState = new QWidget(content);
    m_emptyState->setObjectName(QStringLiteral("emptyState"));
    auto *empty = new QVBoxLayout(m_emptyState);
    empty->setContentsMargins(0, 0, 0, 8);
    empty->setSpacing(10);
    auto *title = plainLabel(Kestrova::tr("Was soll deine App können?"), QStringLiteral("title"), m_emptyState);
    QFont titleFont = Style::font(Style::Text::title2);
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    title->setWordWrap(true);
    auto *explanation = plainLabel(
        Kestrova::tr("Beschreib deine Idee in ein paar Sätzen: Für wen ist sie, welches Problem löst sie, was soll man "
                     "darin tun können? Ich baue eine erste Version, starte sie im Simulator und schaue sie mir "
                     "selbst an."),
        QStringLiteral("explanation"), m_emptyState);
    explanation->setWordWrap(true);
    m_explanation = explanation;
    empty->addWidget(title);
    empty->addWidget(explanation);
    // The list keeps this widget above the entries and gives it room only while showMessages
    // leaves it visible.
    m_messageList->setHeader(m_emptyState);

    m_busyRow = new QWidget(content);
    m_busyRow->setObjectName(QStringLiteral("busy"));
    auto *busy = new QHBoxLayout(m_busyRow);
    busy->setContentsMargins(0, 0, 0, 0);
    busy->setSpacing(8);
    busy->addWidget(new Spinner(14, m_busyRow), 0, Qt::AlignVCenter);
    m_busyText = plainLabel(QString(), QStringLiteral("step"), m_busyRow);
    busy->addWidget(m_busyText, 0, Qt::AlignVCenter);
    busy->addStretch(1);
    // borderless: text in the accent colour only (see applyColors)
    m_stopButton = new QPushButton(Kestrova::tr("Stopp"), m_busyRow);
    m_stopButton->setObjectName(QStringLiteral("stop"));
    m_stopButton->setFlat(true);
    m_stopButton->setCursor(Qt::PointingHandCursor);
    connect(m_stopButton, &QPushButton::clicked, this, &ProjectView::stop);
    busy->addWidget(m_stopButton, 0, Qt::AlignVCenter);
    // Hidden until showBusy finds the workspace busy or the chat still loading.
    m_busyRow->hide();
    m_messageList->setFooter(m_busyRow);
    return m_messageList;
}

QWidget *ProjectView::makeActionBar()
{
    m_actionBar = new QWidget(this);
    m_actionBar->setObjectName(QStringLiteral("actionBar"));
    auto *bar = new QHBoxLayout(m_actionBar);
    bar->setContentsMargins(14, 12, 14, 0);
    bar->setSpacing(10);

    m_simulatorButton = new QPushButton(symbolIcon(QStringLiteral("play.fill"), Tint::onAccent),
                                        Kestrova::tr("Im Simulator ausprobieren"), m_actionBar);
    m_simulatorButton->setObjectName(QStringLiteral("simulator"));
    m_simulatorButton->setToolTip(Kestrova::tr("Startet die neueste Version im iPhone-Simulator auf deinem Mac"));
    Style::makeProminent(m_simulatorButton);
    // The button only forwards the request; the workspace does the work.
    connect(m_simulatorButton, &QPushButton::clicked, this, [this] { m_workspace->runInSimulator(); });

    m_phoneButton = new QPushButton(symbolIcon(QStringLiteral("iphone")), QString(), m_actionBar);
    m_phoneButton->setObjectName(QStringLiteral("iphone"));
    m_phoneButton->setToolTip(Kestrova::tr("Installiert die neueste Version auf deinem angeschlossenen iPhone"));
    connect(m_phoneButton, &QPushButton::clicked, this, [this] { m_workspace->installOnPhone(); });

    m_appStoreButton = new QPushButton(symbolIcon(QStringLiteral("bag")), Kestrova::tr("App Store …"), m_actionBar);
    m_appStoreButton->setObjectName(QStringLiteral("appStore"));
    m_appStoreButton->setToolTip(Kestrova::tr("Icon, Screenshots, Texte und Hochladen"));
    connect(m_appStoreButton, &QPushButton::clicked, this, [this] { setAppStoreShown(true); });

    bar->addWidget(m_simulatorButton, 0, Qt::AlignVCenter);
    bar->addWidget(m_phoneButton, 0, Qt::AlignVCenter);
    bar->addStretch(1);
    bar->addWidget(m_appStoreButton, 0, Qt::AlignVCenter);
    return m_actionBar;
}

QWidget *ProjectView::makeInputRow()
{
    auto *inputRow = new QWidget(this);
    inputRow->setObjectName(QStringLiteral("inputRow"));
    auto *row = new QHBoxLayout(inputRow);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(10);

    // Starts with no fill colour; applyColors sets it from the palette, and sets it again on each
    // palette change.
    m_inputBox = new RoundedBox(QColor(), 10, inputRow);
    m_inputBox->setObjectName(QStringLiteral("inputBox"));
    auto *inset = new QHBoxLayout(m_inputBox);
    inset->setContentsMargins(10, 10, 10, 10);
    m_input = new InputField(m_inputBox);
    m_input->setAccessibleName(Kestrova::tr("Nachricht an Kestrova"));
    m_input->setPlaceholderText(Kestrova::tr("Beschreib deine App oder was sich ändern soll …"));
    inset->addWidget(m_input);
    connect(m_input, &InputField::submitted, this, &ProjectView::send);
    connect(m_input, &QPlainTextEdit::textChanged, this, &ProjectView::showSendEnabled);

    m_sendButton = new QToolButton(inputRow);
    m_sendButton->setObjectName(QStringLiteral("send"));
    m_sendButton->setAccessibleName(Kestrova::tr("Senden"));
    m_sendButton->setAutoRaise(true);
    m_sendButton->setIcon(symbolIcon(QStringLiteral("arrow.up.circle.fill"), Tint::accent));
    m_sendButton->setIconSize(QSize(26, 26));
    m_sendButton->setCursor(Qt::PointingHandCursor);
    // Ctrl+Return clicks the button, which leads to the same send() as submitting from the field.
    m_sendButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    m_sendButton->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; }"));
    connect(m_sendButton, &QToolButton::clicked, this, &ProjectView::send);

    row->addWidget(m_inputBox, 1, Qt::AlignBottom);
    // the arrow stands level with the last line of the field
    row->addWidget(m_sendButton, 0, Qt::AlignBottom);
    return inputRow;
}

void ProjectView::makeToolbarItems()
{
    auto *badge = new QWidgetAction(this);
    // Created without a parent: setDefaultWidget hands ownership to the QWidgetAction.
    m_quotaBadge = new QuotaBadge(&QuotaModel::shared());
    badge->setDefaultWidget(m_quotaBadge);
    addAction(badge);

    auto *picker = new QWidgetAction(this);
    picker->setText(Kestrova::tr("Modell"));
    // the picker's title stands beside it, so screen readers name it by that label, not its entry
    auto *titled = new QWidget;
    auto *line = new QHBoxLayout(titled);
    line->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(Kestrova::tr("Modell"), titled);
    m_modelPicker = new QComboBox(titled);
    title->setBuddy(m_modelPicker);
    line->addWidget(title);
    line->addWidget(m_modelPicker);
    m_modelPicker->setObjectName(QStringLiteral("model"));
    m_modelPicker->setAccessibleName(Kestrova::tr("Modell"));
    m_modelPicker->setToolTip(Kestrova::tr("Welches Claude-Modell deine App baut"));
    m_modelPicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Each item shows the model's title and stores its id as data, which the lookups and the
    // settings write use.
    for (const ClaudeAgent::Model &model : ClaudeAgent::models()) {
        m_modelPicker->addItem(model.title(), model.id);
    }
    // findData gives -1 for a stored id that is not in the list, which leaves the picker with no
    // selection.
    m_modelPicker->setCurrentIndex(m_modelPicker->findData(Workspace::model()));
    // This also fires when showEvent re-selects the stored model, and for index -1; the check
    // below keeps both cases from writing.
    connect(m_modelPicker, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QString id = m_modelPicker->itemData(index).toString();
        // showing the stored choice writes nothing
        if (index >= 0 && id != Workspace::model()) {
            // Stored under "model" in the application's default QSettings.
            QSettings().setValue(QStringLiteral("model"), id);
        }
    });
    picker->setDefaultWidget(titled);
    addAction(picker);
}

QString ProjectView::input() const
{
    return m_input->text();
}

void ProjectView::setInput(const QString &input)
{
    m_input->setText(input);
}

// Example: "   " is blank and is cleared whatever send() returns, while "Hallo" sent during work,
// if the workspace returns false, stays for a later try.
void ProjectView::send()
{
    // a blank text is emptied away; a wish the workspace did not take (it works) stays in the field
    const bool blank = input().trimmed().isEmpty();
    // The text goes to the workspace even when blank; only the result and the blank test decide
    // the clearing.
    if (m_workspace->send(input()) || blank) {
        m_input->clear();
    }
}

void ProjectView::stop()
{
    m_workspace->stop();
}

bool ProjectView::appStoreShown() const
{
    return m_appStore != nullptr;
}

AppStoreView *ProjectView::appStoreView() const
{
    return m_appStore;
}

void ProjectView::setAppStoreShown(bool shown)
{
    // A non-null m_appStore means the sheet is open, so a repeated request does nothing.
    if (shown == appStoreShown()) {
        return;
    }
    if (!shown) {
        // The sheet deletes itself on close and its finished handler clears m_appStore.
        m_appStore->close();
        return;
    }
    auto *sheet = new AppStoreView(m_workspace, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_appStore = sheet;
    // Clearing the pointer here lets the next request build a fresh sheet.
    connect(sheet, &QDialog::finished, this, [this] { m_appStore = nullptr; });
    // open() shows it window-modal and returns at once.
    sheet->open();
}

QList<Bubble *> ProjectView::bubbles() const
{
    return m_messageList->bubbles();
}

Bubble *ProjectView::bubbleAt(qsizetype index) const
{
    return m_messageList->bubbleAt(index);
}

void ProjectView::showMessages(bool appended)
{
    // The count is taken first; comparing it with m_shownCount tells an edit from a new entry.
    const qsizetype count = m_project->messages().size();
    if (appended) {
        m_messageList->appended();
    } else {
        m_messageList->reset();
    }
    // a chat still being read is no empty one
    m_emptyState->setVisible(count == 0 && m_project->isChatLoaded());
    // Example: three entries, one edited, gives messagesChanged with 3 == 3, so no scroll. A
    // fourth entry gives 4 != 3, so the list scrolls to it.
    const bool countChanged = count != m_shownCount;
    m_shownCount = count;
    if (countChanged && m_built) {
        scrollToLast();
    }
}

void ProjectView::showBusy()
{
    // "Stopp" going away hands its focus to the input field, where the person goes on
    if (!m_workspace->busy() && window()->focusWidget() == m_stopButton) {
        m_input->setFocus(Qt::OtherFocusReason);
    }
    // the spinner turns also while the chat is read; there is nothing to stop then
    m_busyRow->setVisible(m_workspace->busy() || !m_project->isChatLoaded());
    // "Stopp" shows only during real work, not while the chat is loading.
    m_stopButton->setVisible(m_workspace->busy());
    const QString step = m_workspace->step();
    // With no step reported, a generic working text shows.
    m_busyText->setText(step.isEmpty() ? Kestrova::tr("Arbeite …") : step);
}

void ProjectView::showActions()
{
    const bool busy = m_workspace->busy();
    m_actionBar->setVisible(m_project->isBuilt());
    // Disabling the bar disables every button on it while the workspace works.
    m_actionBar->setEnabled(!busy);
    const std::optional<Phone::Info> phone = m_workspace->phone();
    // The button exists only for a connected phone, and its text names that phone.
    m_phoneButton->setVisible(phone.has_value());
    if (phone) {
        m_phoneButton->setText(Kestrova::tr("Auf „%1“ testen").arg(phone->name));
    }
}

void ProjectView::showSendEnabled()
{
    // The same blank test as send(), plus no sending while the workspace works.
    m_sendButton->setEnabled(!m_workspace->busy() && !input().trimmed().isEmpty());
}

void ProjectView::showSaveFailure()
{
    const std::optional<QString> &failure = m_project->saveFailure();
    // The line stays until the project reports no failure; the text is emptied when it hides.
    m_saveFailure->setVisible(failure.has_value());
    m_saveFailure->setText(failure ? Kestrova::tr("Der Verlauf konnte nicht gespeichert werden: %1").arg(*failure)
                                   : QString());
}

void ProjectView::showTitle()
{
    setWindowTitle(m_project->info().name);
}

void ProjectView::busyTurned(bool busy)
{
    // All three parts depend on the busy state, so all three are read again.
    showBusy();
    showActions();
    showSendEnabled();
    if (busy) {
        // When work starts, the spinner row is brought into view; when it ends, the view stays
        // where it is.
        m_messageList->scrollToFooter();
    }
}

void ProjectView::scrollToLast()
{
    m_messageList->scrollToLastEntry();
}

void ProjectView::applyColors()
{
    const QPalette palette = this->palette();
    // The input box takes the same secondary fill that Bubble derives for its palette.
    m_inputBox->setFill(Bubble::secondaryFill(palette));
    setColor(m_divider, QPalette::WindowText, palette.color(QPalette::Mid));
    // The Active Highlight colour is set for every state, so the flat button keeps its accent
    // colour.
    setColor(m_stopButton, QPalette::ButtonText, palette.color(QPalette::Active, QPalette::Highlight));
    // from this screen's palette: a label takes up a new palette only after the screen
    for (QWidget *secondary : {m_busyText, m_explanation}) {
        setColor(secondary, QPalette::WindowText, palette.color(QPalette::Active, QPalette::PlaceholderText));
    }
}

void ProjectView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Colours come from the palette at the time, so a palette change (for example a light/dark
    // switch) needs a new pass.
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void ProjectView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Example: width 1001 gives spare 141, so the left margin is 70 and the right 71; at width 860
    // or below both margins are 0.
    const int spare = qMax(0, width() - kMaxWidth);
    layout()->setContentsMargins(spare / 2, 0, spare - spare / 2, 0);
}

void ProjectView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A show the application makes (not a window restore) puts the keys into the field.
    if (!event->spontaneous()) {
        m_input->setFocus(Qt::OtherFocusReason);
    }
    // One watch per visible spell; hideEvent releases it, so showing again creates a new one.
    if (!m_phoneWatch) {
        m_phoneWatch = m_workspace->watchPhone();
    }
    // another window may have chosen a model meanwhile
    m_modelPicker->setCurrentIndex(m_modelPicker->findData(Workspace::model()));
    // The phone may have come or gone while the screen was hidden.
    showActions();
}

void ProjectView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // a minimised window keeps watching; a screen that goes away stops
    if (!event->spontaneous()) {
        m_phoneWatch.reset();
    }
}
