#include "appstoretest.h"
#include "printers.h"

#include "appstore/appicon.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>

#include <functional>

namespace {

const QByteArray s_contents = QByteArrayLiteral(
    "{\"images\":[{\"filename\":\"AppIcon.png\",\"idiom\":\"universal\",\"platform\":\"ios\",\"size\":\"1024x1024\"}],"
    "\"info\":{\"author\":\"xcode\",\"version\":1}}");

const QString s_unreadable = QStringLiteral("Dieses Bild kann ich nicht öffnen. Probier ein PNG oder JPG.");
const QString s_tooSmall = QStringLiteral("Das Bild ist zu klein. Es sollte mindestens 1024 × 1024 Pixel haben.");
const QString s_small =
    QStringLiteral("Übernommen. Das Bild ist kleiner als 1024 Pixel und wirkt im App Store vielleicht etwas unscharf.");

// What the PNG header says about an image file.
struct PNGHeader
{
    quint32 width = 0;
    quint32 height = 0;
    int bitDepth = 0;
    int colourType = -1; // 2: three colour components; 6: with alpha

    bool operator==(const PNGHeader &) const = default;
};

std::ostream &operator<<(std::ostream &os, const PNGHeader &h)
{
    return os << h.width << "x" << h.height << " depth " << h.bitDepth << " type " << h.colourType;
}

PNGHeader pngHeader(const QByteArray &bytes)
{
    if (!bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.size() < 26 || bytes.mid(12, 4) != "IHDR") {
        return {};
    }
    const auto u32 = [&](int at) {
        return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 |
               quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
    };
    return {u32(16), u32(20), quint8(bytes[24]), quint8(bytes[25])};
}

const PNGHeader s_opaqueIcon{1024, 1024, 8, 2};

// True when the colours differ by at most `tolerance` in every component.
bool near(QRgb actual, QColor expected, int tolerance = 6)
{
    return std::abs(qRed(actual) - expected.red()) <= tolerance &&
           std::abs(qGreen(actual) - expected.green()) <= tolerance &&
           std::abs(qBlue(actual) - expected.blue()) <= tolerance;
}

class AppIconTest : public AppStoreTest
{
protected:
    QString icon() const { return AppStore::iconURL(*project); }
    QString contentsJSON() const { return QFileInfo(icon()).path() + QStringLiteral("/Contents.json"); }

    // Saves an image drawn by `paint` as PNG in the temporary folder.
    static QString image(const QString &name, int width, int height, const std::function<void(QPainter &)> &paint = {})
    {
        QImage picture(width, height, QImage::Format_ARGB32);
        picture.fill(QColor(0x34, 0x78, 0xf6));
        if (paint) {
            QPainter painter(&picture);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            paint(painter);
        }
        const QString path = TestWorld::temp() + QLatin1Char('/') + name;
        EXPECT_TRUE(picture.save(path, "PNG"));
        return path;
    }

    // An icon as the agent's script might leave it: with an alpha channel and a see-through corner.
    void drawAgentIcon() const
    {
        QImage picture(1024, 1024, QImage::Format_ARGB32);
        picture.fill(QColor(0x20, 0xa0, 0x40));
        QPainter(&picture).fillRect(0, 0, 100, 100, Qt::transparent);
        QDir().mkpath(QFileInfo(icon()).path());
        ASSERT_TRUE(picture.save(icon(), "PNG"));
        ASSERT_EQ(pngHeader(readFile(icon())).colourType, 6);
    }

    // Imports the JPEG with each orientation and compares the icon with the whole photo as it is
    // shown upright, cut and scaled.
    void checkOrientations(const QByteArray &jpeg, const std::optional<QString> &text);

