#include "filesizelimit.h"
#include "kestrovatest.h"
#include "printers.h"

#include "platform/textfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class TextFilesTest : public KestrovaTest
{
protected:
    static QString path(const QString &name) { return TestWorld::temp() + QLatin1Char('/') + name; }
};

TEST_F(TextFilesTest, readsOnlyWholeUTF8)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {"plain",
         QByteArrayLiteral("Gr\xC3\xBC\xC3\x9F"
                           "e\n"),
         QStringLiteral("Grüße\n")},
        {"empty", QByteArray(), QString()},
        {"byte order mark kept", QByteArrayLiteral("\xEF\xBB\xBFx"), QStringLiteral("\uFEFFx")},
        {"Latin-1",
         QByteArrayLiteral("Gr\xFC\xDF"
                           "e"),
         std::nullopt},
        {"cut off at the end", QByteArrayLiteral("ab\xE2\x82"), std::nullopt},
        {"overlong", QByteArrayLiteral("a\xC0\xAF"), std::nullopt},
        {"surrogate", QByteArrayLiteral("a\xED\xA0\x80"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(QStringLiteral("file.txt")), c.bytes);
        EXPECT_EQ(TextFiles::readUtf8(path(QStringLiteral("file.txt"))), c.text);
    }
    EXPECT_EQ(TextFiles::readUtf8(path(QStringLiteral("missing.txt"))), std::nullopt);
    QDir().mkpath(path(QStringLiteral("folder")));
    EXPECT_EQ(TextFiles::readUtf8(path(QStringLiteral("folder"))), std::nullopt);
}

TEST_F(TextFilesTest, aTextPastTheBoundIsUnreadable)
{
    const QString file = path(QStringLiteral("file.txt"));
    writeFile(file, QByteArray(TextFiles::smallFileLimit, 'a'));
    EXPECT_EQ(TextFiles::readUtf8(file).value_or(QString()).size(), TextFiles::smallFileLimit);
    EXPECT_EQ(TextFiles::readUtf8ForShowing(file).value_or(QString()).size(), TextFiles::smallFileLimit);
    writeFile(file, QByteArray(TextFiles::smallFileLimit + 1, 'a'));
    EXPECT_EQ(TextFiles::readUtf8(file), std::nullopt);
    EXPECT_EQ(TextFiles::readUtf8ForShowing(file), std::nullopt);
    EXPECT_EQ(TextFiles::readBytes(file, TextFiles::smallFileLimit), std::nullopt);
}

TEST_F(TextFilesTest, aTextShownLosesOnlyItsLeadingByteOrderMark)
{
    const QString file = path(QStringLiteral("file.txt"));
    writeFile(file, QByteArrayLiteral("\xEF\xBB\xBF\xEF\xBB\xBFx\xEF\xBB\xBF"));
    EXPECT_EQ(TextFiles::readUtf8ForShowing(file), QStringLiteral("\uFEFFx\uFEFF"));
    writeFile(file, QByteArrayLiteral("no mark"));
    EXPECT_EQ(TextFiles::readUtf8ForShowing(file), QStringLiteral("no mark"));
    writeFile(file, QByteArrayLiteral("\xEF\xBB\xBF\xFF"));
    EXPECT_EQ(TextFiles::readUtf8ForShowing(file), std::nullopt);
    EXPECT_EQ(TextFiles::readUtf8ForShowing(path(QStringLiteral("missing.txt"))), std::nullopt);
}

TEST_F(TextFilesTest, aFolderListsEveryEntryButItselfAndItsParent)
{
    const QString folder = path(QStringLiteral("listed"));
    QDir().mkpath(folder + QStringLiteral("/App"));
    QDir().mkpath(folder + QStringLiteral("/.hidden"));
    writeFile(folder + QStringLiteral("/Gießplan ä.txt"), "x");
    QFile::link(folder + QStringLiteral("/missing"), folder + QStringLiteral("/dangling"));
    QStringList listed = TextFiles::namesIn(folder);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{QStringLiteral(".hidden"), QStringLiteral("App"), QStringLiteral("Gießplan ä.txt"),
                                   QStringLiteral("dangling")}));
    EXPECT_EQ(TextFiles::namesIn(folder + QStringLiteral("/Gießplan ä.txt")), QStringList()) << "a file";
    EXPECT_EQ(TextFiles::namesIn(path(QStringLiteral("nowhere"))), QStringList());
    EXPECT_EQ(TextFiles::inFolder(folder + QLatin1Char('/'), u"x"), folder + QStringLiteral("/x"));
}

