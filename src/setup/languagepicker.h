#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;

// The interface-language switch: the Mac's own language or one of five, stored in the
// application's settings after a restart question, then the application starts anew.
class LanguagePicker : public QWidget
{
    Q_OBJECT

public:
    explicit LanguagePicker(QWidget *parent = nullptr);

    // The option shown: a language code or "system".
    QString selected() const { return m_selected; }
    // Whether the restart question is shown.
    bool confirm() const { return m_confirm; }
    // The option in effect when the picker was first shown.
    std::optional<QString> applied() const { return m_applied; }

    // Picks an option as the person does; an option other than the one in effect asks to restart.
    void choose(const QString &option);

    // Stores the option, starts the delayed relaunch and asks the application to quit.
    void apply(const QString &code);

    // The application to start again: the .app bundle on a Mac, otherwise the executable.
    static QString bundlePath();
    // Starts the shell that reopens `bundlePath` once this process has gone.
    static void relaunch(const QString &bundlePath);

    // Tests keep their process alive and name their own bundle.
    void setTerminateHook(std::function<void()> terminate) { m_terminate = std::move(terminate); }
    void setBundlePath(const QString &path) { m_bundlePath = path; }

    QComboBox *comboBox() const { return m_combo; }
    QMessageBox *question() const { return m_question; }

Q_SIGNALS:
    void selectedChanged(const QString &selected);
    void confirmChanged(bool confirm);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setSelected(const QString &option);
    void setConfirm(bool confirm);
    void askToRestart();
    void cancel();

    QString m_selected;
    bool m_confirm = false;
    std::optional<QString> m_applied;
    QComboBox *m_combo = nullptr;
    QPointer<QMessageBox> m_question;
    std::function<void()> m_terminate;
    std::optional<QString> m_bundlePath;
};
