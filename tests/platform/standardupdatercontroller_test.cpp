#include "kestrovatest.h"
#include "printers.h"

#include "platform/infoplist.h"
#include "platform/standardupdatercontroller.h"

#include <QFile>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>

namespace {

QByteArray dataFile(const char *name)
{
    QFile file(QStringLiteral(KESTROVA_SOURCE_DIR "/tests/platform/data/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An https server on loopback that answers every request with one feed.
class FeedServer : public QObject
{
public:
    FeedServer()
    {
        const QSslCertificate certificate(dataFile("loopback-cert.pem"));
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate);
        configuration.setPrivateKey(QSslKey(dataFile("loopback-key.pem"), QSsl::Ec));
        m_server.setSslConfiguration(configuration);
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (m_server.hasPendingConnections()) {
                serve(static_cast<QSslSocket *>(m_server.nextPendingConnection()));
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);

        // the test's own certificate authority, trusted in this process only
        QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
        trusted.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(trusted);
    }

    QUrl url() const { return QUrl(QStringLiteral("https://127.0.0.1:%1/feed.json").arg(m_server.serverPort())); }

    QByteArray body;
    int requests = 0;

private:
    void serve(QSslSocket *socket)
    {
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            if (!socket->peek(8192).contains("\r\n\r\n")) {
                return;
            }
            socket->readAll();
            ++requests;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    }

    QSslServer m_server;
};

class UpdateFrameworkTest : public KestrovaTest
{
protected:
    static QVariantMap info(const QUrl &feed, const QString &version = QStringLiteral("1.4.0"))
    {
        return {{QLatin1String(InfoPlist::kVersion), version},
                {QLatin1String(InfoPlist::kUpdateFeedURL), feed.toString()},
                {QLatin1String(InfoPlist::kUpdatePublicKey), QStringLiteral("test-key")}};
    }

    static StandardUpdaterController::Answer check(StandardUpdaterController &controller)
    {
        StandardUpdaterController::Answer answer;
        bool done = false;
        // the receiver lives only for this check: the next check must not call into this frame
        QObject receiver;
        QObject::connect(&controller, &StandardUpdaterController::checked, &receiver,
                         [&](const StandardUpdaterController::Answer &a) {
                             answer = a;
                             done = true;
                         });
        controller.checkForUpdates();
        EXPECT_FALSE(controller.canCheckForUpdates()); // one check at a time
        EXPECT_TRUE(waitUntil([&] { return done; }));
        EXPECT_TRUE(controller.canCheckForUpdates());
        return answer;
    }

    FeedServer server;
};

TEST_F(UpdateFrameworkTest, canCheckOnlyOnceStartedAndWithAnHttpsFeed)
{
    StandardUpdaterController controller(info(server.url()));
    QSignalSpy changes(&controller, &UpdaterController::canCheckForUpdatesChanged);
    EXPECT_FALSE(controller.canCheckForUpdates());
    controller.checkForUpdates(); // not started: nothing happens
    controller.startUpdater();
    EXPECT_TRUE(controller.canCheckForUpdates());
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(server.requests, 0);

    for (const QString &feed : {QStringLiteral("http://127.0.0.1:1/feed.json"), QString()}) {
        SCOPED_TRACE(feed.toStdString());
        StandardUpdaterController refused(info(QUrl(feed)));
        refused.startUpdater();
        EXPECT_FALSE(refused.canCheckForUpdates());
    }
}

TEST_F(UpdateFrameworkTest, checkAgainstTheFeedTellsWhetherANewerVersionExists)
{
    struct Case
    {
        const char *name;
        QByteArray feed;
        StandardUpdaterController::Outcome outcome;
        QString version;
        QUrl page;
    };
    using Outcome = StandardUpdaterController::Outcome;
    const Case cases[] = {
        {"newer", R"({"version": "1.10.0", "downloadPage": "https://kestrova.example/download"})",
         Outcome::NewerVersion, QStringLiteral("1.10.0"), QUrl(QStringLiteral("https://kestrova.example/download"))},
        {"same", R"({"version": "1.4.0", "downloadPage": "https://kestrova.example/download"})", Outcome::UpToDate,
         QStringLiteral("1.4.0"), QUrl()},
        {"older", R"({"version": "1.3.9"})", Outcome::UpToDate, QStringLiteral("1.3.9"), QUrl()},
        {"not a feed", "<html>maintenance</html>", Outcome::Failed, QString(), QUrl()},
        {"a page that is not https", R"json({"version": "2.0", "downloadPage": "javascript:alert(1)"})json",
         Outcome::Failed, QStringLiteral("2.0"), QUrl()},
    };
    StandardUpdaterController controller(info(server.url()));
    controller.startUpdater();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.body = c.feed;
        const StandardUpdaterController::Answer answer = check(controller);
        EXPECT_EQ(answer.outcome, c.outcome);
        EXPECT_EQ(answer.version, c.version);
        EXPECT_EQ(answer.downloadPage, c.page);
    }
    EXPECT_EQ(server.requests, 5);
}

TEST_F(UpdateFrameworkTest, personSeesTheAnswerWithALinkToTheDownloadPage)
{
    StandardUpdaterController controller(info(server.url()));
    controller.startUpdater();
    server.body = R"({"version": "2.0.1", "downloadPage": "https://kestrova.example/download?from=1.4&lang=de"})";
    check(controller);
    ASSERT_NE(controller.answerBox(), nullptr);
    EXPECT_TRUE(controller.answerBox()->isVisible());
    EXPECT_EQ(controller.answerBox()->text(),
              QStringLiteral("Kestrova 2.0.1 ist verfügbar. Du hast Version 1.4.0.<br>"
                             "<a href=\"https://kestrova.example/download?from=1.4&amp;lang=de\">"
                             "Zur Download-Seite</a>"));

    server.body = R"({"version": "1.4.0"})";
    check(controller);
    EXPECT_EQ(controller.answerBox()->text(), QStringLiteral("Kestrova ist auf dem neuesten Stand (Version 1.4.0)."));
}

TEST_F(UpdateFrameworkTest, unreachableFeedIsReportedAndCheckingStaysPossible)
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    StandardUpdaterController controller(info(QUrl(QStringLiteral("https://127.0.0.1:%1/feed.json").arg(port))));
    controller.startUpdater();

    const StandardUpdaterController::Answer answer = check(controller);
    EXPECT_EQ(answer.outcome, StandardUpdaterController::Outcome::Failed);
    EXPECT_FALSE(answer.problem.isEmpty());
    ASSERT_NE(controller.answerBox(), nullptr);
    EXPECT_EQ(controller.answerBox()->text(), QStringLiteral("Die Suche nach Updates hat nicht geklappt."));
    EXPECT_EQ(controller.answerBox()->informativeText(), answer.problem);
}

} // namespace
