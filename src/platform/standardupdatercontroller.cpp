#include "platform/standardupdatercontroller.h"

#include "platform/infoplist.h"
#include "platform/l10n.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <openssl/evp.h>

#include <memory>

namespace {

std::optional<QVersionNumber> parseVersion(const QString &text)
{
    qsizetype suffix = 0;
    const QVersionNumber version = QVersionNumber::fromString(text, &suffix);
    if (version.isNull() || suffix != text.size()) {
        return std::nullopt;
    }
    return version;
}

bool isHttps(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

// Strict base64 of exactly `size` bytes, line breaks allowed anywhere; empty for anything else.
QByteArray decodeBase64(QByteArray text, qsizetype size)
{
    text.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size) {
        return {};
    }
    return decoded.decoded;
}

constexpr qsizetype kPublicKeySize = 32;
constexpr qsizetype kSignatureSize = 64;

bool signatureValid(const QByteArray &publicKey, const QByteArray &message, const QByteArray &signature)
{
    if (publicKey.size() != kPublicKeySize || signature.size() != kSignatureSize) {
        return false;
    }
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char *>(publicKey.constData()), publicKey.size()),
        &EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return false;
    }
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                            signature.size(), reinterpret_cast<const unsigned char *>(message.constData()),
                            message.size()) == 1;
}

} // namespace

StandardUpdaterController::StandardUpdaterController(const QVariantMap &info, QObject *parent)
    : UpdaterController(parent)
    , m_feed(QUrl(info.value(QLatin1String(InfoPlist::kUpdateFeedURL)).toString(), QUrl::StrictMode))
    , m_publicKey(
          decodeBase64(info.value(QLatin1String(InfoPlist::kUpdatePublicKey)).toString().toLatin1(), kPublicKeySize))
{
    m_runningText = info.value(QLatin1String(InfoPlist::kVersion)).toString();
    if (m_runningText.isEmpty()) {
        m_runningText = QCoreApplication::applicationVersion();
    }
    m_running = parseVersion(m_runningText).value_or(QVersionNumber());
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        stopDownloads();
        Answer answer;
        answer.problem = Kestrova::tr("Der Update-Server ist gerade nicht erreichbar. Versuch es später noch einmal.");
        finish(answer);
    });
}

StandardUpdaterController::~StandardUpdaterController()
{
    stopDownloads();
    if (m_box) {
        m_box->close();
    }
}

QUrl StandardUpdaterController::signatureAddress(const QUrl &feed)
{
    QUrl address = feed;
    address.setPath(feed.path() + QLatin1String(".sig"));
    return address;
}

void StandardUpdaterController::startUpdater()
{
    m_started = true;
    updateCanCheck();
}

void StandardUpdaterController::updateCanCheck()
{
    // only an https feed can be checked: an answer over plain http could be changed on the way
    const bool canCheck = m_started && !m_checking && isHttps(m_feed);
    if (canCheck == m_canCheck) {
        return;
    }
    m_canCheck = canCheck;
    Q_EMIT canCheckForUpdatesChanged(m_canCheck);
}

void StandardUpdaterController::checkForUpdates()
{
    if (!m_canCheck) {
        return;
    }
    m_checking = true;
    updateCanCheck();

    m_deadline.start(m_limits.deadline);
    fetch(m_feedDownload, m_feed);
    fetch(m_signatureDownload, signatureAddress(m_feed));
}

void StandardUpdaterController::fetch(Download &download, const QUrl &url)
{
    download = Download();
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Kestrova/%1").arg(m_runningText));
    QNetworkReply *reply = m_network.get(request);
    // the network keeps no more than one answer's worth waiting to be read
    reply->setReadBufferSize(m_limits.maxBytes + 1);
    download.reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, &download, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_limits.maxBytes) {
            download.tooBig = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, &download] { take(download); });
    connect(reply, &QNetworkReply::finished, this, [this, &download] { downloaded(download); });
}

void StandardUpdaterController::take(Download &download)
{
    if (download.tooBig || !download.reply) {
        return;
    }
    download.body += download.reply->read(m_limits.maxBytes + 1 - download.body.size());
    if (download.body.size() > m_limits.maxBytes) {
        download.tooBig = true;
        download.body.clear();
        download.reply->abort();
    }
}