    QStringList leftoverJPEGs() const
    {
        return QDir(TestWorld::temp()).entryList({QStringLiteral("kestrova-icon-*")}, QDir::Files);
    }
};

TEST_F(AppIconTest, importOutcomes)
{
    struct Case
    {
        const char *name;
        QString path;
        std::optional<QString> text;
        bool written;
    };
    const Case cases[] = {
        {"1024 square", image(QStringLiteral("a.png"), 1024, 1024), std::nullopt, true},
        {"1600 x 1200", image(QStringLiteral("b.png"), 1600, 1200), std::nullopt, true},
        {"256 square, the floor", image(QStringLiteral("c.png"), 256, 256), s_small, true},
        {"1023 x 4000", image(QStringLiteral("d.png"), 1023, 4000), s_small, true},
        {"255 x 400", image(QStringLiteral("e.png"), 255, 400), s_tooSmall, false},
        {"300 x 200", image(QStringLiteral("f.png"), 300, 200), s_tooSmall, false},
        {"a text file", writeFile(TestWorld::temp() + QStringLiteral("/notes.png"), "just some words\n"), s_unreadable,
         false},
        {"no file", TestWorld::temp() + QStringLiteral("/missing.png"), s_unreadable, false},
    };
    const QByteArray agentContents = QByteArrayLiteral("{\"images\":[{\"filename\":\"agent.png\"}]}");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(icon(), "previous icon");
        writeFile(contentsJSON(), agentContents);

        EXPECT_EQ(AppStore::importIcon(*project, c.path), c.text);

        if (c.written) {
            EXPECT_EQ(pngHeader(readFile(icon())), s_opaqueIcon);
            EXPECT_EQ(readFile(contentsJSON()), s_contents);
        } else {
            EXPECT_EQ(readFile(icon()), QByteArray("previous icon"));
            EXPECT_EQ(readFile(contentsJSON()), agentContents);
        }
    }
}

TEST_F(AppIconTest, importCreatesTheIconSetAndCutsTheCentredSquare)
{
    // 1600 x 1200: the square starts at x = 200 and is 1200 wide; stripes mark both of its edges
    const QString path = image(QStringLiteral("landscape.png"), 1600, 1200, [](QPainter &p) {
        p.fillRect(0, 0, 200, 1200, Qt::red);
        p.fillRect(200, 0, 12, 1200, Qt::yellow);
        p.fillRect(1388, 0, 12, 1200, Qt::magenta);
        p.fillRect(1400, 0, 200, 1200, Qt::red);
    });
    ASSERT_FALSE(QFileInfo::exists(QFileInfo(icon()).path()));

    EXPECT_EQ(AppStore::importIcon(*project, path), std::nullopt);

    const QImage result(icon());
    ASSERT_EQ(result.size(), QSize(1024, 1024));
    EXPECT_FALSE(result.hasAlphaChannel());
    EXPECT_TRUE(near(result.pixel(2, 512), Qt::yellow)) << std::hex << result.pixel(2, 512);
    EXPECT_TRUE(near(result.pixel(1021, 512), Qt::magenta)) << std::hex << result.pixel(1021, 512);
    EXPECT_TRUE(near(result.pixel(512, 512), QColor(0x34, 0x78, 0xf6)));
    EXPECT_EQ(readFile(contentsJSON()), s_contents);
}

TEST_F(AppIconTest, transparencyBecomesWhite)
{
    const QString path = image(QStringLiteral("transparent.png"), 1024, 1024, [](QPainter &p) {
        p.fillRect(0, 0, 1024, 1024, Qt::transparent);
        p.fillRect(256, 256, 512, 512, Qt::red);
        p.fillRect(0, 900, 1024, 124, QColor(255, 0, 0, 128));
    });

    EXPECT_EQ(AppStore::importIcon(*project, path), std::nullopt);

    const QByteArray bytes = readFile(icon());
    EXPECT_EQ(pngHeader(bytes), s_opaqueIcon);
    const QImage result = QImage::fromData(bytes);
    EXPECT_TRUE(near(result.pixel(10, 10), Qt::white));
    EXPECT_TRUE(near(result.pixel(512, 512), Qt::red));
    EXPECT_TRUE(near(result.pixel(512, 1000), QColor(255, 127, 127), 3)) << std::hex << result.pixel(512, 1000);
}

