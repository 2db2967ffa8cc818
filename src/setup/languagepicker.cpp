#include "setup/languagepicker.h"

#include "platform/l10n.h"
#include "projects/project.h"
#include "runner/childprocess.h"
#include "runner/runner.h"
#include "runner/tools.h"
#include "widgets/symbols.h"
#include "widgets/windowplacement.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalBlocker>
#include <QStyle>

namespace {

const QString kSystem = QStringLiteral("system");

// A path inside the relaunch script: as it stands when it needs no quoting (the Mac's own
// "/usr/bin/open"), otherwise single-quoted.
QString scriptWord(const QString &path)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    if (plain.match(path).hasMatch()) {
        return path;
    }
    QString quoted = path;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

LanguagePicker::LanguagePicker(QWidget *parent)
    : QWidget(parent)
    , m_selected(Kestrova::chosenLanguage().value_or(kSystem))
    , m_combo(new QComboBox(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    showSymbol(icon, Symbol{QStringLiteral("globe")}, QSize(size, size));
    layout->addWidget(icon);
    auto *label = new QLabel(Kestrova::tr("Sprache"), this);
    label->setBuddy(m_combo);
    m_combo->setAccessibleName(label->text());
    layout->addWidget(label);
    layout->addWidget(m_combo);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_combo->addItem(Kestrova::tr("Wie am Mac"), kSystem);
    m_combo->insertSeparator(1);
    for (const Kestrova::Language &language : Kestrova::interfaceLanguages()) {
        m_combo->addItem(QString::fromUtf8(language.name), QString::fromLatin1(language.code));
    }
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_combo->setCurrentIndex(m_combo->findData(m_selected));
    connect(m_combo, &QComboBox::activated, this, [this](int index) { choose(m_combo->itemData(index).toString()); });
}

void LanguagePicker::showEvent(QShowEvent *event)
{
    if (!m_applied) {
        m_applied = m_selected;
    }
    QWidget::showEvent(event);
}

void LanguagePicker::setSelected(const QString &option)
{
    if (m_selected == option) {
        return;
    }
    m_selected = option;
    const QSignalBlocker blocker(m_combo); // a value set by the program never asks
    m_combo->setCurrentIndex(m_combo->findData(option));
    Q_EMIT selectedChanged(m_selected);
}

void LanguagePicker::setConfirm(bool confirm)
{
    if (m_confirm == confirm) {
        return;
    }
    m_confirm = confirm;
    Q_EMIT confirmChanged(m_confirm);
}

void LanguagePicker::choose(const QString &option)
{
    if (option == m_selected) {
        return;
    }
    setSelected(option);
    if (m_applied && *m_applied == option) {
        return;
    }
    askToRestart();
}

void LanguagePicker::askToRestart()
{
    setConfirm(true);
    if (m_question) {
        return;
    }
    auto *box = new QMessageBox(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Question);
    box->setText(Kestrova::tr("Kestrova startet kurz neu, um die Sprache zu wechseln."));
    QPushButton *restart = box->addButton(Kestrova::tr("Neu starten"), QMessageBox::AcceptRole);
    QPushButton *abort = box->addButton(Kestrova::tr("Abbrechen"), QMessageBox::RejectRole);
    box->setDefaultButton(restart);
    box->setEscapeButton(abort);
    // closing the question any other way counts as "Abbrechen"
    connect(box, &QMessageBox::finished, this, [this, box, restart] {
        setConfirm(false);
        if (box->clickedButton() == restart) {
            apply(m_selected);
        } else {
            cancel();
        }
    });
    // over the window it asks for, not where a window manager puts a window that says nothing
    WindowPlacement::centreOnShow(box, this);
    m_question = box;
    box->open();
}

void LanguagePicker::cancel()
{
    setSelected(m_applied.value_or(kSystem));
}

void LanguagePicker::apply(const QString &code)
{
    QSettings settings;
    if (code == kSystem) {
        settings.remove(QStringLiteral("AppleLanguages"));
        settings.setValue(QStringLiteral("kestrovaLanguageSet"), false);
    } else {
        settings.setValue(QStringLiteral("AppleLanguages"), QStringList{code});
        settings.setValue(QStringLiteral("kestrovaLanguageSet"), true);
    }
    settings.sync();

    // the new instance reads every chat as this one saved it
    Project::waitForAllSaves();
    relaunch(m_bundlePath.value_or(bundlePath()));
    if (m_terminate) {
        m_terminate();
    } else {
        QCoreApplication::quit();
    }
}

QString LanguagePicker::bundlePath()
{
    const QDir macOS(QCoreApplication::applicationDirPath());
    const QString bundle = QDir::cleanPath(macOS.filePath(QStringLiteral("../..")));
    if (macOS.path().endsWith(QLatin1String(".app/Contents/MacOS"))) {
        return bundle;
    }
    return QCoreApplication::applicationFilePath();
}

void LanguagePicker::relaunch(const QString &bundlePath)
{
    // the path goes in as argument zero and is expanded inside double quotes: any name stays one word
    const QString script = Tools::behavesAsMac() ? QStringLiteral("sleep 0.7; %1 \"$0\"").arg(scriptWord(Tools::open()))
                                                 : QStringLiteral("sleep 0.7; exec \"$0\"");
    // started directly, with our own environment; a failure to start is ignored
    ChildProcess::startDetached(Tools::sh(), {QStringLiteral("-c"), script, bundlePath}, Runner::processEnvironment());
}
