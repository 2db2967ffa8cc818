#pragma once

#include <QByteArrayView>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class TerminalScreen;

// A terminal emulator widget: runs one local process on a pseudo-terminal, feeds its output to
// libvterm and paints the cell grid. What the person types and what the process prints stays in
// memory only: it is never logged or written anywhere.
class TerminalEmulatorView : public QWidget
{
    Q_OBJECT

public:
    explicit TerminalEmulatorView(const QRect &frame, QWidget *parent = nullptr);
    ~TerminalEmulatorView() override;

    // Starts `executable` on a new pseudo-terminal sized to the widget. `environment` holds
    // "name=value" strings; `processName` becomes argument zero. At most one process per view.
    virtual void startProcess(const QString &executable, const QStringList &arguments, const QStringList &environment,
                              const QString &processName,
                              const std::optional<QString> &currentDirectory = std::nullopt);

    // Hands the text's UTF-8 bytes to the process as if typed.
    virtual void send(const QString &text);

    bool isRunning() const;
    // The process has printed something: a shell is ready for input once it shows its prompt.
    bool hasPrinted() const;
    // The running (or last) process's id, 0 before a start.
    qint64 processId() const;
    // Whether the process itself reads what is typed, not a job it started in the foreground.
    bool processOwnsTerminal() const;
    // Columns and rows of the terminal grid.
    QSize gridSize() const;
    // The visible rows (scroll-back included when scrolled back), trailing blanks removed.
    QString screenText() const;
    int scrollbackLineCount() const;
    // How many lines the view is scrolled back from the live screen.
    int scrollOffset() const;
    void setScrollOffset(int lines);

    QString selectedText() const;
    void selectAll();
    void clearSelection();
    void copy();
    void paste();
    // Text as a paste hands it on: without the marks that open or close a bracketed paste.
    static QString pastable(QString text);

    // The screen as libvterm and the scroll-back hold it, for readers of the view's text.
    const TerminalScreen &screen() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // The process has ended and been reaped: its exit status, or 128 + the signal that ended it.
    void processExited(int status);
    // The process printed for the first time.
    void firstOutput();
    // The process (or a job of it) printed something.
    void output();

protected:
    // Shows bytes as if the process had printed them.
    void processOutput(QByteArrayView output);

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void pasteText(QString text);

    struct Private;
    std::unique_ptr<Private> d;
    friend struct Private;
};