TEST_F(AppIconTest, coloursOfAnotherColourSpaceAreMatchedToSRGB)
{
    QImage photo(1024, 1024, QImage::Format_RGB32);
    photo.fill(QColor(40, 160, 60));
    photo.setColorSpace(QColorSpace::DisplayP3);
    const QString path = TestWorld::temp() + QStringLiteral("/p3.png");
    ASSERT_TRUE(photo.save(path, "PNG"));

    EXPECT_EQ(AppStore::importIcon(*project, path), std::nullopt);

    const QImage result(icon());
    EXPECT_EQ(result.colorSpace(), QColorSpace(QColorSpace::SRgb));
    EXPECT_FALSE(near(result.pixel(512, 512), QColor(40, 160, 60), 4)) << "the same numbers would look duller";
    QImage matched = photo.convertedToColorSpace(QColorSpace::SRgb);
    EXPECT_TRUE(near(result.pixel(512, 512), matched.pixel(0, 0), 2));
}

// The JPEG with an Exif block giving its orientation: 1 upright, 3 turned half way, 6 a quarter
// clockwise, 8 a quarter counter-clockwise, as a phone's camera writes it.
QByteArray withOrientation(const QByteArray &jpeg, int orientation)
{
    const auto bytes = [](std::initializer_list<int> values) {
        QByteArray result;
        for (const int value : values) {
            result += char(value);
        }
        return result;
    };
    const QByteArray tiff = bytes({'M',  'M',  0, 42, 0, 0, 0, 8,                       // big-endian, IFD at 8
                                   0,    1,                                             // one entry:
                                   0x01, 0x12, 0, 3,  0, 0, 0, 1, 0, orientation, 0, 0, // orientation
                                   0,    0,    0, 0});                                  // no next IFD
    const QByteArray exif = QByteArrayLiteral("Exif") + bytes({0, 0}) + tiff;
    const int length = int(exif.size()) + 2;
    return jpeg.left(2) + bytes({0xFF, 0xE1, length >> 8, length & 0xFF}) + exif + jpeg.mid(2);
}

void AppIconTest::checkOrientations(const QByteArray &jpeg, const std::optional<QString> &text)
{
    struct Case
    {
        int orientation;
        QPoint topLeftCell; // where the stored red cell shows in the icon
    };
    const Case cases[] = {{1, {100, 200}}, {3, {924, 824}}, {6, {824, 100}}, {8, {200, 924}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.orientation);
        const QString path =
            writeFile(TestWorld::temp() + QStringLiteral("/photo.jpg"), withOrientation(jpeg, c.orientation));

        EXPECT_EQ(AppStore::importIcon(*project, path), text);

        const QImage result(icon());
        ASSERT_EQ(result.size(), QSize(1024, 1024));
        EXPECT_TRUE(near(result.pixel(c.topLeftCell), Qt::red, 24)) << std::hex << result.pixel(c.topLeftCell);
        // everywhere away from the cells' edges, as the whole photo shown upright and cut
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage shown = reader.read();
        const int side = std::min(shown.width(), shown.height());
        const QImage expected = shown.copy((shown.width() - side) / 2, (shown.height() - side) / 2, side, side)
                                    .scaled(1024, 1024, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        int compared = 0;
        for (int y = 16; y < 1024; y += 32) {
            for (int x = 16; x < 1024; x += 32) {
                const QRgb centre = expected.pixel(x, y);
                const bool inside = near(expected.pixel(x - 16, y - 16), QColor(centre), 8) &&
                                    near(expected.pixel(x + 15, y + 15), QColor(centre), 8) &&
                                    near(expected.pixel(x - 16, y + 15), QColor(centre), 8) &&
                                    near(expected.pixel(x + 15, y - 16), QColor(centre), 8);
                if (inside) {
                    ++compared;
                    EXPECT_TRUE(near(result.pixel(x, y), QColor(centre), 24)) << x << "," << y;
                }
            }
        }
        EXPECT_GT(compared, 600);
        if (text) {
            // decoded at full size, the cut is the reference's own, to the pixel
            int worst = 0;
            for (int y = 0; y < 1024; ++y) {
                for (int x = 0; x < 1024; ++x) {
                    const QRgb a = result.pixel(x, y);
                    const QRgb b = expected.pixel(x, y);
                    worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b))});
                }
            }
            EXPECT_LE(worst, 2);
        }
    }
}

