#include "setup/setupmodel.h"

#include "agent/claudeagent.h"
#include "platform/l10n.h"
#include "runner/runner.h"
#include "runner/tools.h"
#include "simulator/simulator.h"

#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QTextBoundaryFinder>

namespace {

const QString kXcode = QStringLiteral("xcode");
const QString kFirstLaunch = QStringLiteral("firstLaunch");
const QString kSimulator = QStringLiteral("simulator");
const QString kClaude = QStringLiteral("claude");
const QString kLogin = QStringLiteral("login");
const QString kCodex = QStringLiteral("codex");

// The first `count` user-perceived characters of a text.
QString firstCharacters(const QString &text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    while (seen < count && finder.toNextBoundary() != -1) {
        ++seen;
    }
    return seen < count ? text : text.left(finder.position());
}

// The address as one word for the person's shell: bare when it holds only characters no shell
// treats specially, otherwise in single quotes (an embedded one as '\''), so "$(…)", ";" or "&"
// in a changed setting never run as commands.
QString shellWord(const QString &address)
{
    static const QRegularExpression plain(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9%+,./:=@_-]+")));
    if (plain.match(address).hasMatch()) {
        return address;
    }
    return QLatin1Char('\'') + QString(address).replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
}

} // namespace

SetupModel::SetupModel(QObject *parent)
    : QObject(parent)
    , m_checks(initialChecks())
{
}

QList<SetupCheck> SetupModel::initialChecks()
{
    // made anew each time, so the titles are in the interface language of the moment
    const QString label = Kestrova::tr("Für mich reparieren");
    auto row = [&label](const QString &id, const QString &title) {
        return SetupCheck{id, title, SetupCheck::State::checking, QString(), std::nullopt, label};
    };
    return QList<SetupCheck>{
        row(kXcode, Kestrova::tr("Xcode")),
        row(kFirstLaunch, Kestrova::tr("Xcode-Komponenten")),
        // the simulator's name is the same in every language
        row(kSimulator, QStringLiteral("iPhone-Simulator")),
        row(kClaude, Kestrova::tr("Claude Code")),
        row(kLogin, Kestrova::tr("Bei Claude angemeldet")),
        row(kCodex, Kestrova::tr("Codex (optional)")),
    };
}

bool SetupModel::allReady() const
{
    return std::all_of(m_checks.cbegin(), m_checks.cend(), [](const SetupCheck &c) { return c.isReady(); });
}

QUrl SetupModel::xcodeStoreURL()
{
    const QUrl standard(QStringLiteral("macappstore://apps.apple.com/app/id497799835"));
    const QUrl url(QSettings().value(QStringLiteral("xcodeStoreURL"), standard.toString()).toString(),
                   QUrl::StrictMode);
    // a setting is outside input: only a store or web page is opened, never a file or a program
    const QString scheme = url.scheme().toLower();
    const bool opens = url.isValid() && !url.host().isEmpty() &&
                       (scheme == QLatin1String("https") || scheme == QLatin1String("macappstore"));
    return opens ? url : standard;
}

QUrl SetupModel::claudeInstallerURL()
{
    return QUrl(QSettings()
                    .value(QStringLiteral("claudeInstallerURL"), QStringLiteral("https://claude.ai/install.sh"))
                    .toString());
}

template<typename Change>
void SetupModel::update(const QString &id, Change change)
{
    for (SetupCheck &check : m_checks) {
        if (check.id == id) {
            change(check);
            Q_EMIT checksChanged();
            return;
        }
    }
}

void SetupModel::setRunning(bool running)
{
    if (m_running == running) {
        return;
    }
    m_running = running;
    Q_EMIT runningChanged(m_running);
}

QCoro::Task<> SetupModel::refresh()
{
    ++m_refreshes;
    setRunning(true);
    m_checks = initialChecks();
    Q_EMIT checksChanged();
    // the model may go while a check waits for its tool (the application ends)
    const QPointer<SetupModel> self(this);
    co_await checkToolchain();
    if (!self) {
        co_return;
    }
    co_await checkClaude();
    if (!self) {
        co_return;
    }
    co_await checkCodex();
    if (!self) {
        co_return;
    }
    setRunning(--m_refreshes > 0);
}

