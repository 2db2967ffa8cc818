#include "filesizelimit.h"
#include "kestrovatest.h"
#include "printers.h"
#include "processes.h"

#include "platform/textfiles.h"
#include "projects/isodate.h"
#include "projects/projectstore.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTimeZone>

#include <cerrno>
#include <cstdio>
#include <functional>

#include <csignal>
#include <sys/stat.h>

namespace {

class ProjectStoreTest : public KestrovaTest
{
protected:
    static QString projectDir(const QString &id) { return QDir(ProjectStore::root()).filePath(id); }

    static void writeProject(const QString &id, const QByteArray &projectJson, const QByteArray &chatJson = {})
    {
        writeFile(projectDir(id) + QStringLiteral("/project.json"), projectJson);
        if (!chatJson.isNull()) {
            writeFile(projectDir(id) + QStringLiteral("/chat.json"), chatJson);
        }
    }

    static QByteArray info(const QString &created = QStringLiteral("2026-12-01T10:00:00Z"),
                           const QByteArray &extra = {})
    {
        return R"({"name": "Wetter", "target": "Wetter", "bundleID": "com.example.wetter123", "created": ")" +
               created.toUtf8() + '"' + extra + "}";
    }

    static QByteArray message(const QByteArray &role = "user", const QByteArray &date = "2026-12-01T10:00:00Z")
    {
        return R"({"id": "6f9619ff-8b86-d011-b42d-00cf4fc964ff", "role": ")" + role +
               R"(", "text": "Hallo", "date": ")" + date + R"("})";
    }

    static QStringList ids(const ProjectStore &store)
    {
        QStringList result;
        for (const ProjectPtr &p : store.projects()) {
            result << p->id();
        }
        return result;
    }
};

TEST_F(ProjectStoreTest, rootIsKestrovaInTheDocumentsFolderAndIsCreated)
{
    ProjectStore store;
    store.waitForChats();
    EXPECT_EQ(ProjectStore::root(), documents() + QStringLiteral("/Kestrova"));
    EXPECT_TRUE(QDir(ProjectStore::root()).exists());
    EXPECT_TRUE(store.projects().isEmpty());
}

TEST_F(ProjectStoreTest, projectFileDecodingTable)
{
    struct Case
    {
        const char *id;
        QByteArray json;
        bool listed;
    };
    const Case cases[] = {
        {"plain", info(), true},
        {"null session", info(QStringLiteral("2026-12-01T10:00:00Z"), R"(, "sessionID": null, "uploaded": null)"),
         true},
        {"fractional date", info(QStringLiteral("2026-12-01T10:00:00.250Z")), true},
        {"offset date", info(QStringLiteral("2026-12-01T11:00:00+01:00")), true},
        {"no bundle id", R"({"name": "A", "target": "A", "created": "2026-12-01T10:00:00Z"})", false},
        {"number name", R"({"name": 3, "target": "A", "bundleID": "b", "created": "2026-12-01T10:00:00Z"})", false},
        {"bad date", info(QStringLiteral("1 December 2026")), false},
        {"date without zone", info(QStringLiteral("2026-12-01T10:00:00")), false},
        {"date that UTC puts past year 9999", info(QStringLiteral("9999-12-31T23:59:59-01:00")), false},
        {"session of wrong type", info(QStringLiteral("2026-12-01T10:00:00Z"), R"(, "sessionID": 5)"), false},
        {"bad uploaded", info(QStringLiteral("2026-12-01T10:00:00Z"), R"(, "uploaded": "yesterday")"), false},
        {"not json", "{", false},
        {"array", "[]", false},
        // fields that end up in paths and command lines follow their rules, or the file is unreadable
        {"target leaving the folder",
         R"({"name": "A", "target": "../../../../escaped", "bundleID": "a.b.c", )"
         R"("created": "2026-12-01T10:00:00Z"})",
         false},
        {"target with a space",
         R"({"name": "A", "target": "Mein Spiel", "bundleID": "a.b.c", )"
         R"("created": "2026-12-01T10:00:00Z"})",
         false},
        {"target starting with a digit",
         R"({"name": "A", "target": "7Minuten", "bundleID": "a.b.c", )"
         R"("created": "2026-12-01T10:00:00Z"})",
         false},
        {"empty target", R"({"name": "A", "target": "", "bundleID": "a.b.c", "created": "2026-12-01T10:00:00Z"})",
         false},
        {"target of other letters",
         R"({"name": "A", "target": "Caf\u00e9", "bundleID": "a.b.c", )"
         R"("created": "2026-12-01T10:00:00Z"})",
         false},
        {"bundle id that is an option",
         R"({"name": "A", "target": "A", "bundleID": "--help", )"
         R"("created": "2026-12-01T10:00:00Z"})",
         false},
        {"bundle id with a slash",
         R"({"name": "A", "target": "A", "bundleID": "com.example/wetter.x", )"
         R"("created": "2026-12-01T10:00:00Z"})",
         false},
        {"bundle id of two parts",
         R"({"name": "A", "target": "A", "bundleID": "de.anna", )"
         R"("created": "2026-12-01T10:00:00Z"})",
         false},
        {"bundle id with a line break",
         R"({"name": "A", "target": "A", "bundleID": "de.anna.x\n", )"
         R"("created": "2026-12-01T10:00:00Z"})",
         false},
        {"chosen bundle id",
         R"({"name": "A", "target": "App7", "bundleID": "De.Anna-B.app7", )"
         R"("created": "2026-12-01T10:00:00Z"})",
         true},
        // a session that could pass for an option or holds a control character is no session
        {"session option", info(QStringLiteral("2026-12-01T10:00:00Z"), R"(, "sessionID": "--x")"), true},
        {"session line break", info(QStringLiteral("2026-12-01T10:00:00Z"), R"(, "sessionID": "abc\ndef")"), true},
        {"session escape", info(QStringLiteral("2026-12-01T10:00:00Z"), R"(, "sessionID": "abc\u001bdef")"), true},
        {"session empty", info(QStringLiteral("2026-12-01T10:00:00Z"), R"(, "sessionID": "")"), true},
        {"kept session",
         info(QStringLiteral("2026-12-01T10:00:00Z"), R"(, "sessionID": "5b8e1c2a-3f4d-4e6a-9b7c-1d2e3f4a5b6c")"),
         true},
    };
    for (const Case &c : cases) {
        writeProject(QString::fromLatin1(c.id), c.json);
    }
    writeFile(ProjectStore::root() + QStringLiteral("/stray.txt"), "not a project");
    QDir().mkpath(ProjectStore::root() + QStringLiteral("/empty folder"));

    ProjectStore store;
    store.waitForChats();
    for (const Case &c : cases) {
        EXPECT_EQ(store.find(QString::fromLatin1(c.id)) != nullptr, c.listed) << c.id;
    }
    const ProjectPtr plain = store.find(QStringLiteral("null session"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->info().sessionID, std::nullopt);
    EXPECT_EQ(plain->info().uploaded, std::nullopt);
    EXPECT_EQ(store.find(QStringLiteral("offset date"))->info().created,
              QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC));
    for (const Case &c : cases) {
        if (const ProjectPtr project = store.find(QString::fromLatin1(c.id));
            project && QByteArrayView(c.id).startsWith("session ")) {
            EXPECT_EQ(project->info().sessionID, std::nullopt) << c.id;
        }
    }
    const ProjectPtr kept = store.find(QStringLiteral("kept session"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->info().sessionID, QStringLiteral("5b8e1c2a-3f4d-4e6a-9b7c-1d2e3f4a5b6c"));
    // a file that is not listed is left as it was
    for (const Case &c : cases) {
        EXPECT_EQ(readFile(projectDir(QString::fromLatin1(c.id)) + QStringLiteral("/project.json")), c.json) << c.id;
    }
}

TEST_F(ProjectStoreTest, aProjectFilePastTheBoundIsUnreadableAndTheOthersLoad)
{
    writeProject(QStringLiteral("vorher"), info());
    writeProject(QStringLiteral("nachher"), info());
    // padded with spaces, which JSON allows around its values
    QByteArray atBound = info();
    atBound.append(TextFiles::smallFileLimit - atBound.size(), ' ');
    writeProject(QStringLiteral("at the bound"), atBound);
    writeProject(QStringLiteral("past the bound"), atBound + ' ');
    // a sparse file: it costs no disk, and reading it whole would need 6 GiB
    const QString huge = projectDir(QStringLiteral("huge")) + QStringLiteral("/project.json");
    QDir().mkpath(projectDir(QStringLiteral("huge")));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(6) << 30));
    }

    ProjectStore store;
    store.waitForChats();
    QStringList listed = ids(store);
    listed.sort();
    EXPECT_EQ(listed,
              (QStringList{QStringLiteral("at the bound"), QStringLiteral("nachher"), QStringLiteral("vorher")}));
    EXPECT_EQ(QFileInfo(huge).size(), qint64(6) << 30) << "left as it was";
}

