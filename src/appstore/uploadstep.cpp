#include "appstore/uploadstep.h"

#include "appstore/appstore.h"
#include "appstore/appstoreview.h"
#include "appstore/copyrow.h"
#include "appstore/sheetparts.h"
#include "appstore/storetexts.h"
#include "platform/l10n.h"
#include "widgets/card.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// The locale's long date without the weekday and with the month abbreviated: "d. MMM yyyy".
QString abbreviatedDateFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("d{4}[^dMy]*"));
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format.trimmed();
}

} // namespace

UploadStep::UploadStep(AppStoreView *view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    column->addWidget(SheetParts::note(Kestrova::tr("Beim ersten Mal legst du die App einmal in App Store Connect an "
                                                    "(„Neue App“). Diese Angaben brauchst du dort:"),
                                       Style::Text::callout, this));

    auto *panel = new Card(10, false, this);
    panel->setObjectName(QStringLiteral("connectInfo"));
    auto *rows = new QVBoxLayout(panel);
    rows->setContentsMargins(10, 10, 10, 10);
    rows->setSpacing(6);
    m_name = new CopyRow(Kestrova::tr("Name"), QString(), panel);
    m_bundleID = new CopyRow(Kestrova::tr("Bundle-ID"), QString(), panel);
    m_sku = new CopyRow(Kestrova::tr("SKU"), QString(), panel);
    for (CopyRow *row : {m_name, m_bundleID, m_sku}) {
        Style::setFont(row, Style::Text::callout);
        rows->addWidget(row);
    }
    column->addWidget(panel);

    auto *buttons = new QHBoxLayout;
    auto *open = SheetParts::button(Kestrova::tr("App Store Connect öffnen"), this);
    open->setObjectName(QStringLiteral("openConnect"));
    buttons->addWidget(open);
    m_upload = SheetParts::button(QString(), this);
    m_upload->setObjectName(QStringLiteral("upload"));
    Style::makeProminent(m_upload);
    buttons->addWidget(m_upload);
    buttons->addStretch();
    column->addLayout(buttons);

    m_lastUpload = SheetParts::note(QString(), Style::Text::caption, this);
    m_lastUpload->setObjectName(QStringLiteral("lastUpload"));
    column->addWidget(m_lastUpload);

    connect(open, &QPushButton::clicked, view, &AppStoreView::openAppStoreConnect);
    connect(m_upload, &QPushButton::clicked, view, [view] { view->run([view] { return view->upload(); }); });
}

void UploadStep::sync()
{
    const Project &project = *m_view->project();
    const ProjectInfo &info = project.info();
    const QStringList languages = AppStore::languages(project);
    const QString storeName =
        languages.isEmpty() ? QString() : AppStore::text(project, languages.first(), QStringLiteral("name"));
    m_name->setValue(storeName.isEmpty() ? info.name : storeName);
    m_bundleID->setValue(info.bundleID);
    m_sku->setValue(info.target.toLower());

    m_upload->setText(info.uploaded ? Kestrova::tr("Neue Version hochladen") : Kestrova::tr("Hochladen"));
    m_upload->setEnabled(!info.bundleID.startsWith(QLatin1String("com.example.")) &&
                         QFileInfo::exists(AppStore::iconURL(project)));
    m_lastUpload->setVisible(info.uploaded.has_value());
    if (info.uploaded) {
        m_lastUpload->setText(Kestrova::tr("Zuletzt hochgeladen: %1").arg(uploadTime(*info.uploaded)));
    }
}

QString UploadStep::uploadTime(const QDateTime &time)
{
    const QLocale locale;
    const QDateTime local = time.toLocalTime();
    // the languages of East Asia join the two with a space, the others with a comma
    const bool spaced = locale.language() == QLocale::Japanese || locale.language() == QLocale::Chinese ||
                        locale.language() == QLocale::Korean;
    return (spaced ? QStringLiteral("%1 %2") : QStringLiteral("%1, %2"))
        .arg(locale.toString(local.date(), abbreviatedDateFormat(locale)),
             locale.toString(local.time(), QLocale::ShortFormat));
}
