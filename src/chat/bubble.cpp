#include "chat/bubble.h"

#include "chat/roundedbox.h"
#include "platform/accessibleannouncer.h"
#include "platform/desktop.h"
#include "platform/l10n.h"
#include "widgets/style.h"
#include "widgets/symbols.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QWheelEvent>
#include <QtMath>

#include <memory>
#include <utility>

namespace {

constexpr QChar kFixedSpace(0x00a0);

// GitHub's inline extensions only: links from bare addresses (URL, e-mail, www) and strikethrough;
// no tables or task lists, no HTML, and "_" stays emphasis instead of underline.
constexpr int kPermissiveUrlAutolinks = 0x0004;
constexpr int kPermissiveEmailAutolinks = 0x0008;
constexpr int kPermissiveWwwAutolinks = 0x0400;
constexpr int kStrikethrough = 0x0200;
const QTextDocument::MarkdownFeatures kInlineFeatures =
    QTextDocument::MarkdownFeatures(kPermissiveUrlAutolinks | kPermissiveEmailAutolinks | kPermissiveWwwAutolinks |
                                    kStrikethrough) |
    QTextDocument::MarkdownNoHTML;

// `over` laid on `base` at this share.
QColor blend(const QColor &base, const QColor &over, qreal share)
{
    return QColor::fromRgbF(base.redF() + (over.redF() - base.redF()) * share,
                            base.greenF() + (over.greenF() - base.greenF()) * share,
                            base.blueF() + (over.blueF() - base.blueF()) * share);
}

// Selectable text that is as wide as its longest line allows and as tall as its width needs; it
// never scrolls itself, so the wheel moves the chat.
class BubbleText : public QTextBrowser
{
public:
    explicit BubbleText(QWidget *parent)
        : QTextBrowser(parent)
    {
        setObjectName(QStringLiteral("text"));
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setOpenLinks(false);
        // selectable and its links followable by mouse and by keys alike
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByMouse |
                                Qt::LinksAccessibleByKeyboard);
        setFocusPolicy(Qt::ClickFocus);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        document()->setDocumentMargin(0);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
            if (Bubble::opensLink(url)) {
                Desktop::openUrl(url);
            }
        });
        connect(document(), &QTextDocument::contentsChanged, this, [this] { forgetSizes(); });
    }

    // Text and links in `text`, a selection that stays readable on the bubble's fill.
    void setColors(const QColor &text, const QColor &link, const QColor &selection, const QColor &selectedText)
    {
        QPalette palette = this->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Text, text);
            palette.setColor(group, QPalette::Base, Qt::transparent);
            palette.setColor(group, QPalette::Link, link);
            palette.setColor(group, QPalette::Highlight, selection);
            palette.setColor(group, QPalette::HighlightedText, selectedText);
        }
        setPalette(palette);
    }

    QSize sizeHint() const override
    {
        const int width = naturalWidth();
        return QSize(width, heightForWidth(width));
    }
    QSize minimumSizeHint() const override { return QSize(qMin(naturalWidth(), 40), fontMetrics().lineSpacing()); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        if (width != m_hfwWidth) {
            QTextDocument *copy = measure();
            copy->setTextWidth(width);
            m_hfwWidth = width;
            m_hfwHeight = qCeil(copy->size().height());
        }
        return m_hfwHeight;
    }

protected:
    void wheelEvent(QWheelEvent *event) override { event->ignore(); }
    void changeEvent(QEvent *event) override
    {
        QTextBrowser::changeEvent(event);
        if (event->type() == QEvent::FontChange) {
            forgetSizes();
        }
    }

private:
    // The width of the longest line unwrapped; one pixel more, so rounding never wraps it.
    int naturalWidth() const
    {
        if (m_naturalWidth < 0) {
            QTextDocument *copy = measure();
            copy->setTextWidth(-1);
            m_naturalWidth = qCeil(copy->idealWidth()) + 1;
        }
        return m_naturalWidth;
    }

    // A copy of the text laid out at the widths the layout asks about, leaving the shown one alone.
    QTextDocument *measure() const
    {
        if (!m_measure) {
            m_measure.reset(document()->clone());
        }
        return m_measure.get();
    }
    void forgetSizes()
    {
        m_measure.reset();
        m_naturalWidth = -1;
        m_hfwWidth = -1;
        updateGeometry();
    }

    mutable std::unique_ptr<QTextDocument> m_measure;
    mutable int m_naturalWidth = -1;
    mutable int m_hfwWidth = -1;
    mutable int m_hfwHeight = 0;
};

