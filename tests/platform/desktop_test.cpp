#include "descriptors.h"
#include "kestrovatest.h"
#include "printers.h"

#include "platform/desktop.h"
#include "runner/runner.h"
#include "runner/tools.h"

#include <QFileInfo>

namespace {

class DesktopTest : public KestrovaTest
{
};

TEST_F(DesktopTest, revealStartsOpenWithTheChildEnvironmentAndNoDescriptorOfOurs)
{
    ASSERT_TRUE(Tools::behavesAsMac());
    const QString list = TestWorld::temp() + QStringLiteral("/open-fds");
    addRule(Rule(QStringLiteral("open")).script(listDescriptorsInto(list)));
    const QString folder = projectRoot() + QStringLiteral("/wetter");
    qputenv("ANTHROPIC_API_KEY", "sk-secret");
    const InheritableDescriptor held;

    Desktop::reveal(folder);
    qunsetenv("ANTHROPIC_API_KEY");

    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(list); }));
    EXPECT_EQ(readFile(list), QByteArray("0\n1\n2\n"));
    const QList<Call> open = calls(QStringLiteral("open"));
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0].args, QStringList({QStringLiteral("-R"), folder}));
    EXPECT_FALSE(open[0].env.contains(QStringLiteral("ANTHROPIC_API_KEY")));
    EXPECT_EQ(open[0].env.value(QStringLiteral("PATH")), Runner::loginPATH());
}

} // namespace