TEST_F(ProjectStoreTest, hiddenFoldersAreListedToo)
{
    writeProject(QStringLiteral(".versteckt"), info());
    ProjectStore store;
    store.waitForChats();
    EXPECT_EQ(ids(store), QStringList{QStringLiteral(".versteckt")});
}

TEST_F(ProjectStoreTest, chatThatDoesNotDecodeGivesAnEmptyChat)
{
    struct Case
    {
        const char *id;
        QByteArray chat;
        int count;
    };
    const Case cases[] = {
        {"good", "[" + message() + "," + message("assistant") + "]", 2},
        {"missing", QByteArray(), 0},
        {"system role", "[" + message() + "," + message("system") + "]", 0},
        {"bad date", "[" + message("user", "gestern") + "]", 0},
        {"date that UTC puts past year 9999", "[" + message("user", "9999-12-31T23:59:59-01:00") + "]", 0},
        {"bad id", R"([{"id": "nope", "role": "user", "text": "x", "date": "2026-12-01T10:00:00Z"}])", 0},
        {"no text",
         R"([{"id": "6F9619FF-8B86-D011-B42D-00CF4FC964FF", "role": "user", "date": "2026-12-01T10:00:00Z"}])", 0},
        {"garbage", "\xff\xfe", 0},
    };
    for (const Case &c : cases) {
        writeProject(QString::fromLatin1(c.id), info(), c.chat);
    }
    ProjectStore store;
    store.waitForChats();
    for (const Case &c : cases) {
        const ProjectPtr project = store.find(QString::fromLatin1(c.id));
        ASSERT_TRUE(project) << c.id;
        EXPECT_EQ(project->messages().size(), c.count) << c.id;
    }
}

