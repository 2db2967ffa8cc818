#include "appstoretest.h"
#include "printers.h"

#include "appstore/storetexts.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

class StoreTextsTest : public AppStoreTest
{
protected:
    QString store() const { return project->dir() + QStringLiteral("/app/appstore"); }
    void put(const QString &relative, const QByteArray &content) const
    {
        writeFile(store() + QLatin1Char('/') + relative, content);
    }
};

TEST_F(StoreTextsTest, theFiveFields)
{
    const QList<AppStore::Field> &fields = AppStore::fields();
    ASSERT_EQ(fields.size(), 5);
    const struct
    {
        QString id;
        QString title;
        int limit;
    } expected[] = {
        {QStringLiteral("name"), QStringLiteral("Name"), 30},
        {QStringLiteral("subtitle"), QStringLiteral("Untertitel"), 30},
        {QStringLiteral("promotional_text"), QStringLiteral("Werbetext"), 170},
        {QStringLiteral("description"), QStringLiteral("Beschreibung"), 4000},
        {QStringLiteral("keywords"), QStringLiteral("Schlüsselwörter"), 100},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(fields.at(i).id, expected[i].id);
        EXPECT_EQ(fields.at(i).title, expected[i].title);
        EXPECT_EQ(fields.at(i).limit, expected[i].limit);
    }
    EXPECT_EQ(&AppStore::fields(), &fields) << "built once";
}

QCoro::Task<bool> agentAnswers(QStringList *prompts, QString prompt)
{
    prompts->append(prompt);
    co_return false;
}

TEST_F(StoreTextsTest, writeTextsSendsTheRequestOnce)
{
    const QString request = QString::fromUtf8(
        "Write the App Store texts for this app, for every language its UI supports (check .kestrova/screenshots.json "
        "or the localizations; at least the language the person writes in). For each language code create "
        "`appstore/<lang>/` with these plain-text files: name.txt (max 30 characters), subtitle.txt (max 30), "
        "promotional_text.txt (max 170), description.txt (max 4000; friendly, concrete, short paragraphs, no ALL "
        "CAPS, no claims the app can't keep), keywords.txt (max 100 characters, comma-separated, no spaces after "
        "commas, don't repeat words from the name). Use natural, gender-neutral language. Also write "
        "`appstore/privacy.html`: a short, honest privacy policy in those languages that matches what the code "
        "really does (e.g. data stays on the device), contact placeholder `CONTACT_EMAIL`. Also write "
        "`appstore/review_notes.txt` (English) with anything App Review needs to know. Don't change the app's code.");
    EXPECT_EQ(AppStore::storeTextsPrompt(), request);

    QStringList prompts;
    QCoro::waitFor(AppStore::writeTexts([&prompts](QString prompt) { return agentAnswers(&prompts, prompt); }));
    EXPECT_EQ(prompts, QStringList{request});
}

TEST_F(StoreTextsTest, languagesAreTheFoldersWithAName)
{
    EXPECT_TRUE(AppStore::languages(*project).isEmpty()) << "no appstore folder yet";

    put(QStringLiteral("en/name.txt"), "Packing List");
    put(QStringLiteral("fr/subtitle.txt"), "Pour partir");
    put(QStringLiteral("de/name.txt"), "Packliste");
    put(QStringLiteral("screenshots/de/1.png"), "png");
    put(QStringLiteral("build/ExportOptions.plist"), "plist");
    put(QStringLiteral("privacy.html"), "<html></html>");
    put(QStringLiteral("review_notes.txt"), "Nothing special.");
    put(QStringLiteral("pt-BR/name.txt"), "Lista");

    EXPECT_EQ(AppStore::languages(*project),
              QStringList({QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("pt-BR")}));
}

TEST_F(StoreTextsTest, textsAreReadTrimmedOrEmpty)
{
    const QByteArray description = QByteArray(4200, 'a');
    put(QStringLiteral("de/name.txt"), "\n  Packliste\n");
    put(QStringLiteral("de/subtitle.txt"), "\t Nie wieder etwas vergessen \r\n");
    put(QStringLiteral("de/description.txt"), description);
    put(QStringLiteral("de/promotional_text.txt"), "Gr\xFC\xDF"
                                                   "e");                    // Latin-1, not UTF-8
    put(QStringLiteral("en/name.txt"), "Packing \xE2\x82");                 // cut off inside a character
    put(QStringLiteral("en/subtitle.txt"), "Caf\xC3\xA9 \xF0\x9F\x98\x80"); // UTF-8 with an emoji
    put(QStringLiteral("fr/subtitle.txt"), "Pour partir");
    put(QStringLiteral("fr/name.txt"), "\xEF\xBB\xBF  Liste\n");         // a byte-order mark first
    put(QStringLiteral("fr/keywords.txt"), "valise,\xEF\xBB\xBFvoyage"); // one inside is text

    struct Case
    {
        QString language;
        QString field;
        QString text;
    };
    const Case cases[] = {
        {QStringLiteral("de"), QStringLiteral("name"), QStringLiteral("Packliste")},
        {QStringLiteral("de"), QStringLiteral("subtitle"), QStringLiteral("Nie wieder etwas vergessen")},
        {QStringLiteral("de"), QStringLiteral("description"), QString::fromLatin1(description)},
        {QStringLiteral("de"), QStringLiteral("keywords"), QString()},
        {QStringLiteral("de"), QStringLiteral("promotional_text"), QString()},
        {QStringLiteral("en"), QStringLiteral("name"), QString()},
        {QStringLiteral("en"), QStringLiteral("subtitle"), QString::fromUtf8("Café \xF0\x9F\x98\x80")},
        {QStringLiteral("fr"), QStringLiteral("subtitle"), QStringLiteral("Pour partir")},
        {QStringLiteral("fr"), QStringLiteral("name"), QStringLiteral("Liste")},
        {QStringLiteral("fr"), QStringLiteral("keywords"), QStringLiteral("valise,\uFEFFvoyage")},
        {QStringLiteral("it"), QStringLiteral("name"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.language + QLatin1Char('/') + c.field).toStdString());
        EXPECT_EQ(AppStore::text(*project, c.language, c.field), c.text);
    }
}

TEST_F(StoreTextsTest, aFifoOrADeviceReadsAsNoText)
{
    QDir().mkpath(store() + QStringLiteral("/de"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(store() + QStringLiteral("/de/name.txt")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), store() + QStringLiteral("/de/description.txt")));

    EXPECT_EQ(AppStore::text(*project, QStringLiteral("de"), QStringLiteral("name")), QString());
    EXPECT_EQ(AppStore::text(*project, QStringLiteral("de"), QStringLiteral("description")), QString());
}

} // namespace