TEST_F(TextFilesTest, aFailedWriteKeepsTheOldFile)
{
    const QString file = path(QStringLiteral("project.json"));
    ASSERT_EQ(TextFiles::writeAtomically(file, "old"), std::nullopt);
    ASSERT_EQ(TextFiles::writeAtomically(file, "new"), std::nullopt);
    EXPECT_EQ(readFile(file), QByteArray("new"));

    // a write that stops half-way, as on a full disk, while the bytes are still buffered
    std::optional<QString> error;
    {
        FileSizeLimit full(100);
        error = TextFiles::writeAtomically(file, QByteArray(5000, 'x'));
    }
    EXPECT_EQ(error, QStringLiteral("Die Datei wäre größer, als es hier erlaubt ist."));
    EXPECT_EQ(readFile(file), QByteArray("new"));
    EXPECT_EQ(QDir(TestWorld::temp()).entryList(QDir::Files), QStringList{QStringLiteral("project.json")});

    EXPECT_TRUE(TextFiles::writeAtomically(path(QStringLiteral("missing/file.txt")), "x"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing"))));
}

TEST_F(TextFilesTest, readsOnlyRegularFilesWithinTheirSize)
{
    const QString regular = writeFile(path(QStringLiteral("regular.json")), "[1]");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0600), 0);
    const struct
    {
        const char *name;
        QString target; // what the link points to; none: the FIFO itself
    } cases[] = {
        {"a FIFO, which would block the reader", QString()},
        {"a link to a FIFO", path(QStringLiteral("fifo"))},
        {"a link to a device without end", QStringLiteral("/dev/zero")},
        {"a link to nowhere", path(QStringLiteral("nowhere"))},
        {"a link to a folder", TestWorld::temp()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString file = path(QStringLiteral("fifo"));
        if (!c.target.isNull()) {
            file = path(QStringLiteral("link"));
            QFile::remove(file);
            ASSERT_TRUE(QFile::link(c.target, file));
        }
        EXPECT_EQ(TextFiles::readBytes(file), std::nullopt);
        EXPECT_EQ(TextFiles::readUtf8(file), std::nullopt);
    }

    QFile::remove(path(QStringLiteral("link")));
    ASSERT_TRUE(QFile::link(regular, path(QStringLiteral("link"))));
    EXPECT_EQ(TextFiles::readBytes(path(QStringLiteral("link"))), QByteArray("[1]"));
    EXPECT_EQ(TextFiles::readBytes(regular, 3), QByteArray("[1]"));
    EXPECT_EQ(TextFiles::readBytes(regular, 2), std::nullopt) << "larger than the bound";
}

TEST_F(TextFilesTest, aRegularFileIsReadWholeWhateverItsSize)
{
    // sparse: beyond the 256 MiB that once stopped a read, without writing that much
    const QString large = path(QStringLiteral("large"));
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const qint64 size = (qint64(256) << 20) + 2;
    ASSERT_TRUE(file.resize(size));
    ASSERT_TRUE(file.seek(size - 2));
    file.write("]\n");
    file.close();
    TextFiles::FileStamp stamp;
    const std::optional<QByteArray> bytes = TextFiles::readBytes(large, std::numeric_limits<qint64>::max(), &stamp);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), size);
    EXPECT_TRUE(bytes->endsWith("]\n"));
    EXPECT_EQ(stamp, TextFiles::stampOf(large));
}

TEST_F(TextFilesTest, aLinkIsReplacedNeverWrittenThrough)
{
    const QString outside = writeFile(path(QStringLiteral("outside/notes.txt")), "keep me");
    const QString link = path(QStringLiteral("project/chat.json"));
    QDir().mkpath(path(QStringLiteral("project")));
    const QString dangling = path(QStringLiteral("project/project.json"));
    ASSERT_TRUE(QFile::link(outside, link));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("outside/made.txt")), dangling));

    EXPECT_EQ(TextFiles::writeAtomically(link, "[]"), std::nullopt);
    EXPECT_EQ(TextFiles::writeAtomically(dangling, "{}"), std::nullopt);

    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(link), QByteArray("[]"));
    EXPECT_FALSE(QFileInfo(dangling).isSymLink());
    EXPECT_EQ(readFile(dangling), QByteArray("{}"));
    EXPECT_EQ(readFile(outside), QByteArray("keep me"));
    EXPECT_EQ(QDir(path(QStringLiteral("outside"))).entryList(QDir::Files), QStringList{QStringLiteral("notes.txt")});
    EXPECT_EQ(QDir(path(QStringLiteral("project"))).entryList(QDir::Files),
              QStringList({QStringLiteral("chat.json"), QStringLiteral("project.json")}));
}

TEST_F(TextFilesTest, aFullDiskIsSaidInWords)
{
    EXPECT_EQ(TextFiles::errorText(ENOSPC), QStringLiteral("Auf dem Datenträger ist kein Platz mehr."));
    EXPECT_EQ(TextFiles::errorText(EDQUOT), QStringLiteral("Auf dem Datenträger ist kein Platz mehr."));
    EXPECT_EQ(TextFiles::errorText(EFBIG), QStringLiteral("Die Datei wäre größer, als es hier erlaubt ist."));
    EXPECT_EQ(TextFiles::errorText(EROFS), QStringLiteral("Der Datenträger ist schreibgeschützt."));
    EXPECT_EQ(TextFiles::errorText(EACCES), QStringLiteral("Kestrova darf hier nicht schreiben."));
    EXPECT_FALSE(TextFiles::errorText(ENOENT).isEmpty());
}

} // namespace