TEST_F(ProjectStoreTest, sortsNewestFirstAndKeepsListingOrderForEqualTimes)
{
    writeProject(QStringLiteral("old"), info(QStringLiteral("2026-01-01T00:00:00Z")));
    writeProject(QStringLiteral("new"), info(QStringLiteral("2026-12-01T00:00:00Z")));
    const QStringList twins = {QStringLiteral("twin-a"), QStringLiteral("twin-b"), QStringLiteral("twin-c"),
                               QStringLiteral("twin-d")};
    for (const QString &id : twins) {
        writeProject(id, info(QStringLiteral("2026-06-01T00:00:00Z")));
    }
    QStringList listing;
    QDirIterator it(ProjectStore::root(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString id = QFileInfo(it.next()).fileName();
        if (id.startsWith(QLatin1String("twin"))) {
            listing << id;
        }
    }

    ProjectStore store;
    store.waitForChats();
    EXPECT_EQ(ids(store), QStringList{QStringLiteral("new")} + listing + QStringList{QStringLiteral("old")});
}

TEST_F(ProjectStoreTest, savesAfterAppendsAndReplacementsLeaveTheLatestListInTheIndentedForm)
{
    writeProject(QStringLiteral("p"), info());
    ProjectStore store;
    store.waitForChats();
    const ProjectPtr project = store.find(QStringLiteral("p"));
    ASSERT_TRUE(project);
    QList<ChatMessage> expected;
    const auto add = [&](const QString &text) {
        ChatMessage message = ChatMessage::make(ChatMessage::Role::assistant, text);
        message.date = QDateTime(QDate(2026, 12, 2), QTime(8, 30, int(expected.size())), Qt::UTC);
        expected << message;
        project->append(message);
    };
    // saves follow each other faster than the disk: each one must still land whole and in order
    for (int i = 0; i < 50; ++i) {
        add(QStringLiteral("Eintrag %1 mit \"Zeichen\" / und\nZeilen").arg(i));
        project->save();
    }
    expected = expected.mid(10, 20);
    project->setMessages(expected);
    project->save();
    add(QStringLiteral("Danach"));
    project->save();
    Project::waitForAllSaves();

    const QByteArray saved = readFile(projectDir(QStringLiteral("p")) + QStringLiteral("/chat.json"));
    EXPECT_EQ(ChatMessage::decodeList(saved), expected);
    QJsonArray array;
    for (const ChatMessage &message : std::as_const(expected)) {
        array.append(message.toJson());
    }
    EXPECT_EQ(saved, QJsonDocument(array).toJson(QJsonDocument::Indented)) << "the indented form of the whole list";
    EXPECT_EQ(ChatMessage::encodeList({}), QJsonDocument(QJsonArray()).toJson(QJsonDocument::Indented));
}

// Entries of a chat with fixed times, so their bytes are known.
QList<ChatMessage> entries(int count, int from = 0)
{
    QList<ChatMessage> list;
    for (int i = from; i < from + count; ++i) {
        ChatMessage message = ChatMessage::make(i % 2 ? ChatMessage::Role::assistant : ChatMessage::Role::user,
                                                QStringLiteral("Eintrag %1 mit \"Zeichen\", {Klammern} und ]").arg(i));
        message.date = QDateTime(QDate(2026, 12, 2), QTime(8, 0, i % 60), Qt::UTC);
        message.id = QUuid(uint(i + 1), 0x8b86, 0xd011, 0xb4, 0x2d, 0x00, 0xcf, 0x4f, 0xc9, 0x64, 0xff);
        list << message;
    }
    return list;
}

ino_t inodeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(ProjectStoreTest, aNewEntryIsAddedToTheFileAndOnlyAReplacedListIsWrittenWhole)
{
    const QList<ChatMessage> old = entries(3);
    writeProject(QStringLiteral("p"), info(), ChatMessage::encodeList(old));
    writeProject(QStringLiteral("leer"), info(), ChatMessage::encodeList({}));
    ProjectStore store;
    store.waitForChats();
    for (const QString id : {QStringLiteral("p"), QStringLiteral("leer")}) {
        SCOPED_TRACE(id.toStdString());
        const ProjectPtr project = store.find(id);
        const QString chat = projectDir(id) + QStringLiteral("/chat.json");
        const ino_t before = inodeOf(chat);
        QList<ChatMessage> expected = project->messages();
        for (const ChatMessage &message : entries(2, 10)) {
            project->append(message);
            project->save();
            expected << message;
        }
        Project::waitForAllSaves();
        EXPECT_EQ(inodeOf(chat), before) << "added in place, not written anew";
        EXPECT_EQ(readFile(chat), ChatMessage::encodeList(expected)) << "the same bytes as a whole write";

        project->setMessages(entries(1, 20));
        project->save();
        Project::waitForAllSaves();
        EXPECT_NE(inodeOf(chat), before) << "a replaced list is written whole";
        EXPECT_EQ(readFile(chat), ChatMessage::encodeList(entries(1, 20)));
    }
}

TEST_F(ProjectStoreTest, aChatCutWhileAnEntryWasAddedKeepsEveryCompleteEntry)
{
    // the file before the addition and after it; a crash leaves any first part of the new bytes
    // over the old closing bracket
    const QList<ChatMessage> kept = entries(2);
    const QList<ChatMessage> all = kept + entries(1, 2);
    const QByteArray before = ChatMessage::encodeList(kept);
    const QByteArray after = ChatMessage::encodeList(all);
    const qsizetype from = before.size() - 3;
    const qsizetype lastBrace = after.lastIndexOf('}');
    QStringList ids;
    for (qsizetype cut = from; cut < after.size(); ++cut) {
        const QByteArray file = after.left(cut) + (cut < before.size() ? before.mid(cut) : QByteArray());
        ids << QStringLiteral("cut-%1").arg(cut, 5, 10, QLatin1Char('0'));
        writeProject(ids.last(), info(), file);
    }
    ProjectStore store;
    store.waitForChats();
    const ChatMessage next = entries(1, 30).constFirst();
    for (qsizetype cut = from; cut < after.size(); ++cut) {
        const QString id = ids[cut - from];
        SCOPED_TRACE(id.toStdString());
        const ProjectPtr project = store.find(id);
        ASSERT_TRUE(project);
        const QList<ChatMessage> expected = cut > lastBrace ? all : kept;
        EXPECT_EQ(project->messages(), expected);
        project->append(next);
        project->save();
    }
    Project::waitForAllSaves();
    for (qsizetype cut = from; cut < after.size(); ++cut) {
        const QString id = ids[cut - from];
        SCOPED_TRACE(id.toStdString());
        const QList<ChatMessage> expected = (cut > lastBrace ? all : kept) + QList<ChatMessage>{next};
        EXPECT_EQ(readFile(projectDir(id) + QStringLiteral("/chat.json")), ChatMessage::encodeList(expected));
        EXPECT_TRUE(QDir(projectDir(id)).entryList({QStringLiteral("chat.json.unreadable-*")}).isEmpty());
        // the file as found stays beside it whenever the repair left bytes of it out
        const QByteArray file = after.left(cut) + (cut < before.size() ? before.mid(cut) : QByteArray());
        const bool whole = ChatMessage::encodeList(cut > lastBrace ? all : kept).startsWith(file);
        const QStringList aside = QDir(projectDir(id)).entryList({QStringLiteral("chat.json.cut-*")});
        ASSERT_EQ(aside.size(), whole ? 0 : 1);
        if (!whole) {
            EXPECT_EQ(readFile(projectDir(id) + QLatin1Char('/') + aside[0]), file);
        }
    }
}

TEST_F(ProjectStoreTest, aCutChatIsRepairedOnlyWhenWhatFollowsItsLastEntryIsACutAddition)
{
    const QList<ChatMessage> three = entries(3);
    const QByteArray one = ChatMessage::encodeEntry(three[0]);
    const QByteArray two = ChatMessage::encodeEntry(three[1]);
    const QByteArray whole = ChatMessage::encodeList(three);
    ChatMessage imaged = three[2];
    imaged.image = QStringLiteral("bild.png");
    const QByteArray withImage = ChatMessage::encodeEntry(imaged);
    // a stray double quote early on, and an entry cut in the middle with whole entries after it:
    // read up to the damage they look like a cut addition
    QByteArray strayQuote = whole;
    strayQuote.insert(whole.indexOf("Eintrag 0"), '"');
    const QByteArray cutInTheMiddle = "[\n" + one.left(one.indexOf("\"role\"")) + ",\n" + two + "\n]\n";
    const struct
    {
        const char *id;
        QByteArray chat;
        int count; // -1: unreadable, set aside at the next save
    } cases[] = {
        {"first entry cut", "[\n" + one.left(40), 0},
        {"first entry cut over the bracket", "[\n \n", 0},
        {"entry with an image cut", "[\n" + one + ",\n" + withImage.left(withImage.indexOf("png") + 1), 1},
        {"cut after an image", "[\n" + one + ",\n" + withImage.left(withImage.indexOf("\"role\"") + 3), 1},
        {"cut in an escape", "[\n" + one + ",\n" + two.left(two.indexOf("\\\"Zeichen") + 1), 1},
        {"comma over the bracket", "[\n" + one + ",]\n", 1},
        {"hand-written entry cut", "[\n    {\"id\": \"6F96", -1},
        {"stray double quote in an early entry", strayQuote, -1},
        {"entry cut in the middle with whole entries after it", cutInTheMiddle, -1},
        {"cut entry with keys out of order", "[\n" + one + ",\n    {\n        \"role\": \"user\",", -1},
        {"raw line break in a cut text", "[\n" + one + ",\n" + two.left(two.indexOf("Eintrag")) + "a\nb", -1},
        {"another value after the entry", "[\n" + one + ",\n    7", -1},
        {"text after the entry", "[\n" + one + "\n    garbage", -1},
        {"closed list with garbage after it", "[\n" + one + "\n] x", -1},
        {"no list", "{\"id\": 1", -1},
        {"empty file", "", -1},
    };
    for (const auto &c : cases) {
        writeProject(QString::fromLatin1(c.id), info(), c.chat);
    }
    ProjectStore store;
    store.waitForChats();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const ProjectPtr project = store.find(QString::fromLatin1(c.id));
        ASSERT_TRUE(project);
        EXPECT_EQ(project->messages().size(), std::max(c.count, 0));
        project->save();
    }
    Project::waitForAllSaves();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const QStringList aside =
            QDir(projectDir(QString::fromLatin1(c.id))).entryList({QStringLiteral("chat.json.unreadable-*")});
        ASSERT_EQ(aside.size(), c.count < 0 ? 1 : 0);
        if (c.count < 0) {
            EXPECT_EQ(readFile(projectDir(QString::fromLatin1(c.id)) + QLatin1Char('/') + aside[0]), c.chat);
        }
        // what a repair left out is kept beside the repaired chat
        const QStringList cut =
            QDir(projectDir(QString::fromLatin1(c.id))).entryList({QStringLiteral("chat.json.cut-*")});
        ASSERT_EQ(cut.size(), c.count < 0 ? 0 : 1);
        if (c.count >= 0) {
            EXPECT_EQ(readFile(projectDir(QString::fromLatin1(c.id)) + QLatin1Char('/') + cut[0]), c.chat);
        }
    }
}

