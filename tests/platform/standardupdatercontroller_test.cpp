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
#include <QTimer>

#include <openssl/evp.h>

#include <memory>
#include <optional>

namespace {

QByteArray dataFile(const char *name)
{
    QFile file(QStringLiteral(KESTROVA_SOURCE_DIR "/tests/platform/data/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An Ed25519 key pair made for one test.
class SigningKey
{
public:
    SigningKey()
    {
        const std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
            EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
        EVP_PKEY *key = nullptr;
        if (context && EVP_PKEY_keygen_init(context.get()) == 1 && EVP_PKEY_keygen(context.get(), &key) == 1) {
            m_key.reset(key);
        }
    }

    // The public key as it is configured: base64 of its 32 bytes.
    QString publicKey() const
    {
        QByteArray raw(32, '\0');
        size_t size = raw.size();
        EVP_PKEY_get_raw_public_key(m_key.get(), reinterpret_cast<unsigned char *>(raw.data()), &size);
        return QString::fromLatin1(raw.left(qsizetype(size)).toBase64());
    }

    // The detached signature of `message`, in base64 as the signature file holds it.
    QByteArray sign(const QByteArray &message) const
    {
        const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        QByteArray signature(64, '\0');
        size_t size = signature.size();
        if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_key.get()) != 1 ||
            EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &size,
                           reinterpret_cast<const unsigned char *>(message.constData()), message.size()) != 1) {
            return {};
        }
        return signature.left(qsizetype(size)).toBase64();
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key{nullptr, &EVP_PKEY_free};
};

// An https server on loopback that answers each path with its own body, and 404 for the rest.
class FeedServer : public QObject
{
public:
    struct Response
    {
        QByteArray body;
        bool declareLength = true;
        bool drip = false; // one byte at a time, until the client gives up
    };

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

    // Serves `feed` with its signature made by `key`.
    void serveSigned(const QByteArray &feed, const SigningKey &key)
    {
        responses.clear();
        responses[QByteArrayLiteral("/feed.json")].body = feed;
        responses[QByteArrayLiteral("/feed.json.sig")].body = key.sign(feed);
    }

    QHash<QByteArray, Response> responses;
    int requests = 0;
    int dripping = 0; // connections being fed a byte at a time

private:
    void serve(QSslSocket *socket)
    {
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            if (!socket->peek(8192).contains("\r\n\r\n")) {
                return;
            }
            const QList<QByteArray> requestLine = socket->readAll().split('\n').value(0).split(' ');
            const QByteArray path = requestLine.value(1);
            if (path == "/feed.json") {
                ++requests;
            }
            if (!responses.contains(path)) {
                socket->write("HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
                socket->disconnectFromHost();
                return;
            }
            const Response response = responses.value(path);
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n";
            if (response.declareLength) {
                head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
            }
            socket->write(head + "\r\n");
            if (!response.drip) {
                socket->write(response.body);
                socket->disconnectFromHost();
                return;
            }
            ++dripping;
            connect(socket, &QSslSocket::disconnected, this, [this] { --dripping; });
            auto *drip = new QTimer(socket);
            connect(drip, &QTimer::timeout, socket, [socket] { socket->write(" "); });
            drip->start(50);
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    }

    QSslServer m_server;
};

class UpdateFrameworkTest : public KestrovaTest
{
protected:
    QVariantMap info(const QUrl &feed, const QString &version = QStringLiteral("1.4.0")) const
    {
        return {{QLatin1String(InfoPlist::kVersion), version},
                {QLatin1String(InfoPlist::kUpdateFeedURL), feed.toString()},
                {QLatin1String(InfoPlist::kUpdatePublicKey), key.publicKey()}};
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

    SigningKey key;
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
        server.serveSigned(c.feed, key);
        const StandardUpdaterController::Answer answer = check(controller);
        EXPECT_EQ(answer.outcome, c.outcome);
        EXPECT_EQ(answer.version, c.version);
        EXPECT_EQ(answer.downloadPage, c.page);
    }
    EXPECT_EQ(server.requests, 5);
}

TEST_F(UpdateFrameworkTest, feedIsBelievedOnlyWithAValidSignatureOfTheConfiguredKey)
{
    const QByteArray feed = R"({"version": "9.0", "downloadPage": "https://elsewhere.example/kestrova.dmg"})";
    const QByteArray other = R"({"version": "1.0", "downloadPage": "https://kestrova.example/download"})";
    const SigningKey stranger;
    struct Case
    {
        const char *name;
        std::optional<QByteArray> signature; // none: the signature file is missing
        QString configuredKey;
        bool believed;
    };
    const Case cases[] = {
        {"signed by the configured key", key.sign(feed), key.publicKey(), true},
        {"signature with a trailing line break", key.sign(feed) + "\n", key.publicKey(), true},
        {"signature wrapped over lines", key.sign(feed).insert(60, "\r\n") + "\n", key.publicKey(), true},
        {"unsigned", std::nullopt, key.publicKey(), false},
        {"signed by another key", stranger.sign(feed), key.publicKey(), false},
        {"signature of other bytes", key.sign(other), key.publicKey(), false},
        {"signature of the feed with a byte more", key.sign(feed + " "), key.publicKey(), false},
        {"empty signature", QByteArray(), key.publicKey(), false},
        {"signature that is not base64", "not a signature", key.publicKey(), false},
        {"signature cut short", key.sign(feed).left(40), key.publicKey(), false},
        {"configured key that is no key", key.sign(feed), QStringLiteral("test-key"), false},
        {"configured key of another pair", key.sign(feed), stranger.publicKey(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.responses.clear();
        server.responses[QByteArrayLiteral("/feed.json")].body = feed;
        if (c.signature) {
            server.responses[QByteArrayLiteral("/feed.json.sig")].body = *c.signature;
        }
        QVariantMap settings = info(server.url());
        settings.insert(QLatin1String(InfoPlist::kUpdatePublicKey), c.configuredKey);
        StandardUpdaterController controller(settings);
        controller.startUpdater();

        const StandardUpdaterController::Answer answer = check(controller);
        if (c.believed) {
            EXPECT_EQ(answer.outcome, StandardUpdaterController::Outcome::NewerVersion);
            EXPECT_EQ(answer.downloadPage, QUrl(QStringLiteral("https://elsewhere.example/kestrova.dmg")));
        } else {
            EXPECT_EQ(answer.outcome, StandardUpdaterController::Outcome::Failed);
            EXPECT_EQ(answer.problem, QStringLiteral("Die Update-Information ist nicht gültig signiert."));
            EXPECT_TRUE(answer.version.isEmpty());
            EXPECT_EQ(answer.downloadPage, QUrl());
            ASSERT_NE(controller.answerBox(), nullptr);
            EXPECT_EQ(controller.answerBox()->informativeText(), answer.problem);
        }
    }
}

TEST_F(UpdateFrameworkTest, feedLongerThanTheBoundIsRefusedWhetherDeclaredOrNot)
{
    StandardUpdaterController controller(info(server.url()));
    controller.startUpdater();
    const qint64 bound = controller.limits().maxBytes;
    ASSERT_EQ(bound, 64 * 1024);
    // a signed feed padded with spaces to `size` bytes
    const auto padded = [](qint64 size) {
        QByteArray feed = R"({"version": "2.0", "downloadPage": "https://kestrova.example/download"})";
        return feed + QByteArray(size - feed.size(), ' ');
    };
    struct Case
    {
        const char *name;
        qint64 size;
        bool declareLength;
        bool read;
    };
    const Case cases[] = {
        {"exactly the bound", bound, true, true},
        {"exactly the bound, length not declared", bound, false, true},
        {"a byte more", bound + 1, true, false},
        {"a byte more, length not declared", bound + 1, false, false},
        {"megabytes, length not declared", 8 * 1024 * 1024, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.serveSigned(padded(c.size), key);
        server.responses[QByteArrayLiteral("/feed.json")].declareLength = c.declareLength;

        const StandardUpdaterController::Answer answer = check(controller);
        if (c.read) {
            EXPECT_EQ(answer.outcome, StandardUpdaterController::Outcome::NewerVersion);
        } else {
            EXPECT_EQ(answer.outcome, StandardUpdaterController::Outcome::Failed);
            EXPECT_EQ(answer.problem, QStringLiteral("Die Antwort des Update-Servers ist unlesbar."));
        }
    }
}

TEST_F(UpdateFrameworkTest, feedThatNeverEndsFailsAtTheDeadlineAndCheckingIsPossibleAgain)
{
    StandardUpdaterController controller(info(server.url()));
    EXPECT_EQ(controller.limits().deadline, std::chrono::seconds(30));
    controller.setLimits({.maxBytes = controller.limits().maxBytes, .deadline = std::chrono::seconds(2)});
    controller.startUpdater();
    server.serveSigned(R"({"version": "2.0", "downloadPage": "https://kestrova.example/download"})", key);
    server.responses[QByteArrayLiteral("/feed.json")].declareLength = false;
    server.responses[QByteArrayLiteral("/feed.json")].drip = true;

    const StandardUpdaterController::Answer answer = check(controller); // also: the menu item is enabled again
    EXPECT_EQ(answer.outcome, StandardUpdaterController::Outcome::Failed);
    EXPECT_EQ(answer.problem,
              QStringLiteral("Der Update-Server ist gerade nicht erreichbar. Versuch es später noch einmal."));
    // Kestrova hangs up instead of reading on
    EXPECT_TRUE(waitUntil([&] { return server.dripping == 0; }));

    server.serveSigned(R"({"version": "1.4.0"})", key);
    EXPECT_EQ(check(controller).outcome, StandardUpdaterController::Outcome::UpToDate);
}

TEST_F(UpdateFrameworkTest, personSeesTheAnswerWithALinkToTheDownloadPage)
{
    StandardUpdaterController controller(info(server.url()));
    controller.startUpdater();
    server.serveSigned(R"({"version": "2.0.1", "downloadPage": "https://kestrova.example/download?from=1.4&lang=de"})",
                       key);
    check(controller);
    ASSERT_NE(controller.answerBox(), nullptr);
    EXPECT_TRUE(controller.answerBox()->isVisible());
    EXPECT_EQ(controller.answerBox()->text(),
              QStringLiteral("Kestrova 2.0.1 ist verfügbar. Du hast Version 1.4.0.<br>"
                             "<a href=\"https://kestrova.example/download?from=1.4&amp;lang=de\">"
                             "Zur Download-Seite</a>"));

    server.serveSigned(R"({"version": "1.4.0"})", key);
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
