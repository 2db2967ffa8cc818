// The stand-in's image work, kept out of the stand-in itself so that its every other call starts
// with Qt Core alone: "png PATH WIDTH HEIGHT COLOR LOOK" writes a real PNG, "sips ARGS…" converts
// like the sips builtin described in README.md.
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QStringList>

#include <cstdio>

namespace {

int noRule(const QStringList &args)
{
    std::fprintf(stderr, "sips: the stand-in has no rule for: %s\n", args.join(QLatin1Char(' ')).toUtf8().constData());
    return 1;
}

// A picture shaped like a running iPhone app: status bar, title, cards, a button and the home
// indicator in the accent colour. Shapes only, since text would need fonts and a GUI application.
void drawApp(QImage &image, const QColor &accent)
{
    const double u = image.width() / 1206.0; // the units below are those of a 1206 pixels wide screen
    const auto box = [u](double x, double y, double w, double h) { return QRectF(x * u, y * u, w * u, h * u); };
    image.fill(QColor(0xf2, 0xf2, 0xf7));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1c, 0x1c, 0x1e));
    painter.drawRoundedRect(box(110, 70, 150, 44), 22 * u, 22 * u);  // the time
    painter.drawRoundedRect(box(960, 74, 130, 40), 14 * u, 14 * u);  // the battery
    painter.drawRoundedRect(box(400, 36, 406, 120), 60 * u, 60 * u); // the island
    painter.drawRoundedRect(box(60, 300, 560, 90), 24 * u, 24 * u);  // the large title
    for (int row = 0; row < 4; ++row) {
        const double top = 460 + row * 300;
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box(48, top, 1110, 260), 40 * u, 40 * u);
        painter.setBrush(row % 2 ? accent.lighter(140) : accent);
        painter.drawEllipse(box(96, top + 60, 140, 140));
        painter.setBrush(QColor(0x3a, 0x3a, 0x3c));
        painter.drawRoundedRect(box(290, top + 72, 520 - row * 60, 48), 20 * u, 20 * u);
        painter.setBrush(QColor(0xc7, 0xc7, 0xcc));
        painter.drawRoundedRect(box(290, top + 148, 700 - row * 90, 40), 18 * u, 18 * u);
    }
    painter.setBrush(accent);
    painter.drawRoundedRect(box(48, 2160, 1110, 170), 50 * u, 50 * u);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box(440, 2222, 326, 46), 20 * u, 20 * u);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(box(402, image.height() / u - 60, 402, 16), 8 * u, 8 * u);
}

int png(const QStringList &args)
{
    QImage image(args.value(1).toInt(), args.value(2).toInt(), QImage::Format_ARGB32);
    const QColor color(args.value(3));
    if (args.value(4) == QLatin1String("app")) {
        drawApp(image, color);
    } else {
        image.fill(color);
    }
    return image.save(args.value(0), "PNG") ? 0 : 1;
}

// sips -s format FMT [-s formatOptions QUALITY] IN --out OUT converts for real, so what comes out
// can be checked: a JPEG has no alpha channel, and a PNG made from it none either.
int sips(const QStringList &args)
{
    QString format;
    int quality = -1;
    QString input;
    QString output;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("-s") && i + 2 < args.size()) {
            const QString key = args.at(i + 1);
            const QString value = args.at(i + 2);
            if (key == QLatin1String("format")) {
                format = value;
            } else if (key == QLatin1String("formatOptions")) {
                bool ok = false;
                quality = value.toInt(&ok);
                if (!ok) {
                    return noRule(args);
                }
            } else {
                return noRule(args);
            }
            i += 2;
        } else if (arg == QLatin1String("--out") && i + 1 < args.size()) {
            output = args.at(++i);
        } else if (!arg.startsWith(QLatin1Char('-')) && input.isEmpty()) {
            input = arg;
        } else {
            return noRule(args);
        }
    }
    const QByteArray writer = format == QLatin1String("jpeg")  ? QByteArrayLiteral("JPEG")
                              : format == QLatin1String("png") ? QByteArrayLiteral("PNG")
                                                               : QByteArray();
    if (writer.isEmpty() || input.isEmpty() || output.isEmpty()) {
        return noRule(args);
    }
    QImage image = QImageReader(input).read();
    if (image.isNull()) {
        std::fprintf(stderr, "Warning: %s not a valid file - skipping\nError 4: no file was specified\n",
                     input.toUtf8().constData());
        return 13;
    }
    if (writer == "JPEG") {
        image = image.convertToFormat(QImage::Format_RGB32);
    }
    if (!image.save(output, writer.constData(), quality)) {
        std::fprintf(stderr, "Error: Cannot write %s\n", output.toUtf8().constData());
        return 13;
    }
    std::printf("%s\n  %s\n", input.toUtf8().constData(), output.toUtf8().constData());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 2; i < argc; ++i) {
        args << QString::fromUtf8(argv[i]);
    }
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "png") {
        return png(args);
    }
    if (mode == "sips") {
        return sips(args);
    }
    std::fprintf(stderr, "kestrova_fake_images: unknown mode\n");
    return 2;
}
