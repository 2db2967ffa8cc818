#include "setup/setupview.h"

#include "platform/desktop.h"
#include "platform/l10n.h"
#include "setup/languagepicker.h"
#include "setup/setupmodel.h"
#include "setup/terminalcontroller.h"
#include "widgets/card.h"
#include "widgets/spinner.h"
#include "widgets/style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <QCoroTask>

#include <functional>

namespace {

constexpr int kIconSize = 18;

// A hairline between two rows.
class Divider : public QWidget
{
public:
    explicit Divider(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QColor color = palette().color(QPalette::Mid);
        color.setAlphaF(0.45);
        QPainter(this).fillRect(rect(), color);
    }
};

QLabel *plainLabel(QWidget *parent, const QString &objectName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// One cell of the card: state icon, title and detail, the repair button, and the divider below.
class SetupView::CheckRow : public QWidget
{
public:
    CheckRow(std::function<void(const SetupCheck::Fix &)> perform, QWidget *parent)
        : QWidget(parent)
        , m_perform(std::move(perform))
    {
        auto *cell = new QVBoxLayout(this);
        cell->setContentsMargins(0, 0, 0, 0);
        cell->setSpacing(0);

        auto *row = new QHBoxLayout;
        row->setContentsMargins(14, 14, 14, 14);
        row->setSpacing(14);
        cell->addLayout(row);

        auto *iconColumn = new QWidget(this);
        iconColumn->setFixedWidth(22);
        auto *iconLayout = new QVBoxLayout(iconColumn);
        iconLayout->setContentsMargins(0, 1, 0, 0);
        m_spinner = new Spinner(kIconSize - 2, iconColumn);
        m_icon = plainLabel(iconColumn, QStringLiteral("state"));
        m_icon->setFixedSize(kIconSize, kIconSize);
        iconLayout->addWidget(m_spinner, 0, Qt::AlignHCenter | Qt::AlignTop);
        iconLayout->addWidget(m_icon, 0, Qt::AlignHCenter | Qt::AlignTop);
        iconLayout->addStretch();
        row->addWidget(iconColumn);

        auto *text = new QVBoxLayout;
        text->setSpacing(3);
        m_title = plainLabel(this, QStringLiteral("title"));
        Style::setFont(m_title, Style::Text::headline);
        m_detail = plainLabel(this, QStringLiteral("detail"));
        Style::setFont(m_detail, Style::Text::callout);
        Style::setSecondary(m_detail);
        m_detail->setWordWrap(true);
        // to be copied into a search or a message, also without a mouse
        m_detail->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_detail->setFocusPolicy(Qt::StrongFocus);
        text->addWidget(m_title);
        text->addWidget(m_detail);
        text->addStretch();
        row->addLayout(text, 1);

        row->addSpacing(12 - row->spacing());
        m_fix = new QPushButton(this);
        m_fix->setObjectName(QStringLiteral("fix"));
        Style::makeProminent(m_fix);
        row->addWidget(m_fix, 0, Qt::AlignTop);
        connect(m_fix, &QPushButton::clicked, this, [this] {
            if (m_check.fix) {
                m_perform(*m_check.fix);
            }
        });

        auto *dividerRow = new QHBoxLayout;
        dividerRow->setContentsMargins(44, 0, 0, 0);
        m_divider = new Divider(this);
        m_divider->setObjectName(QStringLiteral("divider"));
        dividerRow->addWidget(m_divider);
        cell->addLayout(dividerRow);
    }

    void setCheck(const SetupCheck &check, bool last)
    {
        m_check = check;
        setObjectName(check.id);
        const std::optional<Symbol> symbol = stateSymbol(check.state);
        m_spinner->setVisible(!symbol);
        m_icon->setVisible(bool(symbol));
        m_icon->setProperty("symbol", symbol ? symbol->name : QString());
        if (symbol) {
            showSymbol(m_icon, *symbol, QSize(kIconSize, kIconSize));
        }
        m_title->setText(check.title);
        m_detail->setText(check.detail);
        m_detail->setVisible(!check.detail.isEmpty());
        m_fix->setText(check.fixLabel);
        m_fix->setVisible(check.state == SetupCheck::State::problem && check.fix.has_value());
        m_divider->setVisible(!last);
    }

    const SetupCheck &check() const { return m_check; }

private:
    std::function<void(const SetupCheck::Fix &)> m_perform;
    SetupCheck m_check;
    Spinner *m_spinner = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_detail = nullptr;
    QPushButton *m_fix = nullptr;
    QWidget *m_divider = nullptr;
};

SetupView::SetupView(SetupModel *setup, TerminalController *terminal, QWidget *parent)
    : QScrollArea(parent)
    , m_setup(setup)
    , m_terminal(terminal)
{
    setAccessibleName(Kestrova::tr("Einrichten"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *content = new QWidget;
    content->setBackgroundRole(QPalette::Window);
    content->setAutoFillBackground(true);
    auto *centring = new QHBoxLayout(content);
    centring->setContentsMargins(0, 0, 0, 0);

    auto *column = new QWidget(content);
    column->setMaximumWidth(720 + 2 * 32);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(32, 32, 32, 32);
    stack->setSpacing(20);
    centring->addStretch(1);
    centring->addWidget(column, 1000);
    centring->addStretch(1);

    // header
    auto *header = new QVBoxLayout;
    header->setSpacing(6);
    auto *titleRow = new QHBoxLayout;
    auto *title = new QLabel(Kestrova::tr("Einrichten"), column);
    QFont titleFont = Style::font(Style::Text::largeTitle);
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    titleRow->addWidget(title, 0, Qt::AlignVCenter);
    titleRow->addStretch();
    titleRow->addWidget(new LanguagePicker(column), 0, Qt::AlignVCenter);
    header->addLayout(titleRow);
    m_subtitle = new QLabel(column);
    m_subtitle->setWordWrap(true);
    Style::setSecondary(m_subtitle);
    header->addWidget(m_subtitle);
    stack->addLayout(header);

    // the check card
    auto *card = new Card(14, true, column);
    m_card = new QVBoxLayout(card);
    m_card->setContentsMargins(0, 0, 0, 0);
    m_card->setSpacing(0);
    stack->addWidget(card);

    // recheck row
    auto *recheckRow = new QHBoxLayout;
    recheckRow->setSpacing(8);
    m_recheck = new QPushButton(symbolIcon(QStringLiteral("arrow.clockwise")), Kestrova::tr("Erneut prüfen"), column);
    connect(m_recheck, &QPushButton::clicked, this, &SetupView::recheck);
    m_runningSpinner = new Spinner(14, column);
    recheckRow->addWidget(m_recheck);
    recheckRow->addWidget(m_runningSpinner);
    recheckRow->addStretch();
    stack->addLayout(recheckRow);

    auto *footnote = new QLabel(Kestrova::tr("Deine App wird von Claude Code gebaut und über dein eigenes Claude-Abo "
                                             "abgerechnet. Kestrova berechnet dafür nichts extra und sieht deine "
                                             "Zugangsdaten nie."),
                                column);
    footnote->setWordWrap(true);
    Style::setFont(footnote, Style::Text::callout);
    Style::setSecondary(footnote);
    stack->addWidget(footnote);
    stack->addStretch();

    setWidget(content);

    connect(setup, &SetupModel::checksChanged, this, &SetupView::showChecks);
    connect(setup, &SetupModel::runningChanged, this, &SetupView::showRunning);
    showChecks();
    showRunning(setup->running());
}

std::optional<Symbol> SetupView::stateSymbol(SetupCheck::State state)
{
    switch (state) {
    case SetupCheck::State::checking:
        return std::nullopt;
    case SetupCheck::State::ok:
        return Symbol{QStringLiteral("checkmark.circle.fill"), Tint::green};
    case SetupCheck::State::problem:
        return Symbol{QStringLiteral("exclamationmark.circle.fill"), Tint::orange};
    case SetupCheck::State::optional:
        return Symbol{QStringLiteral("circle.dashed"), Tint::secondary};
    }
    return std::nullopt;
}

QList<QWidget *> SetupView::rows() const
{
    return QList<QWidget *>(m_rows.cbegin(), m_rows.cend());
}

void SetupView::showChecks()
{
    if (!m_setup) {
        return;
    }
    const QList<SetupCheck> &checks = m_setup->checks();
    m_subtitle->setText(m_setup->allReady() ? Kestrova::tr("Alles bereit. Leg links eine neue App an.")
                                            : Kestrova::tr("Damit Kestrova Apps bauen kann, braucht dein Mac ein paar "
                                                           "Dinge. Ich prüfe sie und repariere, was geht."));

    // rows are kept while the same checks stand in the same order, so a focused button stays
    bool sameRows = m_rows.size() == checks.size();
    for (qsizetype i = 0; sameRows && i < checks.size(); ++i) {
        sameRows = m_rows[i]->check().id == checks[i].id;
    }
    if (!sameRows) {
        qDeleteAll(m_rows);
        m_rows.clear();
        for (qsizetype i = 0; i < checks.size(); ++i) {
            auto *row = new CheckRow([this](const SetupCheck::Fix &fix) { perform(fix); }, m_card->parentWidget());
            m_card->addWidget(row);
            m_rows << row;
        }
    }
    const QString lastID = checks.isEmpty() ? QString() : checks.last().id;
    for (qsizetype i = 0; i < checks.size(); ++i) {
        m_rows[i]->setCheck(checks[i], checks[i].id == lastID);
    }
    m_card->parentWidget()->setVisible(!checks.isEmpty());
}

void SetupView::showRunning(bool running)
{
    m_recheck->setEnabled(!running);
    m_runningSpinner->setVisible(running);
}

void SetupView::recheck()
{
    if (m_setup) {
        QCoro::connect(m_setup->refresh(), this, [] {});
    }
}

void SetupView::perform(const SetupCheck::Fix &fix)
{
    if (const auto *open = std::get_if<SetupCheck::Open>(&fix)) {
        Desktop::openUrl(open->url);
    } else if (const auto *terminal = std::get_if<SetupCheck::Terminal>(&fix)) {
        if (m_terminal) {
            m_terminal->setShownIn(window()); // the command shows where the person asked for it
            m_terminal->run(terminal->command, terminal->run);
        }
    }
}