TEST_F(AppIconTest, photosOfEveryOrientationShowUpright)
{
    // six cells of their own colour; the sides differ by an odd number, so the square's origin is
    // rounded (down as shown, up as stored when turned half way); the larger photo is reduced too
    const QColor cells[2][3] = {{Qt::red, Qt::green, Qt::blue}, {Qt::yellow, Qt::cyan, Qt::magenta}};
    for (const int cell : {300, 600}) {
        SCOPED_TRACE(cell);
        QImage stored(3 * cell + 2, 2 * cell + 1, QImage::Format_RGB32);
        QPainter painter(&stored);
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column) {
                painter.fillRect(column * cell, row * cell, column == 2 ? cell + 2 : cell, row == 1 ? cell + 1 : cell,
                                 cells[row][column]);
            }
        }
        painter.end();
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && stored.save(&buffer, "JPEG", 100));
        checkOrientations(jpeg, cell < 512 ? std::optional(s_small) : std::nullopt);
    }
}

TEST_F(AppIconTest, aPhotoOfFortyEightMegapixelsIsTaken)
{
    // one colour each, so they compress to almost nothing; decoded whole they would pass the
    // image reader's allocation limit
    const QColor colour(200, 60, 40);
    QImage photo(8064, 6048, QImage::Format_RGB888);
    photo.fill(colour);
    const QString jpeg = TestWorld::temp() + QStringLiteral("/big.jpg");
    const QString png = TestWorld::temp() + QStringLiteral("/big.png");
    ASSERT_TRUE(photo.save(jpeg, "JPEG", 90));
    ASSERT_TRUE(photo.save(png, "PNG"));
    photo = QImage();

    for (const QString &path : {jpeg, png}) {
        SCOPED_TRACE(path.toStdString());
        QFile::remove(icon());

        EXPECT_EQ(AppStore::importIcon(*project, path), std::nullopt);

        const QByteArray bytes = readFile(icon());
        EXPECT_EQ(pngHeader(bytes), s_opaqueIcon);
        const QImage result = QImage::fromData(bytes);
        EXPECT_TRUE(near(result.pixel(0, 0), colour, 4)) << std::hex << result.pixel(0, 0);
        EXPECT_TRUE(near(result.pixel(1023, 1023), colour, 4)) << std::hex << result.pixel(1023, 1023);
    }
}

TEST_F(AppIconTest, aFailedWriteKeepsThePreviousIcon)
{
    ASSERT_EQ(AppStore::importIcon(*project, image(QStringLiteral("first.png"), 1024, 1024)), std::nullopt);
    const QByteArray previous = readFile(icon());
    const QString second = image(QStringLiteral("second.png"), 1200, 1200, [](QPainter &p) {
        for (int x = 0; x < 1200; x += 7) {
            p.fillRect(x, 0, 3, 1200, QColor(x % 256, 90, 200));
        }
    });

    std::optional<QString> text;
    {
        FileSizeLimit full(previous.size() / 2);
        text = AppStore::importIcon(*project, second);
    }

    EXPECT_EQ(text, QStringLiteral("Die Datei wäre größer, als es hier erlaubt ist.")) << "said in words";
    EXPECT_EQ(readFile(icon()), previous);
    EXPECT_EQ(QDir(QFileInfo(icon()).path()).entryList(QDir::Files),
              QStringList({QStringLiteral("AppIcon.png"), QStringLiteral("Contents.json")}));
}

TEST_F(AppIconTest, flattenRunsSipsThereAndBack)
{
    drawAgentIcon();

    AppStore::flattenIcon(*project);

    const QList<Call> sips = calls(QStringLiteral("sips"));
    ASSERT_EQ(sips.size(), 2);
    ASSERT_EQ(sips.at(0).args.size(), 9);
    const QString jpg = sips.at(0).args.at(8);
    EXPECT_TRUE(
        QRegularExpression(QRegularExpression::anchoredPattern(
                               QRegularExpression::escape(TestWorld::temp()) +
                               QStringLiteral("/kestrova-icon-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.jpg")))
            .match(jpg)
            .hasMatch())
        << jpg.toStdString();
    EXPECT_EQ(sips.at(0).args, QStringList({QStringLiteral("-s"), QStringLiteral("format"), QStringLiteral("jpeg"),
                                            QStringLiteral("-s"), QStringLiteral("formatOptions"),
                                            QStringLiteral("100"), icon(), QStringLiteral("--out"), jpg}));
    EXPECT_EQ(sips.at(1).args, QStringList({QStringLiteral("-s"), QStringLiteral("format"), QStringLiteral("png"), jpg,
                                            QStringLiteral("--out"), icon()}));
    EXPECT_TRUE(leftoverJPEGs().isEmpty());

    const QByteArray bytes = readFile(icon());
    EXPECT_EQ(pngHeader(bytes), s_opaqueIcon);
    EXPECT_TRUE(near(QImage::fromData(bytes).pixel(512, 512), QColor(0x20, 0xa0, 0x40)));
}

