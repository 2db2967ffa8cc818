#include "appstore/appicon.h"

#include "platform/imagefile.h"
#include "platform/l10n.h"
#include "platform/projectpaths.h"
#include "platform/tempfiles.h"
#include "platform/textfiles.h"
#include "projects/project.h"
#include "runner/runner.h"
#include "runner/tools.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>
#include <QPainter>
#include <QUuid>

namespace AppStore {
namespace {

constexpr int s_side = 1024;
constexpr int s_floor = 256;

QString unreadableText()
{
    return Kestrova::tr("Dieses Bild kann ich nicht öffnen. Probier ein PNG oder JPG.");
}

QString tooSmallText()
{
    return Kestrova::tr("Das Bild ist zu klein. Es sollte mindestens 1024 × 1024 Pixel haben.");
}

// The 1024 × 1024 opaque sRGB picture of the square, drawn onto white; null when it cannot be made.
QImage flattened(QImage square)
{
    // colours tagged otherwise (a Display P3 photo) are matched, so they do not shift once tagged sRGB
    if (square.colorSpace().isValid() && square.colorSpace() != QColorSpace(QColorSpace::SRgb)) {
        square.convertTo(QImage::Format_ARGB32);
        square.convertToColorSpace(QColorSpace::SRgb);
    }
    QImage surface(s_side, s_side, QImage::Format_RGB32);
    if (surface.isNull()) {
        return {};
    }
    surface.setColorSpace(QColorSpace::SRgb);
    surface.fill(Qt::white);
    // scaled on its own first: an averaging downscale keeps fine detail from turning into moiré
    const QImage scaled = square.scaled(s_side, s_side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&surface);
    painter.drawImage(0, 0, scaled);
    painter.end();
    return surface;
}

QByteArray encodePNG(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return {};
    }
    return bytes;
}

// The centred square of a picture, its origin rounded down; null for a null picture.
QImage centredSquare(const QImage &picture)
{
    const int side = std::min(picture.width(), picture.height());
    if (picture.isNull() || side <= 0) {
        return {};
    }
    return picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
}

// Where a rectangle of the upright picture lies in the picture as stored: to show it, the stored
// one is mirrored, flipped, then turned a quarter clockwise, as its orientation says.
QRect storedRect(const QRect &shown, const QSize &stored, QImageIOHandler::Transformations turn)
{
    const auto toStored = [&](QPoint p) {
        if (turn.testFlag(QImageIOHandler::TransformationRotate90)) {
            p = QPoint(p.y(), stored.height() - 1 - p.x());
        }
        if (turn.testFlag(QImageIOHandler::TransformationMirror)) {
            p.setX(stored.width() - 1 - p.x());
        }
        if (turn.testFlag(QImageIOHandler::TransformationFlip)) {
            p.setY(stored.height() - 1 - p.y());
        }
        return p;
    };
    const QPoint a = toStored(shown.topLeft());
    const QPoint b = toStored(shown.bottomRight());
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

// The icon of a square cut from a picture whose shorter side was `side` pixels.
MadeIcon iconFrom(const QImage &square, int side)
{
    if (square.isNull()) {
        return tooSmallText();
    }
    // a picture that cannot be encoded is refused, never reported as taken
    QByteArray png = encodePNG(flattened(square));
    if (png.isEmpty()) {
        return unreadableText();
    }
    return IconImage{std::move(png), side};
}

} // namespace

MadeIcon makeIcon(const QString &imagePath)
{
    ImageFile file(imagePath);
    QImageReader &reader = file.reader();
    reader.setAutoTransform(true); // a photo shows upright, as the person sees it
    const QSize stored = reader.size();
    if (!stored.isValid()) {
        // a format that tells its size only by decoding: the whole picture it is
        const QImage whole = reader.read();
        if (whole.isNull()) {
            return unreadableText();
        }
        const int side = std::min(whole.width(), whole.height());
        if (side < s_floor) {
            return tooSmallText();
        }
        return iconFrom(centredSquare(whole), side);
    }
    const QImageIOHandler::Transformations turn = reader.transformation();
    const QSize shown = turn.testFlag(QImageIOHandler::TransformationRotate90) ? stored.transposed() : stored;
    const int side = std::min(shown.width(), shown.height());
    if (side < s_floor) {
        return tooSmallText();
    }
    // only the square is decoded, and no larger than the icon: a 48-megapixel photo stays small
    const int decoded = std::min(side, s_side);
    QImage square;
    if (reader.supportsOption(QImageIOHandler::ClipRect)) {
        const QRect cut((shown.width() - side) / 2, (shown.height() - side) / 2, side, side);
        reader.setClipRect(storedRect(cut, stored, turn));
        if (decoded < side) {
            reader.setScaledSize(QSize(decoded, decoded));
        }
        square = centredSquare(reader.read());
    } else {
        // without cutting while it decodes, the whole picture is reduced first where the format can
        if (decoded < side && reader.supportsOption(QImageIOHandler::ScaledSize)) {
            reader.setScaledSize(stored.scaled(decoded, decoded, Qt::KeepAspectRatioByExpanding));
        }
        square = centredSquare(reader.read());
    }
    if (square.isNull()) {
        return unreadableText();
    }
    return iconFrom(square, side);
}

std::optional<QString> writeIcon(const Project &project, const IconImage &image)
{
    // a project in the Trash gets nothing written, nor its folder made again
    if (project.isDetached()) {
        return std::nullopt;
    }
    const QString icon = iconURL(project);
    const QDir iconSet = QFileInfo(icon).dir();
    // atomic, so a failed write keeps the previous icon instead of a truncated one; never through
    // a linked folder out of the project
    if (const std::optional<QString> error = ProjectPaths::write(project.dir(), icon, image.png)) {
        return error;
    }
    [[maybe_unused]] const auto ignored =
        ProjectPaths::write(project.dir(), iconSet.filePath(QStringLiteral("Contents.json")),
                            QByteArrayLiteral("{\"images\":[{\"filename\":\"AppIcon.png\",\"idiom\":\"universal\","
                                              "\"platform\":\"ios\",\"size\":\"1024x1024\"}],"
                                              "\"info\":{\"author\":\"xcode\",\"version\":1}}"));
    if (image.side < s_side) {
        return Kestrova::tr("Übernommen. Das Bild ist kleiner als 1024 Pixel und wirkt im App Store vielleicht etwas "
                            "unscharf.");
    }
    return std::nullopt;
}

std::optional<QString> importIcon(const Project &project, const QString &imagePath)
{
    const MadeIcon made = makeIcon(imagePath);
    if (const QString *refusal = std::get_if<QString>(&made)) {
        return *refusal;
    }
    return writeIcon(project, std::get<IconImage>(made));
}

void flattenIconFile(const QString &iconPath)
{
    const QString jpg = TempFiles::path(QStringLiteral("icon"), QStringLiteral("jpg"));
    Runner::runSync(Tools::sips(),
                    {QStringLiteral("-s"), QStringLiteral("format"), QStringLiteral("jpeg"), QStringLiteral("-s"),
                     QStringLiteral("formatOptions"), QStringLiteral("100"), iconPath, QStringLiteral("--out"), jpg});
    Runner::runSync(Tools::sips(), {QStringLiteral("-s"), QStringLiteral("format"), QStringLiteral("png"), jpg,
                                    QStringLiteral("--out"), iconPath});
    QFile::remove(jpg);
}

void flattenIcon(const Project &project)
{
    // sips writes where it is told, so a linked asset folder gets nothing
    if (!ProjectPaths::checkFolders(project.dir(), iconURL(project))) {
        flattenIconFile(iconURL(project));
    }
}

QString iconPrompt(const Project &project, const QString &wishes)
{
    QString prompt =
        QStringLiteral("Design the App Store icon for this app. Write a standalone Swift script "
                       "`.kestrova/make_icon.swift` that draws a 1024\u00D71024 PNG with CoreGraphics/AppKit only and "
                       "writes it to the path given as first argument. Rules: full-bleed square, no transparency, no "
                       "rounded corners (iOS rounds them), no SF Symbols (not allowed in icons), no words; one simple, "
                       "bold motif that is recognisable at 60 px and fits the app's purpose and colours. Then run "
                       "`swift .kestrova/make_icon.swift ") +
        project.info().target +
        QStringLiteral("/Assets.xcassets/AppIcon.appiconset/AppIcon.png` and set \"filename\": \"AppIcon.png\" in that "
                       "folder's Contents.json (one universal 1024x1024 entry). Don't change anything else in the "
                       "app. ");
    if (!wishes.isEmpty()) {
        prompt += QStringLiteral("Wishes of the person: ") + wishes;
    }
    return prompt;
}

QCoro::Task<std::optional<QString>> designIcon(std::shared_ptr<Project> project, QString wishes, AskSilently ask)
{
    // the agent and sips write the icon where it is told: never through a link out of the project
    if (std::optional<QString> refused = ProjectPaths::checkFolders(project->dir(), iconURL(*project))) {
        co_return refused;
    }
    const QString request = iconPrompt(*project, wishes);
    const bool answered = co_await ask(request);
    // a project sent to the Trash meanwhile: its icon path may name another project's icon by now
    if (!answered || project->isDetached()) {
        co_return std::nullopt;
    }
    const QString icon = iconURL(*project);
    if (std::optional<QString> refused = ProjectPaths::checkFolders(project->dir(), icon)) {
        co_return refused;
    }
    // sips blocks; the GUI stays free while it converts. A named callable: GCC 12 destroys a
    // temporary argument of a call inside co_await twice.
    const auto flatten = [icon] { flattenIconFile(icon); };
    co_await Runner::onPool(flatten);
    if (!QFileInfo::exists(icon)) {
        co_return Kestrova::tr("Das Icon ist nicht entstanden. Versuch es bitte noch einmal.");
    }
    co_return std::nullopt;
}

} // namespace AppStore