void StandardUpdaterController::downloaded(Download &download)
{
    QNetworkReply *reply = download.reply;
    if (!reply || download.done) {
        return;
    }
    take(download);
    download.done = true;
    download.error = reply->error();
    reply->disconnect(this);
    reply->deleteLater();
    download.reply = nullptr;
    if (m_feedDownload.done && m_signatureDownload.done) {
        conclude();
    }
}

void StandardUpdaterController::stopDownloads()
{
    for (Download *download : {&m_feedDownload, &m_signatureDownload}) {
        if (QNetworkReply *reply = download->reply) {
            // disconnected first: an aborted reply reports its end at once
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
        *download = Download();
    }
}

void StandardUpdaterController::conclude()
{
    const Answer answer = judge();
    m_feedDownload = Download();
    m_signatureDownload = Download();
    finish(answer);
}

void StandardUpdaterController::finish(const Answer &answer)
{
    m_deadline.stop();
    m_checking = false;
    updateCanCheck();
    Q_EMIT checked(answer);
    show(answer);
}

StandardUpdaterController::Answer StandardUpdaterController::judge() const
{
    Answer answer;
    const QString unreadable = Kestrova::tr("Die Antwort des Update-Servers ist unlesbar.");
    if (m_feedDownload.tooBig) {
        answer.problem = unreadable;
        return answer;
    }
    if (m_feedDownload.error != QNetworkReply::NoError) {
        answer.problem = Kestrova::tr("Der Update-Server ist gerade nicht erreichbar. Versuch es später noch einmal.");
        return answer;
    }
    const QByteArray &body = m_feedDownload.body;
    const bool signedWell = !m_signatureDownload.tooBig && m_signatureDownload.error == QNetworkReply::NoError &&
                            signatureValid(m_publicKey, body, decodeBase64(m_signatureDownload.body, kSignatureSize));
    if (!signedWell) {
        answer.problem = Kestrova::tr("Die Update-Information ist nicht gültig signiert.");
        return answer;
    }

    const QJsonObject feed = QJsonDocument::fromJson(body).object();
    const QString offered = feed.value(QLatin1String("version")).toString();
    const std::optional<QVersionNumber> version = parseVersion(offered);
    const QUrl page(feed.value(QLatin1String("downloadPage")).toString(), QUrl::StrictMode);
    if (!version || m_running.isNull()) {
        answer.problem = unreadable;
    } else if (*version > m_running) {
        answer.version = offered;
        if (isHttps(page)) {
            answer.outcome = Outcome::NewerVersion;
            answer.downloadPage = page;
        } else {
            answer.problem = unreadable;
        }
    } else {
        answer.outcome = Outcome::UpToDate;
        answer.version = offered;
    }
    return answer;
}

void StandardUpdaterController::show(const Answer &answer)
{
    if (m_box) {
        m_box->close();
    }
    auto *box = new QMessageBox(QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(Kestrova::tr("Nach Updates suchen"));
    switch (answer.outcome) {
    case Outcome::NewerVersion: {
        box->setIcon(QMessageBox::Information);
        box->setTextFormat(Qt::RichText);
        box->setTextInteractionFlags(Qt::TextBrowserInteraction);
        const QString sentence =
            Kestrova::tr("Kestrova %1 ist verfügbar. Du hast Version %2.").arg(answer.version, m_runningText);
        box->setText(QStringLiteral("%1<br><a href=\"%2\">%3</a>")
                         .arg(sentence.toHtmlEscaped(),
                              answer.downloadPage.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                              Kestrova::tr("Zur Download-Seite").toHtmlEscaped()));
        break;
    }
    case Outcome::UpToDate:
        box->setIcon(QMessageBox::Information);
        box->setTextFormat(Qt::PlainText);
        box->setText(Kestrova::tr("Kestrova ist auf dem neuesten Stand (Version %1).").arg(m_runningText));
        break;
    case Outcome::Failed:
        box->setIcon(QMessageBox::Warning);
        box->setTextFormat(Qt::PlainText);
        box->setText(Kestrova::tr("Die Suche nach Updates hat nicht geklappt."));
        box->setInformativeText(answer.problem);
        break;
    }
    m_box = box;
    box->open();
}
