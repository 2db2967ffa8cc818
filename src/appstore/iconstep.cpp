#include "appstore/iconstep.h"

#include "appstore/appstore.h"
#include "appstore/appstoreview.h"
#include "appstore/iconwell.h"
#include "appstore/sheetparts.h"
#include "platform/l10n.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

IconStep::IconStep(AppStoreView *view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
{
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(16);

    m_well = new IconWell([view](const QList<QUrl> &urls) { return view->dropIcon(urls); }, this);
    m_well->setObjectName(QStringLiteral("iconWell"));
    m_well->setAccessibleName(Kestrova::tr("App-Icon"));
    line->addWidget(m_well, 0, Qt::AlignTop);

    auto *controls = new QVBoxLayout;
    controls->setSpacing(10);
    line->addLayout(controls, 1);

    auto *chooseRow = new QHBoxLayout;
    auto *choose = SheetParts::button(Kestrova::tr("Eigenes Bild wählen …"), this);
    choose->setObjectName(QStringLiteral("chooseIcon"));
    chooseRow->addWidget(choose);
    auto *dragHint = SheetParts::note(Kestrova::tr("oder hierher ziehen"), Style::Text::caption, this);
    dragHint->setWordWrap(false);
    chooseRow->addWidget(dragHint);
    chooseRow->addStretch();
    controls->addLayout(chooseRow);

    // the wishes field on a line of its own, wide enough for its whole placeholder; the button below
    auto *designRow = new QVBoxLayout;
    m_wish = SheetParts::field(Kestrova::tr("Wünsche, z. B. „wärmer, mit einem Schlüssel“ (optional)"), this);
    m_wish->setObjectName(QStringLiteral("iconWish"));
    m_wish->setAccessibleName(Kestrova::tr("Wünsche für das App-Icon"));
    const int frame = m_wish->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_wish);
    m_wish->setMinimumWidth(m_wish->fontMetrics().horizontalAdvance(m_wish->placeholderText()) + 2 * frame + 8);
    designRow->addWidget(m_wish);
    m_design = SheetParts::button(QString(), this);
    m_design->setObjectName(QStringLiteral("designIcon"));
    designRow->addWidget(m_design, 0, Qt::AlignLeft);
    controls->addLayout(designRow);

    controls->addWidget(SheetParts::note(Kestrova::tr("Ein eigenes Bild wird quadratisch zugeschnitten. Am besten "
                                                      "wirkt ein einfaches Motiv ohne Text, die Ecken rundet das "
                                                      "iPhone selbst ab."),
                                         Style::Text::caption, this));
    controls->addStretch();

    connect(choose, &QPushButton::clicked, view, &AppStoreView::chooseIcon);
    connect(m_wish, &QLineEdit::textEdited, view, &AppStoreView::setIconWish);
    connect(m_design, &QPushButton::clicked, view, [view] { view->run([view] { return view->designIcon(); }); });
}

void IconStep::sync()
{
    const QString icon = AppStore::iconURL(*m_view->project());
    m_well->setIconFile(icon);
    m_design->setText(QFileInfo::exists(icon) ? Kestrova::tr("Neu gestalten lassen")
                                              : Kestrova::tr("Gestalten lassen"));
    if (m_wish->text() != m_view->iconWish()) {
        m_wish->setText(m_view->iconWish());
    }
}