// Whether a line starting with this text opens a block (heading, list, quote, fence, table,
// thematic break, link definition) instead of going on with the paragraph.
bool opensBlock(const QString &line)
{
    static const QRegularExpression orderedItem(QStringLiteral("^\\d{1,9}[.)](\\s|$)"));
    static const QRegularExpression rule(QStringLiteral("^([*_])(\\s*\\1){2,}\\s*$"));
    static const QRegularExpression linkDefinition(QStringLiteral("^\\[[^\\]]+\\]:"));
    const QChar first = line.at(0);
    if (QStringLiteral("#>-+=|:").contains(first)) {
        return true;
    }
    if (first == QLatin1Char('*')) {
        return line.size() == 1 || line.at(1).isSpace() || rule.match(line).hasMatch();
    }
    if (first == QLatin1Char('_')) {
        return rule.match(line).hasMatch();
    }
    if (first == QLatin1Char('~')) {
        return line.startsWith(QStringLiteral("~~~"));
    }
    if (first == QLatin1Char('`')) {
        // a fence unless its own text holds a backtick (then it is a code span)
        qsizetype run = 0;
        while (run < line.size() && line.at(run) == QLatin1Char('`')) {
            ++run;
        }
        return run >= 3 && !line.mid(run).contains(QLatin1Char('`'));
    }
    if (first == QLatin1Char('[')) {
        return linkDefinition.match(line).hasMatch();
    }
    return orderedItem.match(line).hasMatch();
}

QString escapedLine(const QString &line)
{
    // leading blanks would start a code block or vanish: fixed spaces keep them as typed
    QString lead;
    qsizetype start = 0;
    while (start < line.size() && (line.at(start) == QLatin1Char(' ') || line.at(start) == QLatin1Char('\t'))) {
        lead += line.at(start) == QLatin1Char('\t') ? QString(4, kFixedSpace) : QString(kFixedSpace);
        ++start;
    }
    QString rest = line.mid(start);
    if (!rest.isEmpty() && opensBlock(rest)) {
        if (rest.at(0).isDigit()) {
            static const QRegularExpression delimiter(QStringLiteral("[.)]"));
            rest.insert(rest.indexOf(delimiter), QLatin1Char('\\'));
        } else {
            rest.prepend(QLatin1Char('\\'));
        }
    }
    const QString escaped = lead + rest;
    // an empty line would end the paragraph; a fixed space keeps it as an empty line
    return escaped.isEmpty() ? QString(kFixedSpace) : escaped;
}

// Draws every link of a document in `color`.
void tintLinks(QTextDocument *document, const QColor &color)
{
    QTextCursor cursor(document);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment piece = it.fragment();
            if (piece.charFormat().isAnchor() && piece.charFormat().foreground().color() != color) {
                QTextCharFormat link;
                link.setForeground(color);
                cursor.setPosition(piece.position());
                cursor.setPosition(piece.position() + piece.length(), QTextCursor::KeepAnchor);
                cursor.mergeCharFormat(link);
            }
        }
    }
}

// A bubble as a screen reader reads it: an item of the chat named by who speaks, with its text as
// the value and as text to walk by character and word (a status line has the focus itself, so
// this is what is read when it gets it).
class BubbleAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit BubbleAccessible(Bubble *bubble)
        : QAccessibleWidget(bubble, QAccessible::ListItem)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface *>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            return bubble()->accessibleName();
        case QAccessible::Value:
            return bubble()->shownText();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    // the text: read only, no selection of its own
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = bubble()->shownText();
        const int start = qBound(0, startOffset, int(all.size()));
        const int end = qBound(start, endOffset < 0 ? int(all.size()) : endOffset, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(bubble()->shownText().size()); }
    int cursorPosition() const override { return bubble()->caretPosition(); }
    void setCursorPosition(int position) override { bubble()->setCaretPosition(position); }
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }
    // the text's place on the screen: the line it is drawn in, as exact as a wrapped label tells
    QRect characterRect(int) const override
    {
        const QRect shape = bubble()->outline();
        return QRect(bubble()->mapToGlobal(shape.topLeft()), shape.size());
    }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}

private:
    Bubble *bubble() const { return static_cast<Bubble *>(widget()); }
};

QAccessibleInterface *bubbleAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("Bubble") && object && object->isWidgetType()) {
        return new BubbleAccessible(static_cast<Bubble *>(object));
    }
    return nullptr;
}

} // namespace

