#include "fuzzentries.h"

#include "agent/agentevent.h"
#include "agent/quota.h"
#include "agent/workspace.h"
#include "appstore/publish.h"
#include "appstore/screenshots.h"
#include "phone/phone.h"
#include "projects/chatmessage.h"
#include "projects/projectinfo.h"
#include "simulator/simulator.h"
#include "terminal/terminalemulatorview.h"

#include <QApplication>
#include <QByteArray>
#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

QByteArray bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Reads a fuzz input as a little program, one step at a time.
class Program
{
public:
    Program(const std::uint8_t *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    bool atEnd() const { return m_pos >= m_size; }
    std::uint8_t next() { return atEnd() ? 0 : m_data[m_pos++]; }
    QByteArrayView take(std::size_t count)
    {
        count = std::min(count, m_size - m_pos);
        const QByteArrayView piece(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(count));
        m_pos += count;
        return piece;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

class FuzzedView : public TerminalEmulatorView
{
public:
    using TerminalEmulatorView::processOutput;
    using TerminalEmulatorView::TerminalEmulatorView;
};

void mouse(QWidget &view, QEvent::Type type, QPointF at)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

} // namespace

namespace Fuzz {

void terminal(const std::uint8_t *data, std::size_t size)
{
    // a child of one window shown for good: a window of its own per input would cost the most
    static QWidget *const window = [] {
        auto *made = new QWidget;
        made->resize(1600, 1200);
        made->show();
        return made;
    }();
    FuzzedView view(QRect(0, 0, 600, 240), window);
    view.show();
    const QFontMetricsF metrics(view.font());
    const qreal column = metrics.horizontalAdvance(QLatin1Char('M'));
    const qreal row = std::ceil(metrics.lineSpacing());
    const auto point = [&](Program &program) {
        return QPointF(program.next() % 48 * column, program.next() % 24 * row);
    };

    Program program(data, size);
    while (!program.atEnd()) {
        const std::uint8_t step = program.next();
        switch (step) {
        case 0xf0: { // resize, down to nothing at all
            const int columns = program.next() % 48;
            const int rows = program.next() % 24;
            view.resize(int(columns * column) + 1, int(rows * row));
            break;
        }
        case 0xf1: { // drag a selection and copy it
            mouse(view, QEvent::MouseButtonPress, point(program));
            mouse(view, QEvent::MouseMove, point(program));
            mouse(view, QEvent::MouseButtonRelease, point(program));
            (void)view.selectedText();
            break;
        }
        case 0xf2: // select all
            view.selectAll();
            (void)view.selectedText();
            break;
        case 0xf3: // scroll back
            view.setScrollOffset(program.next());
            break;
        case 0xf4: { // the wheel
            const int delta = (int(program.next()) - 128) * 8;
            QWheelEvent wheel(QPointF(1, 1), view.mapToGlobal(QPointF(1, 1)), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&view, &wheel);
            break;
        }
        case 0xf5: { // paint
            QImage image(view.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
            view.render(&image);
            (void)view.screenText();
            break;
        }
        default: // output of the process, 1 to 64 bytes
            view.processOutput(program.take(std::size_t(step % 64) + 1));
            break;
        }
    }
    QImage image(view.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    view.render(&image);
    (void)view.screenText();
}

void agentLines(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text = bytes(data, size);
    for (const QByteArray &line : text.split('\n')) {
        (void)AgentEvent::parseLine(line);
    }
    (void)Quota::decode(text);
    (void)Workspace::friendlyAgentError(QString::fromUtf8(text));
}

void projectFiles(const std::uint8_t *data, std::size_t size)
{
    const QByteArray json = bytes(data, size);
    if (const std::optional<ProjectInfo> info = ProjectInfo::decode(json)) {
        (void)ProjectInfo::decode(info->encode());
    }
    if (const std::optional<QList<ChatMessage>> messages = ChatMessage::decodeList(json)) {
        (void)ChatMessage::decodeList(ChatMessage::encodeList(*messages));
    }
}

void deviceLists(const std::uint8_t *data, std::size_t size)
{
    const QByteArray json = bytes(data, size);
    (void)Simulator::chooseDevice(QString::fromUtf8(json));
    (void)Phone::firstUsable(json);
}

void screenshotsPlan(const std::uint8_t *data, std::size_t size)
{
    if (const std::optional<AppStore::ShotPlan> plan = AppStore::ShotPlan::decode(bytes(data, size))) {
        (void)AppStore::shotLanguages(*plan);
    }
}

void buildOutput(const std::uint8_t *data, std::size_t size)
{
    const QString output = QString::fromUtf8(bytes(data, size));
    (void)Simulator::buildErrors(output);
    (void)AppStore::describeUploadError(output);
    (void)Phone::hint(output, Phone::Info{});
}

} // namespace Fuzz
