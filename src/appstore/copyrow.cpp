#include "appstore/copyrow.h"

#include "appstore/appstoreview.h"
#include "appstore/sheetparts.h"
#include "platform/l10n.h"
#include "widgets/readonlyfieldaccessible.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

CopyRow::CopyRow(const QString &label, const QString &value, QWidget *parent)
    : QWidget(parent)
{
    ReadOnlyFieldAccessible::install();
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);

    m_label = new QLabel(label, this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFixedWidth(90);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Style::setSecondary(m_label);
    line->addWidget(m_label);

    // a frameless read-only line: one line, selectable by mouse and keyboard, as plain as a label
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("value"));
    m_value->setReadOnly(true);
    // the text comes after read-only, so a screen reader meets the field read-only from the start
    m_value->setText(value);
    m_value->setFrame(false);
    m_value->setAccessibleName(label);
    m_value->setTextMargins(0, 0, 0, 0);
    m_value->setCursorPosition(0);
    QPalette palette = m_value->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    m_value->setPalette(palette);
    line->addWidget(m_value, 1);

    m_copy = SheetParts::borderlessButton(QString(), QStringLiteral("doc.on.doc"), this);
    m_copy->setObjectName(QStringLiteral("copy"));
    m_copy->setToolTip(Kestrova::tr("Kopieren"));
    // three of these stand one below the other: each says what it copies
    m_copy->setAccessibleName(Kestrova::tr("%1 kopieren").arg(label));
    line->addWidget(m_copy);

    connect(m_copy, &QToolButton::clicked, this, [this] { AppStoreView::copy(m_value->text()); });
}

QString CopyRow::label() const
{
    return m_label->text();
}

QString CopyRow::value() const
{
    return m_value->text();
}

void CopyRow::setValue(const QString &value)
{
    if (m_value->text() == value) {
        return;
    }
    m_value->setText(value);
    m_value->setCursorPosition(0);
}