Bubble::Bubble(const ChatMessage &message, QWidget *parent)
    : QWidget(parent)
    , m_message(message)
{
    static const bool readable = (QAccessible::installFactory(bubbleAccessible), true);
    Q_UNUSED(readable);
    setObjectName(ChatMessage::roleText(message.role));
    setAccessibleName(speaker(message.role));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const auto margin = [](int width) {
        return new QSpacerItem(width, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    };

    if (message.role == ChatMessage::Role::status) {
        const QFont font = Style::font(Style::Text::callout);
        m_icon = new QLabel(this);
        m_icon->setObjectName(QStringLiteral("symbol"));
        m_icon->setFixedSize(QFontMetrics(font).height(), QFontMetrics(font).height());
        m_statusLabel = new QLabel(message.text, this);
        m_statusLabel->setObjectName(QStringLiteral("text"));
        m_statusLabel->setTextFormat(Qt::PlainText);
        m_statusLabel->setWordWrap(true);
        m_statusLabel->setFont(font);
        row->setSpacing(6);
        // a status line takes the keyboard as a whole: it has no text to select
        setFocusPolicy(Qt::ClickFocus);
        row->addWidget(m_icon, 0, Qt::AlignTop);
        row->addWidget(m_statusLabel, 1);
        applyColors();
        return;
    }

    const bool error = message.role == ChatMessage::Role::error;
    m_box = new RoundedBox(QColor(), error ? 12 : 16, this);
    m_box->setObjectName(QStringLiteral("bubble"));
    auto *inset = new QHBoxLayout(m_box);
    inset->setContentsMargins(error ? QMargins(12, 12, 12, 12) : QMargins(14, 10, 14, 10));
    inset->setSpacing(8);
    auto *text = new BubbleText(m_box);
    text->setAccessibleName(speaker(message.role));
    m_textView = text;
    Style::setFont(text, Style::Text::body);
    if (error) {
        m_icon = new QLabel(m_box);
        m_icon->setObjectName(QStringLiteral("symbol"));
        m_icon->setFixedSize(text->fontMetrics().height(), text->fontMetrics().height());
        inset->addWidget(m_icon, 0, Qt::AlignTop);
    }
    inset->addWidget(text);
    if (message.role == ChatMessage::Role::assistant) {
        renderMarkdown(text->document(), message.text);
    } else {
        text->setPlainText(message.text);
    }
    // the caret at the start, where a screen reader begins to read when the entry gets the keys
    text->moveCursor(QTextCursor::Start);

    if (message.role == ChatMessage::Role::user) {
        row->addItem(margin(60));
        row->addWidget(m_box);
    } else {
        row->addWidget(m_box);
        row->addItem(margin(error ? 0 : 60));
    }
    applyColors();
}

void Bubble::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // the colours come from the palette, so they follow a switch between light and dark
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void Bubble::keyPressEvent(QKeyEvent *event)
{
    // a status line's caret: by character, by word with Ctrl, to either end with Home and End
    if (!m_statusLabel || event->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QString text = shownText();
    const bool byWord = event->modifiers() & Qt::ControlModifier;
    QTextBoundaryFinder finder(byWord ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(m_caret);
    int position = -1;
    switch (event->key()) {
    case Qt::Key_Right:
        // a word step ends at the start of the next word
        do {
            position = int(finder.toNextBoundary());
        } while (byWord && position >= 0 && !(finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) &&
                 position < text.size());
        break;
    case Qt::Key_Left:
        do {
            position = int(finder.toPreviousBoundary());
        } while (byWord && position > 0 && !(finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem));
        break;
    case Qt::Key_Home:
        position = 0;
        break;
    case Qt::Key_End:
        position = int(text.size());
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (position >= 0) {
        setCaretPosition(position);
    }
    event->accept();
}

void Bubble::setCaretPosition(int position)
{
    const int bounded = qBound(0, position, int(shownText().size()));
    if (bounded == m_caret) {
        return;
    }
    m_caret = bounded;
    // a screen reader speaks what the caret moved over
    QAccessibleTextCursorEvent moved(this, m_caret);
    AccessibleAnnouncer::raise(&moved);
}

QRect Bubble::outline() const
{
    return m_box ? m_box->geometry() : rect();
}

qreal Bubble::outlineRadius() const
{
    if (!m_box) {
        return 4;
    }
    return m_message.role == ChatMessage::Role::error ? 12 : 16;
}

void Bubble::applyColors()
{
    const QPalette palette = this->palette();
    const auto setSymbol = [this](const QString &name, Tint tint) {
        m_icon->setPixmap(symbolIcon(name, tint).pixmap(m_icon->size(), devicePixelRatioF()));
    };
    switch (m_message.role) {
    case ChatMessage::Role::user: {
        QColor selection = Qt::white;
        selection.setAlphaF(0.35);
        m_box->setFill(palette.color(QPalette::Active, QPalette::Highlight));
        static_cast<BubbleText *>(m_textView)->setColors(Qt::white, Qt::white, selection, Qt::white);
        break;
    }
    case ChatMessage::Role::assistant: {
        // links in the accent colour, as the system draws them in text
        const QColor accent = palette.color(QPalette::Active, QPalette::Highlight);
        m_box->setFill(secondaryFill(palette));
        static_cast<BubbleText *>(m_textView)
            ->setColors(palette.color(QPalette::Active, QPalette::WindowText), accent, accent,
                        palette.color(QPalette::Active, QPalette::HighlightedText));
        tintLinks(m_textView->document(), accent);
        break;
    }
    case ChatMessage::Role::status: {
        setSymbol(QStringLiteral("checkmark.circle"), Tint::secondary);
        // from this bubble's palette: its label takes up a new palette only after the bubble
        QPalette secondary = m_statusLabel->palette();
        secondary.setColor(QPalette::WindowText, palette.color(QPalette::Active, QPalette::PlaceholderText));
        m_statusLabel->setPalette(secondary);
        break;
    }
    case ChatMessage::Role::error: {
        const QColor orange = tintColor(Tint::orange, palette);
        QColor fill = orange;
        fill.setAlphaF(0.1);
        QColor selection = orange;
        selection.setAlphaF(0.3);
        m_box->setFill(fill);
        // the text darker (or, when dark, lighter) than the symbol, so that it reads on its tinted fill
        const QColor ink =
            Style::readableOn(orange, blend(palette.color(QPalette::Active, QPalette::Window), orange, 0.1));
        static_cast<BubbleText *>(m_textView)->setColors(ink, ink, selection, ink.darker(140));
        setSymbol(QStringLiteral("exclamationmark.triangle.fill"), Tint::orange);
        break;
    }
    }
}

QString Bubble::shownText() const
{
    return m_textView ? m_textView->document()->toPlainText() : m_statusLabel->text();
}

QString Bubble::speaker(ChatMessage::Role role)
{
    switch (role) {
    case ChatMessage::Role::user:
        return Kestrova::tr("Du");
    case ChatMessage::Role::assistant:
        return Kestrova::tr("Kestrova");
    case ChatMessage::Role::status:
        return Kestrova::tr("Statusmeldung");
    case ChatMessage::Role::error:
        return Kestrova::tr("Fehlermeldung");
    }
    return QString();
}

QWidget *Bubble::focusTarget()
{
    return m_textView ? static_cast<QWidget *>(m_textView) : this;
}

QString Bubble::inlineMarkdown(const QString &text)
{
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normalized.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        line = escapedLine(line);
    }
    // two spaces before each line break make it a hard break, so no line runs into the next
    return lines.join(QStringLiteral("  \n"));
}

void Bubble::renderMarkdown(QTextDocument *document, const QString &text)
{
    document->setMarkdown(inlineMarkdown(text), kInlineFeatures);
    // one paragraph of lines: no gap between them, empty lines empty again, code spans on a faint
    // fill (grey at a low opacity reads alike on light and dark bubbles)
    const QColor codeFill(128, 128, 128, 46);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // an image shows its description: nothing is loaded from the address the text names
    QList<std::pair<int, QString>> images;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (piece.charFormat().isImageFormat()) {
                for (int i = 0; i < piece.length(); ++i) {
                    images.prepend(
                        {piece.position() + i, piece.charFormat().stringProperty(QTextFormat::ImageAltText)});
                }
            }
        }
    }
    for (const auto &[position, description] : std::as_const(images)) {
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.insertText(description, QTextCharFormat());
    }
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        format.setTopMargin(0);
        format.setBottomMargin(0);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
        if (block.text() == QString(kFixedSpace)) {
            cursor.deleteChar();
            continue;
        }
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (piece.charFormat().fontFixedPitch()) {
                QTextCharFormat code;
                code.setBackground(codeFill);
                cursor.setPosition(piece.position());
                cursor.setPosition(piece.position() + piece.length(), QTextCursor::KeepAnchor);
                cursor.mergeCharFormat(code);
            }
        }
    }
    cursor.endEditBlock();
}

bool Bubble::opensLink(const QUrl &url)
{
    if (!url.isValid()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        return !url.host().isEmpty();
    }
    // a plain address only: fields after "?" (attach, body, cc …) make some mail clients act
    const QString address = url.path(QUrl::FullyDecoded);
    return scheme == QLatin1String("mailto") && url.authority().isEmpty() && !url.hasQuery() && !url.hasFragment() &&
           !address.isEmpty() && !address.contains(QLatin1Char('?'));
}

QColor Bubble::secondaryFill(const QPalette &palette)
{
    return blend(palette.color(QPalette::Active, QPalette::Window),
                 palette.color(QPalette::Active, QPalette::WindowText), 0.08);
}
