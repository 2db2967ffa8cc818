#include "filesizelimit.h"
#include "kestrovatest.h"
#include "printers.h"

#include "platform/textfiles.h"

#include <QDir>
#include <QFileInfo>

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
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->isEmpty());
    EXPECT_EQ(readFile(file), QByteArray("new"));
    EXPECT_EQ(QDir(TestWorld::temp()).entryList(QDir::Files), QStringList{QStringLiteral("project.json")});

    EXPECT_TRUE(TextFiles::writeAtomically(path(QStringLiteral("missing/file.txt")), "x"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing"))));
}

} // namespace
