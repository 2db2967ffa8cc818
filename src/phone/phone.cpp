#include "phone/phone.h"

#include "platform/characters.h"
#include "platform/l10n.h"
#include "platform/tempfiles.h"
#include "projects/scaffold.h"
#include "runner/runner.h"
#include "runner/tools.h"
#include "simulator/simulator.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>

namespace Phone {
namespace {

const char *const s_signingText =
    QT_TRANSLATE_NOOP("Kestrova", "Damit deine App aufs iPhone darf, muss Xcode sie mit deiner Apple-ID signieren. "
                                  "Öffne einmal Xcode › Einstellungen › Accounts und füge dort deine Apple-ID hinzu. "
                                  "Ein kostenloser Account reicht zum Testen.");

void showStep(const StepSink &workspace, const QString &text)
{
    if (workspace) {
        workspace(text);
    }
}

QJsonObject objectOrEmpty(const QJsonObject &object, QLatin1String key)
{
    return object.value(key).toObject();
}

std::optional<Info> readDeviceList(const QString &path)
{
    QFile file(path);
    std::optional<Info> found;
    if (file.open(QIODevice::ReadOnly)) {
        found = firstUsable(file.readAll());
        file.close();
    }
    removeTemporaryFile(path);
    return found;
}

// Blocks for the two tool runs; meant for the runner's pool.
std::optional<QString> lookUpDevelopmentTeam(const Runner::Cancel &cancel)
{
    const ShellResult certificate = Runner::runSync(Tools::security(),
                                                    {QStringLiteral("find-certificate"), QStringLiteral("-c"),
                                                     QStringLiteral("Apple Development"), QStringLiteral("-p")},
                                                    std::nullopt, std::nullopt, cancel);
    if (certificate.status != 0 || certificate.out.isEmpty()) {
        return std::nullopt;
    }
    const QString path = TempFiles::path(QStringLiteral("cert"), QStringLiteral("pem"));
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(certificate.out.toUtf8());
        file.commit();
    }
    const ShellResult subject = Runner::runSync(
        Tools::openssl(),
        {QStringLiteral("x509"), QStringLiteral("-noout"), QStringLiteral("-subject"), QStringLiteral("-in"), path},
        std::nullopt, std::nullopt, cancel);
    removeTemporaryFile(path);
    static const QRegularExpression unit(QStringLiteral(R"(OU\s*=\s*([A-Z0-9]{10}))"));
    const QRegularExpressionMatch match = unit.match(subject.out);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(0).right(10);
}

} // namespace

void removeTemporaryFile(const QString &path)
{
    QFile::remove(path);
}

std::optional<Info> firstUsable(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonValue result = document.object().value(QLatin1String("result"));
    if (!result.isObject()) {
        return std::nullopt;
    }
    const QJsonValue devicesValue = result.toObject().value(QLatin1String("devices"));
    if (!devicesValue.isArray()) {
        return std::nullopt;
    }
    const QJsonArray devices = devicesValue.toArray();
    if (!std::all_of(devices.begin(), devices.end(), [](const QJsonValue &device) { return device.isObject(); })) {
        return std::nullopt;
    }

    for (const QJsonValue &value : devices) {
        const QJsonObject device = value.toObject();
        const QJsonObject hardware = objectOrEmpty(device, QLatin1String("hardwareProperties"));
        const QJsonObject connection = objectOrEmpty(device, QLatin1String("connectionProperties"));
        const QJsonObject properties = objectOrEmpty(device, QLatin1String("deviceProperties"));
        const QJsonValue tunnel = connection.value(QLatin1String("tunnelState"));
        const QJsonValue udid = hardware.value(QLatin1String("udid"));
        const QJsonValue identifier = device.value(QLatin1String("identifier"));
        const bool usable = hardware.value(QLatin1String("platform")).toString() == QLatin1String("iOS") &&
                            connection.value(QLatin1String("pairingState")).toString() == QLatin1String("paired") &&
                            connection.value(QLatin1String("transportType")).isString() &&
                            !(tunnel.isString() && tunnel.toString() == QLatin1String("unavailable")) &&
                            udid.isString() && identifier.isString();
        if (!usable) {
            continue;
        }
        const QJsonValue name = properties.value(QLatin1String("name"));
        const QJsonValue mode = properties.value(QLatin1String("developerModeStatus"));
        return Info{udid.toString(), identifier.toString(),
                    name.isString() ? name.toString() : QStringLiteral("iPhone"),
                    !(mode.isString() && mode.toString() == QLatin1String("disabled"))};
    }
    return std::nullopt;
}

QCoro::Task<std::optional<Info>> detect()
{
    const QString path = TempFiles::path(QStringLiteral("devices"), QStringLiteral("json"));
    const QStringList arguments{QStringLiteral("devicectl"), QStringLiteral("list"), QStringLiteral("devices"),
                                QStringLiteral("--json-output"), path};
    co_await Runner::run(Tools::xcrun(), arguments);
    const auto read = [path] { return readDeviceList(path); };
    co_return co_await Runner::onPool(read);
}

