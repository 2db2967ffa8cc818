#pragma once

#include "platform/updatercontroller.h"

#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <QVersionNumber>

#include <chrono>

// Kestrova's own update framework: once started, it reads the update feed (a JSON object with
// "version" and "downloadPage", over https only) on request, believes it only with a valid
// Ed25519 signature over its exact bytes (base64, at the feed's address with ".sig" added to the
// path) made by the configured public key (base64 of its 32 bytes), compares the offered version
// with the running one and tells the person, with a link to the download page. It never downloads
// or runs anything itself.
class StandardUpdaterController : public UpdaterController
{
    Q_OBJECT

public:
    // What one check may cost: the bytes read of each answer, and the time until it ends.
    struct Limits
    {
        qint64 maxBytes = 64 * 1024;
        std::chrono::milliseconds deadline = std::chrono::seconds(30);
    };

    enum class Outcome {
        NewerVersion,
        UpToDate,
        Failed,
    };

    struct Answer
    {
        Outcome outcome = Outcome::Failed;
        QString version;   // the offered version
        QUrl downloadPage; // set for a newer version
        QString problem;   // why the check failed
    };

    // Reads the feed address and the running version from the information property list.
    explicit StandardUpdaterController(const QVariantMap &info, QObject *parent = nullptr);
    ~StandardUpdaterController() override;

    void startUpdater() override;
    void checkForUpdates() override;
    bool canCheckForUpdates() const override { return m_canCheck; }

    QUrl feed() const { return m_feed; }
    // Where the feed's signature is read: the feed's address with ".sig" added to its path.
    static QUrl signatureAddress(const QUrl &feed);

    Limits limits() const { return m_limits; }
    void setLimits(const Limits &limits) { m_limits = limits; }

    // The window that tells the person the last answer, while it is open.
    QMessageBox *answerBox() const { return m_box; }

Q_SIGNALS:
    void checked(const StandardUpdaterController::Answer &answer);

private:
    // One answer being read, at most `Limits::maxBytes` of it.
    struct Download
    {
        QPointer<QNetworkReply> reply;
        QByteArray body;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        bool tooBig = false;
        bool done = false;
    };

    void updateCanCheck();
    void fetch(Download &download, const QUrl &url);
    void take(Download &download);
    void downloaded(Download &download);
    void stopDownloads();
    void conclude();
    void finish(const Answer &answer);
    Answer judge() const;
    void show(const Answer &answer);

    QUrl m_feed;
    QByteArray m_publicKey; // the 32 bytes of the key, empty when the configured text is none
    QVersionNumber m_running;
    QString m_runningText;
    bool m_started = false;
    bool m_checking = false;
    bool m_canCheck = false;
    Limits m_limits;
    Download m_feedDownload;
    Download m_signatureDownload;
    QTimer m_deadline;
    QNetworkAccessManager m_network;
    QPointer<QMessageBox> m_box;
};
