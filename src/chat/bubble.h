#pragma once

#include "projects/chatmessage.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;
class QPalette;
class QTextBrowser;
class RoundedBox;
class QTextDocument;
class QUrl;

// One chat entry, drawn by its role: the person's text in an accent bubble on the right, the
// agent's answer with its inline Markdown in a grey bubble on the left, the application's notes as
// a quiet line with a check mark, and failures in an orange box. Only the agent's answer is
// formatted; every other text is shown exactly as stored.
class Bubble : public QWidget
{
    Q_OBJECT

public:
    explicit Bubble(const ChatMessage &message, QWidget *parent = nullptr);

    const ChatMessage &message() const { return m_message; }

    // The selectable text of a user, assistant or error entry; null for a status line.
    QTextBrowser *textView() const { return m_textView; }
    // The text as the person reads it (Markdown marks of an answer taken out).
    QString shownText() const;
    // Who speaks in an entry of this role, as a screen reader names the bubble.
    static QString speaker(ChatMessage::Role role);
    // What takes the keyboard when the person moves to this entry: the selectable text, or the
    // bubble itself for a status line.
    QWidget *focusTarget();

    // Fills `document` with `text` formatted by its inline Markdown only (emphasis, strong,
    // strikethrough, code spans, links): block syntax such as headings, lists or quotes stays as
    // typed, and every line break and leading blank is kept.
    static void renderMarkdown(QTextDocument *document, const QString &text);
    // The Markdown source renderMarkdown() reads: block syntax escaped, every line ending in a
    // hard break.
    static QString inlineMarkdown(const QString &text);

    // Whether a link of an answer is opened when clicked: web and plain mail addresses only, so a
    // text of the agent cannot start programs, open local files or have a mail attach one.
    static bool opensLink(const QUrl &url);

    // The fill of the agent's bubble and of the input field: the window's secondary background.
    static QColor secondaryFill(const QPalette &palette);

    // The shape the person sees, in this widget's coordinates, and its corner radius: where the
    // list draws the focus frame around it.
    QRect outline() const;
    qreal outlineRadius() const;

    // Where the caret of a status line stands in its text, which the keys walk by character and
    // by word for a screen reader (the other entries' text views have their own caret).
    int caretPosition() const { return m_caret; }
    void setCaretPosition(int position);

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyColors();

    ChatMessage m_message;
    RoundedBox *m_box = nullptr;
    QTextBrowser *m_textView = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_statusLabel = nullptr;
    int m_caret = 0;
};