QCoro::Task<std::optional<QString>> developmentTeam(Runner::Cancel cancel)
{
    const auto lookUp = [cancel] { return lookUpDevelopmentTeam(cancel); };
    co_return co_await Runner::onPool(lookUp);
}

QString hint(const QString &output, const Info &phone)
{
    const QString lower = output.toLower();
    const auto mentions = [&lower](std::initializer_list<const char *> words) {
        return std::any_of(words.begin(), words.end(),
                           [&lower](const char *word) { return lower.contains(QLatin1String(word)); });
    };
    if (mentions({"locked"})) {
        return Kestrova::tr("Entsperre bitte %1 und versuch es noch einmal.").arg(phone.name);
    }
    if (mentions({"developer mode"})) {
        return Kestrova::tr("Auf %1 ist der Entwicklermodus noch aus. Schalte ihn ein unter Einstellungen › "
                            "Datenschutz & Sicherheit › Entwicklermodus.")
            .arg(phone.name);
    }
    if (mentions({"not been explicitly trusted", "untrusted", "invalid code signature"})) {
        return Kestrova::tr("Fast geschafft: Erlaube auf %1 einmal Apps von dir. Einstellungen › Allgemein › VPN & "
                            "Geräteverwaltung › deine Apple-ID › Vertrauen. Danach noch einmal tippen.")
            .arg(phone.name);
    }
    if (mentions({"no account", "signing", "provisioning", "development team"})) {
        return Kestrova::tr(s_signingText);
    }
    if (mentions({"trust", "pair"})) {
        return Kestrova::tr("%1 vertraut diesem Mac noch nicht. Entsperre das iPhone und tippe auf „Vertrauen“.")
            .arg(phone.name);
    }
    return Kestrova::tr("Auf dem iPhone hat es nicht geklappt:\n%1")
        .arg(Characters::last(Simulator::buildErrors(output), 600));
}

QCoro::Task<std::optional<QString>> install(ProjectInfo project, QString dir, Info phone, StepSink workspace,
                                            Runner::Cancel cancel)
{
    if (!phone.developerMode) {
        co_return Kestrova::tr("Auf %1 ist der Entwicklermodus noch aus. Schalte ihn ein unter Einstellungen › "
                               "Datenschutz & Sicherheit › Entwicklermodus. Das iPhone startet dann einmal neu.")
            .arg(phone.name);
    }
    const std::optional<QString> team = co_await developmentTeam(cancel);
    if (!team) {
        co_return Kestrova::tr(s_signingText);
    }
    const QString xcrun = Tools::xcrun();

    showStep(workspace, Kestrova::tr("Baue die App für %1 …").arg(phone.name));
    const auto linkStep = [project, dir, cancel] {
        if (!cancel.isCancelled()) {
            Scaffold::ensureLinked(project, dir);
        }
    };
    co_await Runner::onPool(linkStep);

    QStringList build = Simulator::debugBuildArguments(project.target, dir, QStringLiteral("id=") + phone.udid);
    build << QStringLiteral("-allowProvisioningUpdates") << QStringLiteral("DEVELOPMENT_TEAM=") + *team
          << QStringLiteral("CODE_SIGN_STYLE=Automatic") << QStringLiteral("-quiet") << QStringLiteral("build");
    const std::optional<QString> buildFolder = dir;
    const ShellResult built = co_await Runner::run(xcrun, build, buildFolder, cancel);
    if (built.status != 0) {
        co_return hint(built.out, phone);
    }

    showStep(workspace, Kestrova::tr("Installiere auf %1 …").arg(phone.name));
    const QString app = Simulator::debugApp(project.target, dir, QStringLiteral("iphoneos"));
    const QStringList installApp{QStringLiteral("devicectl"),
                                 QStringLiteral("device"),
                                 QStringLiteral("install"),
                                 QStringLiteral("app"),
                                 QStringLiteral("--device"),
                                 phone.identifier,
                                 app};
    const ShellResult installed = co_await Runner::run(xcrun, installApp, std::nullopt, cancel);
    if (installed.status != 0) {
        co_return hint(installed.out, phone);
    }

    showStep(workspace, Kestrova::tr("Starte die App auf %1 …").arg(phone.name));
    const QStringList launch{QStringLiteral("devicectl"),
                             QStringLiteral("device"),
                             QStringLiteral("process"),
                             QStringLiteral("launch"),
                             QStringLiteral("--device"),
                             phone.identifier,
                             QStringLiteral("--terminate-existing"),
                             project.bundleID};
    const ShellResult launched = co_await Runner::run(xcrun, launch, std::nullopt, cancel);
    if (launched.status != 0) {
        co_return hint(launched.out, phone);
    }
    co_return std::nullopt;
}

} // namespace Phone