TEST_F(ProjectStoreTest, aChatTooBigForTheMemoryIsLeftAsItIsForTheRun)
{
    // where the system grants any allocation, reading the file whole would fill the memory instead
    if (readFile(QStringLiteral("/proc/sys/vm/overcommit_memory")).trimmed() == "1") {
        GTEST_SKIP() << "the system promises memory of any size";
    }
    writeProject(QStringLiteral("riesig"), info());
    writeProject(QStringLiteral("klein"), info(), ChatMessage::encodeList(entries(2)));
    const QString chat = projectDir(QStringLiteral("riesig")) + QStringLiteral("/chat.json");
    qint64 size = 0;
    {
        // sparse, so it costs no disk: the largest the file system allows of these
        QFile file(chat);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const int bits : {46, 43, 40}) {
            if (file.resize(qint64(1) << bits)) {
                size = qint64(1) << bits;
                break;
            }
        }
    }
    if (size == 0) {
        GTEST_SKIP() << "the file system holds no file of a terabyte";
    }

    ProjectStore store;
    store.waitForChats();
    const ProjectPtr project = store.find(QStringLiteral("riesig"));
    ASSERT_TRUE(project);
    EXPECT_TRUE(project->messages().isEmpty());
    EXPECT_EQ(store.find(QStringLiteral("klein"))->messages(), entries(2));

    project->append(ChatMessage::make(ChatMessage::Role::user, QStringLiteral("Neu")));
    project->save();
    Project::waitForAllSaves();
    EXPECT_TRUE(waitUntil([&] { return project->saveFailure().has_value(); })) << "the failed save is shown";
    EXPECT_EQ(QFileInfo(chat).size(), size) << "never written";
    EXPECT_EQ(QDir(projectDir(QStringLiteral("riesig"))).entryList({QStringLiteral("chat.json*")}),
              QStringList{QStringLiteral("chat.json")})
        << "never set aside";
}