QCoro::Task<> SetupModel::checkToolchain()
{
    const QPointer<SetupModel> self(this);
    const QUrl storeURL = xcodeStoreURL();
    const QStringList selectArguments{QStringLiteral("-p")};
    const ShellResult selected = co_await Runner::run(Tools::xcodeSelect(), selectArguments);
    if (!self) {
        co_return;
    }
    const bool appInstalled = QFileInfo(Tools::xcodeApp()).isDir();
    if (selected.status != 0 || !selected.out.contains(QLatin1String(".app/"))) {
        setXcodeProblem(kXcode, appInstalled, storeURL);
        setWaiting(kFirstLaunch, Kestrova::tr("Wartet auf Xcode."));
        setWaiting(kSimulator, Kestrova::tr("Wartet auf Xcode."));
        co_return;
    }

    const QStringList versionArguments{QStringLiteral("-version")};
    const ShellResult version = co_await Runner::run(Tools::xcodebuild(), versionArguments);
    if (!self) {
        co_return;
    }
    if (version.status == 0) {
        setXcodeOK(kXcode, version.out);
    } else {
        setXcodeVersionFailure(kXcode, version.out);
    }

    const QStringList firstLaunchArguments{QStringLiteral("-checkFirstLaunchStatus")};
    const ShellResult firstLaunch = co_await Runner::run(Tools::xcodebuild(), firstLaunchArguments);
    if (!self) {
        co_return;
    }
    setFirstLaunch(kFirstLaunch, firstLaunch.status != 0);

    const QStringList runtimeArguments{QStringLiteral("simctl"), QStringLiteral("list"), QStringLiteral("runtimes"),
                                       QStringLiteral("available"), QStringLiteral("-j")};
    const ShellResult runtimes = co_await Runner::run(Tools::xcrun(), runtimeArguments);
    if (!self) {
        co_return;
    }
    const bool iOSRuntime = runtimes.out.contains(QLatin1String("\"platform\" : \"iOS\"")) ||
                            runtimes.out.contains(QLatin1String("com.apple.CoreSimulator.SimRuntime.iOS"));
    if (!iOSRuntime) {
        setSimulator(kSimulator, std::nullopt, false);
        co_return;
    }
    const std::optional<Simulator::Device> device = co_await Simulator::bestDevice();
    if (!self) {
        co_return;
    }
    setSimulator(kSimulator, device, true);
}

QCoro::Task<> SetupModel::checkClaude()
{
    const QPointer<SetupModel> self(this);
    const std::optional<QString> claude = Runner::which(QStringLiteral("claude"));
    if (!claude) {
        setClaudeMissing(kClaude);
        setWaiting(kLogin, Kestrova::tr("Wartet auf Claude Code."));
        co_return;
    }
    const QStringList versionArguments{QStringLiteral("--version")};
    const ShellResult version = co_await Runner::run(*claude, versionArguments);
    if (!self) {
        co_return;
    }
    update(kClaude, [&version](SetupCheck &check) {
        check.state = SetupCheck::State::ok;
        check.detail = version.out.trimmed();
    });

    const ClaudeAgent::LoginStatus login = co_await ClaudeAgent::loginStatus();
    if (!self) {
        co_return;
    }
    setLogin(kLogin, login.text, login.loggedIn);
}

QCoro::Task<> SetupModel::checkCodex()
{
    setCodex(kCodex);
    co_return;
}

void SetupModel::setWaiting(const QString &id, const QString &detail)
{
    update(id, [&detail](SetupCheck &check) {
        check.state = SetupCheck::State::problem;
        check.detail = detail;
    });
}

void SetupModel::setXcodeProblem(const QString &id, bool appInstalled, const QUrl &storeURL)
{
    update(id, [&](SetupCheck &check) {
        check.state = SetupCheck::State::problem;
        if (appInstalled) {
            check.detail = Kestrova::tr("Xcode ist installiert, aber nicht ausgewählt.");
            check.fix = SetupCheck::Terminal{
                QStringLiteral("sudo xcode-select -s /Applications/Xcode.app/Contents/Developer"), true};
        } else {
            check.detail = Kestrova::tr("Xcode fehlt. Es ist kostenlos im Mac App Store (ca. 10 GB, dauert etwas).");
            check.fix = SetupCheck::Open{storeURL};
            check.fixLabel = Kestrova::tr("Im App Store öffnen");
        }
    });
}

