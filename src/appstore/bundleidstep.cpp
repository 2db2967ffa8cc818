#include "appstore/bundleidstep.h"

#include "appstore/appstoreview.h"
#include "appstore/bundleid.h"
#include "appstore/sheetparts.h"
#include "platform/l10n.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

BundleIDStep::BundleIDStep(AppStoreView *view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_explanation = SheetParts::note(QString(), Style::Text::callout, this);
    m_explanation->setObjectName(QStringLiteral("bundleIDExplanation"));
    column->addWidget(m_explanation);

    auto *fieldRow = new QHBoxLayout;
    m_field = SheetParts::field(Kestrova::tr("de.deinname.app"), this);
    m_field->setObjectName(QStringLiteral("appID"));
    m_field->setAccessibleName(Kestrova::tr("App-ID"));
    fieldRow->addWidget(m_field, 1);
    m_apply = SheetParts::button(Kestrova::tr("Übernehmen"), this);
    m_apply->setObjectName(QStringLiteral("applyBundleID"));
    fieldRow->addWidget(m_apply);
    column->addLayout(fieldRow);

    m_hint = SheetParts::label(Kestrova::tr("Nur Buchstaben, Ziffern, Bindestriche und mindestens zwei Punkte."),
                               Style::Text::caption, this);
    m_hint->setObjectName(QStringLiteral("bundleIDHint"));
    SheetParts::setTint(m_hint, Tint::orange);
    column->addWidget(m_hint);

    connect(m_field, &QLineEdit::textEdited, m_view, &AppStoreView::setAppID);
    connect(m_apply, &QPushButton::clicked, m_view, &AppStoreView::applyBundleID);
}

void BundleIDStep::sync()
{
    const ProjectInfo &info = m_view->project()->info();
    m_explanation->setText(Kestrova::tr("Jede App braucht eine eindeutige Kennung, meist deine Webadresse rückwärts, "
                                        "z. B. de.deinname.%1. Sie lässt sich nach dem ersten Hochladen nicht mehr "
                                        "ändern.")
                               .arg(info.target.toLower()));
    const QString appID = m_view->appID();
    if (m_field->text() != appID) {
        m_field->setText(appID);
    }
    const bool valid = AppStore::isValidBundleID(appID);
    const bool applicable = valid && appID != info.bundleID && !info.uploaded;
    // once applied, the keyboard stays with the identifier just taken, not the next step
    if (!applicable && window()->focusWidget() == m_apply) {
        m_field->setFocus(Qt::OtherFocusReason);
    }
    m_apply->setEnabled(applicable);
    m_hint->setVisible(!appID.isEmpty() && !valid);
}