TEST_F(ProjectStoreTest, aChatChangedOutsideBetweenTwoSavesIsWrittenWhole)
{
    const QString outside = TestWorld::temp() + QStringLiteral("/outside.json");
    const struct
    {
        const char *id;
        std::function<void(const QString &chat)> change;
    } cases[] = {
        {"removed", [](const QString &chat) { QFile::remove(chat); }},
        {"replaced by another list",
         [](const QString &chat) {
             writeFile(chat + QStringLiteral(".new"), ChatMessage::encodeList(entries(4, 40)));
             ASSERT_EQ(std::rename(QFile::encodeName(chat + QStringLiteral(".new")).constData(),
                                   QFile::encodeName(chat).constData()),
                       0);
         }},
        {"grown by someone",
         [](const QString &chat) {
             QFile file(chat);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("\n");
         }},
        {"made a link",
         [&outside](const QString &chat) {
             writeFile(outside, ChatMessage::encodeList(entries(1, 50)));
             QFile::remove(chat);
             ASSERT_TRUE(QFile::link(outside, chat));
         }},
    };
    for (const auto &c : cases) {
        writeProject(QString::fromLatin1(c.id), info(), ChatMessage::encodeList(entries(2)));
    }
    ProjectStore store;
    store.waitForChats();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const ProjectPtr project = store.find(QString::fromLatin1(c.id));
        const QString chat = projectDir(project->id()) + QStringLiteral("/chat.json");
        project->append(entries(1, 10).constFirst());
        project->save();
        Project::waitForAllSaves();
        c.change(chat);
        project->append(entries(1, 11).constFirst());
        project->save();
        Project::waitForAllSaves();
        EXPECT_FALSE(QFileInfo(chat).isSymLink());
        EXPECT_EQ(readFile(chat), ChatMessage::encodeList(entries(2) + entries(2, 10)));
    }
    EXPECT_EQ(readFile(outside), ChatMessage::encodeList(entries(1, 50))) << "never written through a link";
}

TEST_F(ProjectStoreTest, projectFileIsWrittenOnlyWhenItsBytesChange)
{
    writeProject(QStringLiteral("p"), info());
    ProjectStore store;
    store.waitForChats();
    const ProjectPtr project = store.find(QStringLiteral("p"));
    const QString path = projectDir(QStringLiteral("p")) + QStringLiteral("/project.json");
    project->save();
    Project::waitForAllSaves();
    EXPECT_EQ(readFile(path), project->info().encode()) << "read in another form, so written once";
    const auto stamp = TextFiles::stampOf(path);
    ASSERT_TRUE(stamp);
    project->save();
    Project::waitForAllSaves();
    EXPECT_EQ(TextFiles::stampOf(path), stamp) << "the same record is not written again";

    ProjectInfo changed = project->info();
    changed.sessionID = QStringLiteral("sitzung");
    project->setInfo(changed);
    project->save();
    Project::waitForAllSaves();
    EXPECT_EQ(ProjectInfo::decode(readFile(path)), changed);

    QFile::remove(path);
    project->save();
    Project::waitForAllSaves();
    EXPECT_EQ(ProjectInfo::decode(readFile(path)), changed) << "written again once it is gone";
}

TEST_F(ProjectStoreTest, entriesAddedBeforeTheChatIsReadFollowTheReadOnes)
{
    writeProject(QStringLiteral("p"), info(), ChatMessage::encodeList(entries(3)));
    const QByteArray infoBytes = readFile(projectDir(QStringLiteral("p")) + QStringLiteral("/project.json"));
    const auto project = std::make_shared<Project>(projectDir(QStringLiteral("p")), *ProjectInfo::decode(infoBytes),
                                                   infoBytes, std::nullopt);
    QSignalSpy loaded(project.get(), &Project::chatLoaded);
    EXPECT_FALSE(project->isChatLoaded());
    EXPECT_TRUE(project->messages().isEmpty());

    // the save waits for the chat on the disk: it is never written over by the one new entry
    project->append(entries(1, 10).constFirst());
    project->save();
    Project::waitForAllSaves();
    EXPECT_EQ(readFile(projectDir(QStringLiteral("p")) + QStringLiteral("/chat.json")),
              ChatMessage::encodeList(entries(3) + entries(1, 10)));

    ASSERT_TRUE(loaded.wait());
    EXPECT_TRUE(project->isChatLoaded());
    EXPECT_EQ(project->messages(), entries(3) + entries(1, 10));
    project->append(entries(1, 11).constFirst());
    project->save();
    Project::waitForAllSaves();
    EXPECT_EQ(readFile(projectDir(QStringLiteral("p")) + QStringLiteral("/chat.json")),
              ChatMessage::encodeList(entries(3) + entries(2, 10)));
}

