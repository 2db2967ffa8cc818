#include "appstoretest.h"
#include "printers.h"
#include "translationfiles.h"

#include "agent/workspace.h"
#include "application/kestrovaapp.h"
#include "application/rootview.h"
#include "appstore/appstoreview.h"
#include "platform/l10n.h"
#include "platform/languagenames.h"
#include "projects/project.h"
#include "projects/projectstore.h"
#include "widgets/disclosuresection.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QTranslator>

namespace {

// Every text a window shows or reads out: titles, labels, button texts, help texts, placeholders,
// list and menu entries, and names for screen readers.
QStringList shownTexts(const QWidget *window)
{
    QStringList texts{window->windowTitle()};
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(const_cast<QWidget *>(window));
    for (const QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisible() || (widget != window && widget->window() != window)) {
            continue;
        }
        texts << widget->toolTip() << widget->accessibleName() << widget->accessibleDescription();
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            const bool rich = label->textFormat() == Qt::RichText ||
                              (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
            texts << (rich ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : label->text());
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            texts << button->text();
        } else if (const auto *field = qobject_cast<const QLineEdit *>(widget)) {
            texts << field->placeholderText();
        } else if (const auto *combo = qobject_cast<const QComboBox *>(widget)) {
            for (int i = 0; i < combo->count(); ++i) {
                texts << combo->itemText(i);
            }
        } else if (const auto *list = qobject_cast<const QListView *>(widget)) {
            for (int i = 0; i < list->model()->rowCount(); ++i) {
                texts << list->model()->index(i, 0).data().toString();
            }
        } else if (const auto *bar = qobject_cast<const QToolBar *>(widget)) {
            for (const QAction *action : bar->actions()) {
                texts << action->text() << action->toolTip();
            }
        } else if (const auto *menus = qobject_cast<const QMenuBar *>(widget)) {
            for (const QAction *menu : menus->actions()) {
                texts << menu->text();
                for (const QAction *item : menu->menu()->actions()) {
                    texts << item->text() << item->toolTip();
                }
            }
        }
    }
    return texts;
}

// A translated text with its placeholders as wildcards, so a text with values filled in matches.
QRegularExpression pattern(const QString &translation)
{
    static const QRegularExpression s_placeholder(QStringLiteral("%L?\\d+"));
    QString regex;
    qsizetype from = 0;
    for (const QRegularExpressionMatch &match : s_placeholder.globalMatch(translation)) {
        regex += QRegularExpression::escape(translation.mid(from, match.capturedStart() - from)) + QStringLiteral(".*");
        from = match.capturedEnd();
    }
    regex += QRegularExpression::escape(translation.mid(from));
    return QRegularExpression(QRegularExpression::anchoredPattern(regex),
                              QRegularExpression::DotMatchesEverythingOption);
}

// The screens in one interface language: the main window on the setup screen with the start-up
// checks' results, its new-app dialog, the settings window, the chat screen of a project and its
// publishing sheet with something in every step.
class InterfaceLanguageTest : public AppStoreTest, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        AppStoreTest::SetUp();
        ProjectInfo info = project->info();
        info.uploaded = QDateTime(QDate(2026, 12, 16), QTime(18, 35));
        project->setInfo(info);
        project->save();

        QSettings settings;
        settings.setValue(QStringLiteral("AppleLanguages"), QStringList{QString::fromLatin1(GetParam())});
        settings.setValue(QStringLiteral("kestrovaLanguageSet"), true);
        m_locale = QLocale();
        m_translator = Kestrova::installTranslator(qApp);
        ASSERT_NE(m_translator, nullptr);

        const QString store = project->appDir() + QStringLiteral("/appstore");
        writeFile(store + QStringLiteral("/de/name.txt"), "Packliste");
        writeFile(store + QStringLiteral("/de/description.txt"), "Alles dabei.");
        writeFile(store + QStringLiteral("/privacy.html"), "<html></html>");
        writeFile(store + QStringLiteral("/review_notes.txt"), "Demo data is built in.");
        QImage shot(129, 279, QImage::Format_RGB32);
        shot.fill(Qt::white);
        QDir().mkpath(store + QStringLiteral("/screenshots/de"));
        shot.save(store + QStringLiteral("/screenshots/de/1.png"));
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
        QSettings().remove(QStringLiteral("AppleLanguages"));
        QSettings().remove(QStringLiteral("kestrovaLanguageSet"));
        Kestrova::installTranslator(qApp); // German again, with Qt's own texts
        QLocale::setDefault(m_locale);
        AppStoreTest::TearDown();
    }

    // Every text the screens show in this language.
    QStringList walk()
    {
        KestrovaApp app;
        QMainWindow *window = app.showNewMainWindow();
        auto *root = qobject_cast<RootView *>(window->centralWidget());
        QSignalSpy started(root, &RootView::startupFinished);
        EXPECT_TRUE(!started.isEmpty() || started.wait(30000));
        QStringList texts = shownTexts(window);

        root->newAppButton()->click();
        texts << shownTexts(root->newAppDialog());
        root->newAppDialog()->reject();
        QWidget *settings = app.settingsWindow();
        settings->show();
        texts << shownTexts(settings);

        const ProjectPtr chosen = app.store()->projects().value(0);
        EXPECT_NE(chosen, nullptr);
        if (chosen) {
            root->setSelection(RootView::ProjectRow{chosen->id()});
            texts << shownTexts(window);
        }

        WorkspacePtr workspace = Workspace::open(project);
        AppStoreView sheet(workspace);
        sheet.open();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        for (DisclosureSection *section : sheet.findChildren<DisclosureSection *>()) {
            section->setOpen(true);
        }
        sheet.setProblem(QString());
        texts << shownTexts(&sheet);
        sheet.close();
        delete window;
        return texts;
    }

    QTranslator *m_translator = nullptr;

private:
    QLocale m_locale;
};

TEST_P(InterfaceLanguageTest, noGermanTextIsLeft)
{
    // what a text may be: a translation, with values filled in, in any language (a language's
    // own name, a product's name and what the person or the agent wrote stay as they are)
    QList<QRegularExpression> translations;
    for (const char *code : {"en", "es", "fr", "ja"}) {
        for (const TranslationFiles::Message &message : TranslationFiles::read(QString::fromLatin1(code))) {
            translations << pattern(message.translation);
        }
    }
    QStringList data{QStringLiteral("Packliste"),
                     QStringLiteral("Alles dabei."),
                     QStringLiteral("com.example.packliste123"),
                     QStringLiteral("packliste"),
                     LanguageNames::name(QStringLiteral("de")),
                     QStringLiteral("iPhone-Simulator")};
    for (const Kestrova::Language &language : Kestrova::interfaceLanguages()) {
        data << QString::fromUtf8(language.name);
    }

    QStringList left;
    for (const QString &text : walk()) {
        const QString shown = text.trimmed();
        const bool words = shown.contains(QRegularExpression(QStringLiteral("\\p{L}")));
        // what a tool printed, or where it lies, is shown as it is
        const bool printed =
            shown.contains(toolsDir()) || shown.contains(QLatin1String("the stand-in has no rule for"));
        if (!words || printed || data.contains(shown) || left.contains(shown)) {
            continue;
        }
        const bool translated = std::any_of(translations.cbegin(), translations.cend(),
                                            [&](const QRegularExpression &p) { return p.match(shown).hasMatch(); });
        if (!translated) {
            left << shown;
        }
    }
    EXPECT_EQ(left, QStringList()) << "shown in German, or in no language at all";
}

INSTANTIATE_TEST_SUITE_P(, InterfaceLanguageTest, ::testing::Values("en", "ja"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
