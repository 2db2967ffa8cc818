#include "appstore/screenshotsstep.h"

#include "appstore/appstoreview.h"
#include "appstore/screenshots.h"
#include "appstore/sheetparts.h"
#include "platform/imagefile.h"
#include "platform/l10n.h"
#include "platform/languagenames.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

ScreenshotsStep::ScreenshotsStep(AppStoreView *view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    column->addWidget(SheetParts::note(Kestrova::tr("Ich zeige die wichtigsten Bildschirme mit Beispielinhalten und "
                                                    "fotografiere sie auf dem größten iPhone, in jeder Sprache deiner "
                                                    "App."),
                                       Style::Text::callout, this));

    m_languages = new QVBoxLayout;
    m_languages->setSpacing(10);
    column->addLayout(m_languages);

    auto *buttons = new QHBoxLayout;
    m_make = SheetParts::button(QString(), this);
    m_make->setObjectName(QStringLiteral("makeScreenshots"));
    buttons->addWidget(m_make);
    m_reveal = SheetParts::button(Kestrova::tr("Im Finder zeigen"), this);
    m_reveal->setObjectName(QStringLiteral("showScreenshots"));
    buttons->addWidget(m_reveal);
    buttons->addStretch();
    column->addLayout(buttons);

    connect(m_make, &QPushButton::clicked, view, [view] { view->run([view] { return view->makeScreenshots(); }); });
    connect(m_reveal, &QPushButton::clicked, view, &AppStoreView::showScreenshotsInFinder);
}

void ScreenshotsStep::sync()
{
    const QMap<QString, QStringList> shots = AppStore::screenshots(*m_view->project());
    m_make->setText(shots.isEmpty() ? Kestrova::tr("Screenshots erstellen") : Kestrova::tr("Neu erstellen"));
    m_reveal->setVisible(!shots.isEmpty());

    // the strips are made again only when a file came, went or changed
    QStringList stamps;
    for (auto it = shots.cbegin(); it != shots.cend(); ++it) {
        stamps << it.key();
        for (const QString &file : it.value()) {
            stamps << SheetParts::fileStamp(file);
        }
    }
    const QString shown = stamps.join(QLatin1Char('\n'));
    if (shown == m_shown) {
        return;
    }
    m_shown = shown;
    while (QLayoutItem *item = m_languages->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (auto it = shots.cbegin(); it != shots.cend(); ++it) {
        m_languages->addWidget(languageRow(it.key(), it.value()));
    }
}

QWidget *ScreenshotsStep::languageRow(const QString &language, const QStringList &files)
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("screenshots-") + language);
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *name = SheetParts::label(LanguageNames::name(language), Style::Text::caption, row);
    name->setObjectName(QStringLiteral("language"));
    QFont bold = name->font();
    bold.setWeight(QFont::Bold);
    name->setFont(bold);
    column->addWidget(name);

    auto *scroll = new QScrollArea(row);
    scroll->setAccessibleName(Kestrova::tr("Screenshots auf %1").arg(name->text()));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(false);
    scroll->viewport()->setAutoFillBackground(false);
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    scroll->setFixedHeight(thumbnailHeight + bar + 2);

    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("strip"));
    strip->setAutoFillBackground(false);
    auto *line = new QHBoxLayout(strip);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    const qreal ratio = devicePixelRatioF();
    for (const QString &file : files) {
        const QPixmap picture = thumbnail(file, ratio);
        if (picture.isNull()) {
            continue;
        }
        auto *image = new QLabel(strip);
        image->setObjectName(QStringLiteral("thumbnail"));
        image->setProperty("file", file);
        image->setPixmap(picture);
        image->setFixedSize(picture.deviceIndependentSize().toSize());
        line->addWidget(image, 0, Qt::AlignVCenter);
    }
    strip->adjustSize();
    scroll->setWidget(strip);
    column->addWidget(scroll);
    return row;
}

QPixmap ScreenshotsStep::thumbnail(const QString &path, qreal ratio)
{
    ImageFile file(path);
    QImageReader &reader = file.reader();
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        return {};
    }
    // fit to the height, never cropped; decoded at that size, so a large PNG costs little
    const int width = qMax(1, qRound(qreal(size.width()) * thumbnailHeight / size.height()));
    const QSize pixels = QSize(width, thumbnailHeight) * ratio;
    reader.setScaledSize(pixels);
    const QImage image = reader.read();
    if (image.isNull()) {
        return {};
    }
    QPixmap rounded(pixels);
    rounded.fill(Qt::transparent);
    {
        QPainter painter(&rounded);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)), 8 * ratio, 8 * ratio);
        painter.setClipPath(clip);
        painter.drawImage(QPointF(0, 0), image);
    }
    rounded.setDevicePixelRatio(ratio);
    return rounded;
}