TEST_F(ProjectStoreTest, aFailedSaveIsReportedUntilALaterOneReachesTheDisk)
{
    writeProject(QStringLiteral("p"), info(), ChatMessage::encodeList(entries(3)));
    ProjectStore store;
    store.waitForChats();
    const ProjectPtr project = store.find(QStringLiteral("p"));
    const QString chat = projectDir(QStringLiteral("p")) + QStringLiteral("/chat.json");
    QSignalSpy changed(project.get(), &Project::saveFailureChanged);
    {
        const FileSizeLimit full(rlim_t(QFileInfo(chat).size()));
        project->append(entries(1, 10).constFirst());
        project->save();
        Project::waitForAllSaves();
        ASSERT_TRUE(changed.wait());
        EXPECT_EQ(project->saveFailure(), TextFiles::errorText(EFBIG));
        project->append(entries(1, 11).constFirst());
        project->save();
        Project::waitForAllSaves();
    }
    EXPECT_EQ(project->saveFailure(), TextFiles::errorText(EFBIG)) << "the second failure keeps the line";
    project->save();
    Project::waitForAllSaves();
    ASSERT_TRUE(changed.wait());
    EXPECT_EQ(project->saveFailure(), std::nullopt);
    EXPECT_EQ(readFile(chat), ChatMessage::encodeList(entries(3) + entries(2, 10))) << "the retry writes it whole";
}

