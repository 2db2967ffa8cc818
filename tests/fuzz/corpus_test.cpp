#include "printers.h"

#include "entries/fuzzentries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Every input the fuzz runs kept (crashes, hangs, and the corpus they grew) replays through the
// same entry as in the fuzz target: none may crash, hang or trip a check.
TEST(FuzzCorpusTest, everyKeptInputReplays)
{
    const QDir corpus(QStringLiteral(KESTROVA_SOURCE_DIR "/tests/fuzz/corpus"));
    int replayed = 0;
    for (const Fuzz::Target &target : Fuzz::targets) {
        const QDir folder(corpus.filePath(QString::fromLatin1(target.name)));
        const QFileInfoList files = folder.entryInfoList(QDir::Files, QDir::Name);
        EXPECT_FALSE(files.isEmpty()) << "no corpus for " << target.name;
        for (const QFileInfo &file : files) {
            SCOPED_TRACE(file.filePath().toStdString());
            QFile input(file.filePath());
            ASSERT_TRUE(input.open(QIODevice::ReadOnly));
            const QByteArray data = input.readAll();
            target.entry(reinterpret_cast<const std::uint8_t *>(data.constData()), std::size_t(data.size()));
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0);
}

} // namespace