void SetupModel::setXcodeVersionFailure(const QString &id, const QString &output)
{
    update(id, [&output](SetupCheck &check) {
        check.state = SetupCheck::State::problem;
        if (output.toLower().contains(QLatin1String("license"))) {
            check.detail = Kestrova::tr(
                "Die Xcode-Lizenz muss einmal bestätigt werden. Dafür fragt der Mac nach deinem Passwort.");
            check.fix = SetupCheck::Terminal{QStringLiteral("sudo xcodebuild -license accept"), true};
        } else {
            check.detail = firstCharacters(output, 300);
        }
    });
}

void SetupModel::setXcodeOK(const QString &id, const QString &versionOutput)
{
    update(id, [&versionOutput](SetupCheck &check) {
        check.state = SetupCheck::State::ok;
        check.detail = versionOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0);
    });
}

void SetupModel::setFirstLaunch(const QString &id, bool failed)
{
    update(id, [failed](SetupCheck &check) {
        if (failed) {
            check.state = SetupCheck::State::problem;
            check.detail = Kestrova::tr("Xcode braucht noch ein paar Zusatzteile. Der Mac fragt nach deinem Passwort.");
            check.fix = SetupCheck::Terminal{QStringLiteral("sudo xcodebuild -runFirstLaunch"), true};
        } else {
            check.state = SetupCheck::State::ok;
            check.detail = Kestrova::tr("Bereit");
        }
    });
}

void SetupModel::setSimulator(const QString &id, const std::optional<Simulator::Device> &device, bool runtimeInstalled)
{
    update(id, [&](SetupCheck &check) {
        if (!runtimeInstalled) {
            check.state = SetupCheck::State::problem;
            check.detail = Kestrova::tr("Der iOS-Simulator fehlt (ca. 8 GB Download).");
            check.fix = SetupCheck::Terminal{QStringLiteral("xcodebuild -downloadPlatform iOS"), true};
            check.fixLabel = Kestrova::tr("Herunterladen");
        } else if (!device) {
            check.state = SetupCheck::State::problem;
            check.detail = Kestrova::tr("Kein iPhone-Simulator angelegt.");
            check.fix = SetupCheck::Terminal{QStringLiteral("xcrun simctl create 'iPhone' 'iPhone 16'"), true};
            check.fixLabel = Kestrova::tr("Simulator anlegen");
        } else {
            check.state = SetupCheck::State::ok;
            check.detail = device->name;
        }
    });
}

void SetupModel::setClaudeMissing(const QString &id)
{
    // the installer is fetched and run in the terminal: offer it only from an https address
    const QUrl installer = claudeInstallerURL();
    const bool safe =
        installer.isValid() && installer.scheme() == QLatin1String("https") && !installer.host().isEmpty();
    update(id, [&](SetupCheck &check) {
        check.state = SetupCheck::State::problem;
        check.detail = Kestrova::tr("Claude Code ist das Programm, das deine App baut. Es wird mit dem offiziellen "
                                    "Installer von Anthropic installiert.");
        if (safe) {
            check.fix =
                SetupCheck::Terminal{QStringLiteral("curl -fsSL ") + shellWord(installer.toString(QUrl::FullyEncoded)) +
                                         QStringLiteral(" | bash"),
                                     true};
            check.fixLabel = Kestrova::tr("Installieren");
        }
    });
}

void SetupModel::setLogin(const QString &id, const QString &detail, bool loggedIn)
{
    update(id, [&](SetupCheck &check) {
        if (loggedIn) {
            check.state = SetupCheck::State::ok;
            check.detail = detail;
        } else {
            check.state = SetupCheck::State::problem;
            check.detail =
                Kestrova::tr("Melde dich in Claude Code mit deinem Claude-Abo an. Das passiert im Browser bei "
                             "Anthropic, Kestrova sieht dein Passwort nie. Drück im Terminal Return.");
            check.fix = SetupCheck::Terminal{QStringLiteral("claude auth login"), false};
            check.fixLabel = Kestrova::tr("Anmelden");
        }
    });
}

void SetupModel::setCodex(const QString &id)
{
    const std::optional<QString> codex = Runner::which(QStringLiteral("codex"));
    update(id, [&codex](SetupCheck &check) {
        if (codex) {
            check.state = SetupCheck::State::ok;
            check.detail = *codex;
        } else {
            check.state = SetupCheck::State::optional;
            check.detail = Kestrova::tr("Kommt bald als zweite Wahl neben Claude.");
        }
    });
}
