/*
 * Tests LanguagePicker and the localisation helpers against QSettings. The picker reads a flag and
 * an AppleLanguages list to show the stored choice. When another option is picked it asks before
 * restarting; on confirmation it stores the choice, relaunches the bundle through sh and open, and
 * calls its terminate hook. shownPicker swaps the real quit for a counter and uses a bundle path
 * full of quotes, so the relaunch command's quoting is tested. The last tests check
 * preferredLanguages, installTranslator and interfaceLocale, and remove the translators and
 * default locale they install.
 */
#include "descriptors.h"
#include "kestrovatest.h"
#include "printers.h"

#include "platform/l10n.h"
#include "platform/languagenames.h"
#include "runner/tools.h"
#include "setup/languagepicker.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QTranslator>

namespace {

class LanguagePickerTest : public KestrovaTest
{
protected:
    // Takes out Qt's own translations that installing the interface language put in.
    static void removeQtTranslators()
    {
        // Qt's translators are found by the object name qtbase under the application object; each
        // is uninstalled and deleted, so nothing from one test carries over.
        const auto installed = QCoreApplication::instance()->findChildren<QTranslator *>(QStringLiteral("qtbase"));
        for (QTranslator *translator : installed) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    // Writes only the values given; a nullopt leaves that key absent, so cases can tell "never
    // set" from "set to false" or "empty list".
    static void store(std::optional<bool> flag, std::optional<QStringList> languages)
    {
        QSettings settings;
        if (flag) {
            settings.setValue(QStringLiteral("kestrovaLanguageSet"), *flag);
        }
        if (languages) {
            settings.setValue(QStringLiteral("AppleLanguages"), *languages);
        }
        settings.sync();
    }

    // A shown picker that neither quits the test nor reopens anything real.
    std::unique_ptr<LanguagePicker> shownPicker()
    {
        auto picker = std::make_unique<LanguagePicker>();
        // The hook counts calls instead of quitting, so tests can check it ran exactly once.
        picker->setTerminateHook([this] { ++terminated; });
        picker->setBundlePath(bundle);
        picker->show();
        return picker;
    }

    static void press(LanguagePicker &picker, const QString &buttonText)
    {
        ASSERT_NE(picker.question(), nullptr);
        for (QAbstractButton *button : picker.question()->buttons()) {
            if (button->text() == buttonText) {
                button->click();
                return;
            }
        }
        FAIL() << "no button " << buttonText.toStdString();
    }

    int terminated = 0;
    // Quotes and an apostrophe in the bundle name check that the relaunch hands the path over as a
    // single argument.
    const QString bundle = TestWorld::temp() + QStringLiteral("/My \"Beta\" Kestrova's.app");
};

TEST_F(LanguagePickerTest, showsTheStoredChoiceOnlyWhenTheFlagIsSetAndTheLanguageIsOneOfTheFive)
{
    struct Case
    {
        const char *name;
        std::optional<bool> flag;
        std::optional<QStringList> languages;
        QString selected;
        QString shown;
    };
    // The stored list counts only when the flag is true and its language is one of de, en, es, fr
    // and ja; otherwise the system option is shown. For example ["ja", "en"] with the flag selects
    // ja.
    const Case cases[] = {
        {"first launch: the system's list alone", std::nullopt, QStringList{QStringLiteral("fr")},
         QStringLiteral("system"), QStringLiteral("Wie am Mac")},
        {"nothing stored", std::nullopt, std::nullopt, QStringLiteral("system"), QStringLiteral("Wie am Mac")},
        {"chosen English", true, QStringList{QStringLiteral("en")}, QStringLiteral("en"), QStringLiteral("English")},
        {"chosen Japanese", true, QStringList{QStringLiteral("ja"), QStringLiteral("en")}, QStringLiteral("ja"),
         QStringLiteral("日本語")},
        {"flag off", false, QStringList{QStringLiteral("es")}, QStringLiteral("system"), QStringLiteral("Wie am Mac")},
        {"empty list", true, QStringList{}, QStringLiteral("system"), QStringLiteral("Wie am Mac")},
        {"a language outside the five", true, QStringList{QStringLiteral("it")}, QStringLiteral("system"),
         QStringLiteral("Wie am Mac")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QSettings().clear();
        store(c.flag, c.languages);
        LanguagePicker picker;
        EXPECT_EQ(picker.selected(), c.selected);
        EXPECT_EQ(picker.comboBox()->currentText(), c.shown);
        // Building a picker without showing it raises no question and applies nothing.
        EXPECT_FALSE(picker.confirm());
        EXPECT_EQ(picker.applied(), std::nullopt);
    }
}

TEST_F(LanguagePickerTest, offersTheMacsLanguageThenTheFiveNamesVerbatim)
{
    LanguagePicker picker;
    QComboBox *combo = picker.comboBox();
    ASSERT_EQ(combo->count(), 7); // with the divider after the first option
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Wie am Mac"));
    EXPECT_EQ(combo->itemData(0).toString(), QStringLiteral("system"));
    const QStringList names{QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("Español"),
                            QStringLiteral("Français"), QStringLiteral("日本語")};
    const QStringList codes{QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("fr"),
                            QStringLiteral("ja")};
    for (int i = 0; i < 5; ++i) {
        // The five names sit at indices 2 to 6, each carrying its code as item data.
        EXPECT_EQ(combo->itemText(i + 2), names[i]);
        EXPECT_EQ(combo->itemData(i + 2).toString(), codes[i]);
    }
}

TEST_F(LanguagePickerTest, restartStoresTheLanguageReopensTheBundleAndQuitsOnce)
{
    addRule(Rule(QStringLiteral("open")).exit(0));
    auto picker = shownPicker();
    // Showing the picker records the option in effect, here the system one because nothing is
    // stored.
    EXPECT_EQ(picker->applied(), QStringLiteral("system"));

    // A different option raises the restart question; pressing Neu starten stores the choice and
    // closes the question.
    picker->choose(QStringLiteral("en"));
    EXPECT_TRUE(picker->confirm());
    EXPECT_EQ(picker->question()->text(), QStringLiteral("Kestrova startet kurz neu, um die Sprache zu wechseln."));
    press(*picker, QStringLiteral("Neu starten"));

    EXPECT_FALSE(picker->confirm());
    EXPECT_EQ(terminated, 1);
    const QSettings settings;
    EXPECT_EQ(settings.value(QStringLiteral("AppleLanguages")).toStringList(), QStringList{QStringLiteral("en")});
    EXPECT_EQ(settings.value(QStringLiteral("kestrovaLanguageSet")).toBool(), true);

    ASSERT_TRUE(waitUntil([&] { return calls(QStringLiteral("open")).size() == 1; }));
    const QList<Call> shell = calls(QStringLiteral("sh"));
    ASSERT_EQ(shell.size(), 1);
    // The bundle path reaches sh as $0, outside the script text, so its quotes need no escaping;
    // the sleep delays the open by 0.7 s.
    EXPECT_EQ(shell[0].args,
              (QStringList{QStringLiteral("-c"), QStringLiteral("sleep 0.7; %1 \"$0\"").arg(Tools::open()), bundle}));
    EXPECT_EQ(calls(QStringLiteral("open"))[0].args, QStringList{bundle});

    // the next start shows the choice, in every picker
    LanguagePicker next;
    EXPECT_EQ(next.selected(), QStringLiteral("en"));
    EXPECT_EQ(next.comboBox()->currentText(), QStringLiteral("English"));
}

TEST_F(LanguagePickerTest, choosingTheMacsLanguageRemovesTheStoredList)
{
    addRule(Rule(QStringLiteral("open")).exit(0));
    store(true, QStringList{QStringLiteral("fr")});
    auto picker = shownPicker();
    EXPECT_EQ(picker->applied(), QStringLiteral("fr"));
    picker->choose(QStringLiteral("system"));
    press(*picker, QStringLiteral("Neu starten"));

    const QSettings settings;
    // The system option removes the list and sets the flag to false, instead of storing "system"
    // as a language.
    EXPECT_FALSE(settings.contains(QStringLiteral("AppleLanguages")));
    EXPECT_EQ(settings.value(QStringLiteral("kestrovaLanguageSet")).toBool(), false);
    EXPECT_EQ(terminated, 1);
    EXPECT_TRUE(waitUntil([&] { return calls(QStringLiteral("open")).size() == 1; }));
}

TEST_F(LanguagePickerTest, cancelPutsThePickerBackWithoutAskingAgain)
{
    store(true, QStringList{QStringLiteral("es")});
    auto picker = shownPicker();
    picker->choose(QStringLiteral("ja"));
    ASSERT_TRUE(picker->confirm());
    // Abbrechen puts the combo back on the applied option and leaves settings and tools untouched.
    press(*picker, QStringLiteral("Abbrechen"));

    EXPECT_FALSE(picker->confirm());
    EXPECT_EQ(picker->selected(), QStringLiteral("es"));
    EXPECT_EQ(picker->comboBox()->currentText(), QStringLiteral("Español"));
    EXPECT_EQ(terminated, 0);
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(QSettings().value(QStringLiteral("AppleLanguages")).toStringList(), QStringList{QStringLiteral("es")});
}

TEST_F(LanguagePickerTest, theOptionInEffectNeverAsks)
{
    store(true, QStringList{QStringLiteral("de")});
    auto picker = shownPicker();
    QComboBox *combo = picker->comboBox();

    // the person picks the option already in effect
    combo->setCurrentIndex(combo->findData(QStringLiteral("de")));
    // setCurrentIndex alone does not emit activated, so the signal is emitted here as a user's
    // pick would emit it.
    Q_EMIT combo->activated(combo->currentIndex());
    EXPECT_FALSE(picker->confirm());

    // away and back without answering: back to the option in effect asks nothing more
    picker->choose(QStringLiteral("fr"));
    EXPECT_TRUE(picker->confirm());
    // Closing the question without a button counts as cancelling: the selection returns to de.
    picker->question()->close();
    EXPECT_FALSE(picker->confirm());
    EXPECT_EQ(picker->selected(), QStringLiteral("de"));
    picker->choose(QStringLiteral("de"));
    EXPECT_FALSE(picker->confirm());
    EXPECT_EQ(terminated, 0);
}

TEST_F(LanguagePickerTest, onLinuxTheRelaunchStartsTheOwnExecutableThroughTheSameShellForm)
{
    // a stand-in for the executable that notes its arguments
    const QString folder = TestWorld::temp() + QStringLiteral("/Kestrova \"App\" it's");
    // The script writes its open descriptors and its argument count into files next to itself.
    const QString executable =
        writeFile(folder + QStringLiteral("/kestrova"), "#!/bin/sh\n(ls -l /proc/$$/fd) > \"$(dirname \"$0\")/fds\"\n"
                                                        "echo \"started $#\" > \"$(dirname \"$0\")/marker\"\n");
    QFile(executable).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray tools = qgetenv("KESTROVA_TOOLS_DIR");
    // Without the tools folder, behavesAsMac is false, so relaunch starts the executable itself;
    // the variable is put back right after.
    qunsetenv("KESTROVA_TOOLS_DIR");
    ASSERT_FALSE(Tools::behavesAsMac());
    // A held inheritable descriptor that the relaunched program must not receive.
    const InheritableDescriptor held;
    LanguagePicker::relaunch(executable);
    qputenv("KESTROVA_TOOLS_DIR", tools);

    ASSERT_TRUE(waitUntil([&] { return QFile::exists(folder + QStringLiteral("/marker")); }));
    // The first wait only covers the file appearing; the second waits for its full text, where
    // "started 0" shows no arguments were passed.
    ASSERT_TRUE(waitUntil([&] { return readFile(folder + QStringLiteral("/marker")) == "started 0\n"; }));
    // every descriptor of the started program but the one its shell reads the script through
    QStringList descriptors;
    // ls -l lines read "N -> target"; the number is the last word before the arrow, and the
    // script's own file is left out.
    for (const QByteArray &entry : readFile(folder + QStringLiteral("/fds")).split('\n')) {
        const qsizetype arrow = entry.indexOf(" -> ");
        if (arrow >= 0 && entry.mid(arrow + 4) != QFile::encodeName(executable)) {
            descriptors << QString::fromUtf8(entry.left(arrow).split(' ').last());
        }
    }
    EXPECT_EQ(descriptors, QStringList({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_F(LanguagePickerTest, translatorFollowsTheStoredChoice)
{
    struct Case
    {
        const char *name;
        std::optional<bool> flag;
        std::optional<QStringList> languages;
        QStringList preferred;
    };
    const QStringList system = QLocale::system().uiLanguages();
    // Only a flagged choice among the five replaces the system's interface language list.
    const Case cases[] = {
        {"chosen English", true, QStringList{QStringLiteral("en")}, {QStringLiteral("en")}},
        {"chosen German", true, QStringList{QStringLiteral("de")}, {QStringLiteral("de")}},
        {"the Mac's own", false, QStringList{QStringLiteral("en")}, system},
        {"outside the five", true, QStringList{QStringLiteral("it")}, system},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QSettings().clear();
        store(c.flag, c.languages);
        EXPECT_EQ(Kestrova::preferredLanguages(), c.preferred);
    }

    const QLocale locale;
    QSettings().clear();
    store(true, QStringList{QStringLiteral("ja")});
    // ja has a translation in the resources, so a translator comes back with that file path.
    QTranslator *translator = Kestrova::installTranslator(QCoreApplication::instance());
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(translator->filePath(), QStringLiteral(":/i18n/kestrova_ja.qm"));
    QCoreApplication::removeTranslator(translator);
    delete translator;

    QSettings().clear();
    store(true, QStringList{QStringLiteral("de")});
    // For de no translator is returned, yet the default locale still becomes German.
    EXPECT_EQ(Kestrova::installTranslator(QCoreApplication::instance()), nullptr);
    EXPECT_EQ(QLocale().language(), QLocale::German);
    // Removes Qt's translators and restores the default locale, so later tests see the original
    // language.
    removeQtTranslators();
    QLocale::setDefault(locale);
}

TEST_F(LanguagePickerTest, datesLanguageNamesAndQtsOwnTextsFollowTheInterfaceLanguage)
{
    // the system's region where the language has formats for it
    const QLocale germany(QLocale::German, QLocale::Germany);
    // The system's region is kept where the language has formats for it, as English in Germany
    // shows; for Japanese it becomes Japan.
    EXPECT_EQ(Kestrova::interfaceLocale(QStringLiteral("de"), germany), germany);
    EXPECT_EQ(Kestrova::interfaceLocale(QStringLiteral("en"), germany), QLocale(QLocale::English, QLocale::Germany));
    EXPECT_EQ(Kestrova::interfaceLocale(QStringLiteral("ja"), germany), QLocale(QLocale::Japanese, QLocale::Japan));

    const QLocale locale;
    store(true, QStringList{QStringLiteral("ja")});
    QTranslator *translator = Kestrova::installTranslator(QCoreApplication::instance());
    ASSERT_NE(translator, nullptr);
    const QDate sunday(2026, 12, 13);
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
    // Installing the translator also set the default locale, so weekday names and LanguageNames
    // follow Japanese.
    EXPECT_EQ(QLocale().toString(sunday, QStringLiteral("dddd")), QStringLiteral("日曜日"));
    EXPECT_EQ(LanguageNames::name(QStringLiteral("de")), QStringLiteral("ドイツ語"));
    // Qt's standard buttons and text menus
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));

    QCoreApplication::removeTranslator(translator);
    delete translator;
    removeQtTranslators();
    QLocale::setDefault(locale);
    // With every translator removed, Qt's text falls back to its untranslated source.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

} // namespace