TEST_F(ProjectStoreTest, saveWritesPrettyJsonWithoutEmptyOptionalsAndReadsBack)
{
    writeProject(QStringLiteral("p"), info(QStringLiteral("2026-12-01T10:00:00Z"), R"(, "sessionID": null)"));
    ProjectStore store;
    store.waitForChats();
    const ProjectPtr project = store.find(QStringLiteral("p"));
    ASSERT_TRUE(project);

    ChatMessage withFraction = ChatMessage::make(ChatMessage::Role::assistant, QStringLiteral("Fertig."));
    withFraction.date = QDateTime(QDate(2026, 12, 2), QTime(8, 30, 15, 640), Qt::UTC);
    withFraction.id = QUuid::fromString(QStringLiteral("6f9619ff-8b86-d011-b42d-00cf4fc964ff"));
    ChatMessage imaged = ChatMessage::make(ChatMessage::Role::status, QStringLiteral("Bild"));
    imaged.image = QStringLiteral("screens/1.png");
    project->append(withFraction);
    project->append(imaged);
    project->save();
    Project::waitForAllSaves();

    const QByteArray projectJson = readFile(projectDir(QStringLiteral("p")) + QStringLiteral("/project.json"));
    EXPECT_TRUE(projectJson.contains("\n    \"")) << "pretty-printed";
    EXPECT_FALSE(projectJson.contains("sessionID"));
    EXPECT_FALSE(projectJson.contains("uploaded"));
    const QByteArray chatJson = readFile(projectDir(QStringLiteral("p")) + QStringLiteral("/chat.json"));
    EXPECT_TRUE(chatJson.contains("\"6F9619FF-8B86-D011-B42D-00CF4FC964FF\""));
    EXPECT_TRUE(chatJson.contains("\"2026-12-02T08:30:15Z\""));
    EXPECT_EQ(chatJson.count("\"image\""), 1);

    ProjectStore reread;
    reread.waitForChats();
    const ProjectPtr back = reread.find(QStringLiteral("p"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->info(), project->info());
    ASSERT_EQ(back->messages().size(), 2);
    EXPECT_NE(back->messages()[0], withFraction) << "fractions of a second are dropped";
    EXPECT_EQ(back->messages()[0].date, QDateTime(QDate(2026, 12, 2), QTime(8, 30, 15), Qt::UTC));
    EXPECT_EQ(back->messages()[1].image, imaged.image);
}

TEST_F(ProjectStoreTest, unreadableChatIsSetAsideBeforeTheNextSave)
{
    const QByteArray broken = "[" + message("system") + "]";
    writeProject(QStringLiteral("p"), info(), broken);
    ProjectStore store;
    store.waitForChats();
    const ProjectPtr project = store.find(QStringLiteral("p"));
    ASSERT_TRUE(project);
    EXPECT_TRUE(project->messages().isEmpty());

    project->append(ChatMessage::make(ChatMessage::Role::user, QStringLiteral("Neu")));
    project->save();
    project->save(); // a second save must not set the new chat aside
    Project::waitForAllSaves();

    const QStringList aside =
        QDir(projectDir(QStringLiteral("p"))).entryList({QStringLiteral("chat.json.unreadable-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFile(projectDir(QStringLiteral("p")) + QLatin1Char('/') + aside[0]), broken);
    const auto saved =
        ChatMessage::decodeList(readFile(projectDir(QStringLiteral("p")) + QStringLiteral("/chat.json")));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), 1);
}

TEST_F(ProjectStoreTest, filesThatAreNoRegularFilesAreUnreadable)
{
    const auto fifo = [](const QString &path) {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    };
    const auto zeroLink = [](const QString &path) {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
    };
    fifo(projectDir(QStringLiteral("fifo-info")) + QStringLiteral("/project.json"));
    zeroLink(projectDir(QStringLiteral("zero-info")) + QStringLiteral("/project.json"));
    writeProject(QStringLiteral("fifo-chat"), info());
    fifo(projectDir(QStringLiteral("fifo-chat")) + QStringLiteral("/chat.json"));
    writeProject(QStringLiteral("zero-chat"), info());
    zeroLink(projectDir(QStringLiteral("zero-chat")) + QStringLiteral("/chat.json"));

    ProjectStore store;
    store.waitForChats();
    EXPECT_EQ(store.find(QStringLiteral("fifo-info")), nullptr);
    EXPECT_EQ(store.find(QStringLiteral("zero-info")), nullptr);
    for (const QString id : {QStringLiteral("fifo-chat"), QStringLiteral("zero-chat")}) {
        SCOPED_TRACE(id.toStdString());
        const ProjectPtr project = store.find(id);
        ASSERT_TRUE(project);
        EXPECT_TRUE(project->messages().isEmpty());

        project->append(ChatMessage::make(ChatMessage::Role::user, QStringLiteral("Neu")));
        project->save();
        Project::waitForAllSaves();
        const QString chat = projectDir(id) + QStringLiteral("/chat.json");
        EXPECT_TRUE(QFileInfo(chat).isFile() && !QFileInfo(chat).isSymLink());
        EXPECT_EQ(ChatMessage::decodeList(readFile(chat)).value_or(QList<ChatMessage>()).size(), 1);
        EXPECT_EQ(QDir(projectDir(id))
                      .entryList({QStringLiteral("chat.json.unreadable-*")}, QDir::AllEntries | QDir::System)
                      .size(),
                  1)
            << "the odd file is set aside";
    }
}

TEST_F(ProjectStoreTest, linkedFilesAreReadAndSavingReplacesTheLinks)
{
    const QString outside = TestWorld::temp() + QStringLiteral("/outside");
    const QByteArray infoBytes = info();
    const QByteArray chatBytes = "[" + message() + "]";
    writeFile(outside + QStringLiteral("/project.json"), infoBytes);
    writeFile(outside + QStringLiteral("/chat.json"), chatBytes);
    QDir().mkpath(projectDir(QStringLiteral("linked")));
    for (const QString name : {QStringLiteral("project.json"), QStringLiteral("chat.json")}) {
        ASSERT_TRUE(QFile::link(outside + QLatin1Char('/') + name,
                                projectDir(QStringLiteral("linked")) + QLatin1Char('/') + name));
    }

    ProjectStore store;
    store.waitForChats();
    const ProjectPtr project = store.find(QStringLiteral("linked"));
    ASSERT_TRUE(project);
    ASSERT_EQ(project->messages().size(), 1);
    project->append(ChatMessage::make(ChatMessage::Role::user, QStringLiteral("Neu")));
    project->save();
    Project::waitForAllSaves();

    for (const QString name : {QStringLiteral("project.json"), QStringLiteral("chat.json")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(QFileInfo(projectDir(QStringLiteral("linked")) + QLatin1Char('/') + name).isSymLink());
    }
    EXPECT_EQ(readFile(outside + QStringLiteral("/project.json")), infoBytes);
    EXPECT_EQ(readFile(outside + QStringLiteral("/chat.json")), chatBytes);
    ProjectStore reread;
    reread.waitForChats();
    ASSERT_TRUE(reread.find(QStringLiteral("linked")));
    EXPECT_EQ(reread.find(QStringLiteral("linked"))->messages().size(), 2);
}

TEST_F(ProjectStoreTest, removeMovesTheFolderToTheTrashAndDropsTheProject)
{
    writeProject(QStringLiteral("weg"), info());
    writeProject(QStringLiteral("bleibt"), info());
    writeProject(QStringLiteral("schon-weg"), info());
    ProjectStore store;
    store.waitForChats();
    QSignalSpy changed(&store, &ProjectStore::projectsChanged);

    store.remove(store.find(QStringLiteral("weg")));
    EXPECT_FALSE(QFileInfo::exists(projectDir(QStringLiteral("weg"))));
    EXPECT_TRUE(QFileInfo::exists(home() + QStringLiteral("/.local/share/Trash/files/weg/project.json")));

    QDir(projectDir(QStringLiteral("schon-weg"))).removeRecursively();
    store.remove(store.find(QStringLiteral("schon-weg")));
    EXPECT_EQ(ids(store), QStringList{QStringLiteral("bleibt")});
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ProjectStoreTest, removeDetachesTheProjectSoNothingOfItIsWrittenAnyMore)
{
    writeProject(QStringLiteral("fort"), info());
    ProjectStore store;
    store.waitForChats();
    const ProjectPtr project = store.find(QStringLiteral("fort"));
    QSignalSpy detached(project.get(), &Project::detached);
    // without the data folder the Trash must still not be made in the working folder
    const QString dataHome = home() + QStringLiteral("/.local/share");
    QDir(dataHome).removeRecursively();
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(TestWorld::temp()));
    // a chat save still under way when it goes ends in the Trash, never in a later folder
    for (int i = 0; i < 500; ++i) {
        project->append(ChatMessage::make(ChatMessage::Role::assistant, QStringLiteral("Alt %1").arg(i)));
    }
    project->save();

    store.remove(project);
    QDir::setCurrent(working);
    EXPECT_TRUE(QFileInfo::exists(dataHome + QStringLiteral("/Trash/files/fort/project.json")));
    EXPECT_EQ(ChatMessage::decodeList(readFile(dataHome + QStringLiteral("/Trash/files/fort/chat.json")))
                  .value_or(QList<ChatMessage>())
                  .size(),
              500);
    EXPECT_FALSE(QFileInfo::exists(TestWorld::temp() + QStringLiteral("/Trash")));
    EXPECT_TRUE(project->isDetached());
    EXPECT_EQ(detached.count(), 1);

    // a new project in the same folder keeps its files
    writeProject(QStringLiteral("fort"), info(QStringLiteral("2026-12-02T10:00:00Z")), "[]");
    project->append(ChatMessage::make(ChatMessage::Role::user, QStringLiteral("Hallo")));
    project->save();
    EXPECT_FALSE(project->saveInfo());
    Project::waitForAllSaves();
    EXPECT_EQ(readFile(projectDir(QStringLiteral("fort")) + QStringLiteral("/project.json")),
              info(QStringLiteral("2026-12-02T10:00:00Z")));
    EXPECT_EQ(readFile(projectDir(QStringLiteral("fort")) + QStringLiteral("/chat.json")), "[]");
}

TEST_F(ProjectStoreTest, isBuiltLooksForTheSimulatorProductEachTime)
{
    writeProject(QStringLiteral("p"), info());
    ProjectStore store;
    store.waitForChats();
    const ProjectPtr project = store.find(QStringLiteral("p"));
    EXPECT_FALSE(project->isBuilt());
    QDir().mkpath(projectDir(QStringLiteral("p")) +
                  QStringLiteral("/app/.build/Build/Products/Debug-iphonesimulator/Wetter.app"));
    EXPECT_TRUE(project->isBuilt());
}

// A process killed while it adds entries to a chat: every entry whose save it saw end is there
// at the next start, after the older ones.
class KilledWhileSavingTest : public ProjectStoreTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(KilledWhileSavingTest, everyEntryWhoseSaveEndedIsReadBack)
{
    const QList<ChatMessage> old = entries(5);
    writeProject(QStringLiteral("p"), info(), ChatMessage::encodeList(old));
    QProcess appender;
    appender.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    startLikeKestrova(appender, QStringLiteral(KESTROVA_CHAT_APPENDER), {projectDir(QStringLiteral("p"))});
    ASSERT_TRUE(appender.waitForStarted(-1));
    QStringList saved;
    QByteArray pending;
    while (saved.size() < GetParam()) {
        ASSERT_TRUE(appender.waitForReadyRead(-1)) << "the appender ended early";
        pending += appender.readAllStandardOutput();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            saved << QString::fromLatin1(pending.left(end));
            pending.remove(0, end + 1);
        }
    }
    ::kill(pid_t(appender.processId()), SIGKILL);
    ASSERT_TRUE(appender.waitForFinished(-1));
    pending += appender.readAllStandardOutput();
    for (const QByteArray &line : pending.split('\n')) {
        if (!line.isEmpty()) {
            saved << QString::fromLatin1(line);
        }
    }

    ProjectStore store;
    store.waitForChats();
    const ProjectPtr project = store.find(QStringLiteral("p"));
    ASSERT_TRUE(project);
    const QList<ChatMessage> &read = project->messages();
    ASSERT_GE(read.size(), old.size() + saved.size());
    EXPECT_EQ(read.mid(0, old.size()), old);
    for (int i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(read[old.size() + i].id, QUuid::fromString(saved[i])) << i;
    }
    EXPECT_LE(read.size(), old.size() + saved.size() + 1) << "at most the entry in flight besides";

    project->append(entries(1, 90).constFirst());
    project->save();
    Project::waitForAllSaves();
    EXPECT_EQ(ChatMessage::decodeList(readFile(projectDir(QStringLiteral("p")) + QStringLiteral("/chat.json"))),
              project->messages());
}

INSTANTIATE_TEST_SUITE_P(AfterSaves, KilledWhileSavingTest, ::testing::Values(1, 20, 150));

TEST(IsoDateTest, readsTheWrittenFormAndTheOtherZonedForms)
{
    const QDateTime utc(QDate(2026, 12, 1), QTime(10, 0, 5), Qt::UTC);
    const struct
    {
        const char *text;
        std::optional<QDateTime> date;
    } cases[] = {
        {"2026-12-01T10:00:05Z", utc},
        {"2026-12-01T11:00:05+01:00", utc},
        {"2026-12-01T10:00:05.250Z", utc.addMSecs(250)},
        {"2026-12-01T24:00:00Z", QDateTime(QDate(2026, 12, 2), QTime(0, 0), Qt::UTC)},
        {"2026-02-30T10:00:05Z", std::nullopt},
        {"2026-12-01T10:60:05Z", std::nullopt},
        {"2026-12-01 10:00:05Z", std::nullopt},
        {"2026-12-01T10:00:05", std::nullopt},
        {"2026-12-0xT10:00:05Z", std::nullopt},
        {"२०२६-12-01T10:00:05Z", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QDateTime> date = IsoDate::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(date, c.date);
        if (date) {
            EXPECT_EQ(date->timeSpec(), Qt::UTC);
        }
    }
}

TEST(IsoDateTest, writesWholeSecondsInUtc)
{
    const QDateTime local(QDate(2026, 3, 1), QTime(23, 59, 59, 999), QTimeZone(3600));
    EXPECT_EQ(IsoDate::format(local), QStringLiteral("2026-03-01T22:59:59Z"));
}

TEST(IsoDateTest, readsOnlyWhatItCanWriteBack)
{
    for (const char *text : {"9999-12-31T22:59:59-01:00", "0001-01-01T00:30:00Z", "2026-12-01T10:00:00.5+14:00"}) {
        SCOPED_TRACE(text);
        const std::optional<QDateTime> date = IsoDate::parse(QString::fromLatin1(text));
        ASSERT_TRUE(date);
        EXPECT_EQ(IsoDate::parse(IsoDate::format(*date)), date->addMSecs(-date->time().msec()));
    }
    for (const char *text : {"9999-12-31T23:59:59-01:00", "0001-01-01T00:30:00+01:00", "0000-06-01T00:00:00Z"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(IsoDate::parse(QString::fromLatin1(text)), std::nullopt);
    }
}

} // namespace