TEST_F(AppIconTest, flattenWithoutAnIconChangesNothing)
{
    AppStore::flattenIcon(*project);

    EXPECT_EQ(calls(QStringLiteral("sips")).size(), 2);
    EXPECT_FALSE(QFileInfo::exists(icon()));
    EXPECT_TRUE(leftoverJPEGs().isEmpty());
}

TEST_F(AppIconTest, iconPromptNamesTheIconOfTheTarget)
{
    const QString request = QString::fromUtf8(
        "Design the App Store icon for this app. Write a standalone Swift script `.kestrova/make_icon.swift` that "
        "draws a 1024\xC3\x97"
        "1024 PNG with CoreGraphics/AppKit only and writes it to the path given as first argument. Rules: full-bleed "
        "square, no transparency, no rounded corners (iOS rounds them), no SF Symbols (not allowed in icons), no "
        "words; one simple, bold motif that is recognisable at 60 px and fits the app's purpose and colours. Then run "
        "`swift .kestrova/make_icon.swift Packliste/Assets.xcassets/AppIcon.appiconset/AppIcon.png` and set "
        "\"filename\": \"AppIcon.png\" in that folder's Contents.json (one universal 1024x1024 entry). Don't change "
        "anything else in the app. ");
    EXPECT_EQ(AppStore::iconPrompt(*project, QString()), request);
    EXPECT_EQ(AppStore::iconPrompt(*project, QStringLiteral("blau")),
              request + QStringLiteral("Wishes of the person: blau"));
    EXPECT_EQ(AppStore::iconPrompt(*project, QStringLiteral(" wärmer, mit einem Schlüssel\n")),
              request + QStringLiteral("Wishes of the person:  wärmer, mit einem Schlüssel\n"));
}

// The agent's side of askSilently: records the prompt, maybe draws an icon, and answers.
QCoro::Task<bool> agentAnswers(bool ok, std::function<void()> draw, QStringList *prompts, QString prompt)
{
    prompts->append(prompt);
    if (draw) {
        draw();
    }
    co_return ok;
}

TEST_F(AppIconTest, designIconAsksTheAgentThenFlattens)
{
    struct Case
    {
        const char *name;
        bool ok;
        bool draws;
        std::optional<QString> problem;
        int sipsRuns;
    };
    const Case cases[] = {
        {"agent draws the icon", true, true, std::nullopt, 2},
        {"agent answers without an icon", true, false,
         QStringLiteral("Das Icon ist nicht entstanden. Versuch es bitte noch einmal."), 2},
        {"request failed or workspace busy", false, false, std::nullopt, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(icon());
        clearCalls();
        QStringList prompts;
        const std::function<void()> draw = c.draws ? std::function<void()>([this] { drawAgentIcon(); }) : nullptr;
        const AppStore::AskSilently ask = [&](QString prompt) {
            return agentAnswers(c.ok, draw, &prompts, std::move(prompt));
        };

        const std::optional<QString> problem =
            QCoro::waitFor(AppStore::designIcon(project, QStringLiteral("blau"), ask));

        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(prompts, QStringList{AppStore::iconPrompt(*project, QStringLiteral("blau"))});
        EXPECT_EQ(calls(QStringLiteral("sips")).size(), c.sipsRuns);
        if (c.draws) {
            EXPECT_EQ(pngHeader(readFile(icon())), s_opaqueIcon);
        }
    }
}

} // namespace
