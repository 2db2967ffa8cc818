#pragma once

#include "appstore/appstore.h"
#include "platform/stepsink.h"
#include "runner/cancel.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <memory>
#include <optional>

class Project;

// The store screenshots: the agent builds a screenshot mode into the app and lists its screens and
// languages in a plan; the capture relaunches the app on the largest iPhone simulator once per
// screen and language and photographs it into "appstore/screenshots/<lang>/<n>.png".
namespace AppStore {

// The plan the agent writes as ".kestrova/screenshots.json"; read, never written.
struct ShotPlan
{
    // One planned screen: the app shows it when launched with "-KestrovaScreen" n.
    struct Screen
    {
        int n = 0;
        bool operator==(const Screen &) const = default;
    };

    QList<Screen> screens;
    // The app's language codes; none when the key is absent or null.
    std::optional<QStringList> languages;

    bool operator==(const ShotPlan &) const = default;

    // Keys other than "screens", "n" and "languages" are ignored; a missing "screens" or "n", or a
    // value of the wrong type, makes the whole plan unreadable.
    [[nodiscard]] static std::optional<ShotPlan> decode(const QByteArray &json);
};

// "<app>/.kestrova/screenshots.json"
QString shotPlanPath(const Project &project);

// The request that has the agent build the app's screenshot mode and write the plan.
QString screenshotsPrompt();
// Sends that request through askSilently; true when the agent finished without an error, and only
// then may the capture start.
QCoro::Task<bool> planScreenshots(AskSilently ask);

// Whether a language code from the plan may name a folder: one component of ASCII letters, digits,
// "-" and "_", starting with a letter or digit, at most 35 characters.
bool isSafeLanguageCode(const QString &code);
// The language code of the current locale, or "en" when it has none.
QString currentLanguageCode();
// The languages to photograph: the plan's safe codes in plan order, or the current locale's
// language when the plan names none (or none that is safe).
QStringList shotLanguages(const ShotPlan &plan);

// Every language folder of "appstore/screenshots" that holds files ending in ".png", mapped to
// their paths; folders and files in plain string order ("10.png" before "2.png").
QMap<QString, QStringList> screenshots(const Project &project);

// The UDID of a "Pro Max" iPhone simulator of the newest iOS runtime; when there is none, one is
// created as "Kestrova Pro Max" from the last "Pro Max" device type. None when neither works.
QCoro::Task<std::optional<QString>> largestSimulator(Runner::Cancel cancel = {});

// Builds the app for the largest simulator and photographs every planned screen in every language
// of the plan, overriding the status bar meanwhile. None when every screenshot was taken, else a
// German message; screenshots already taken stay. Progress texts go to `progress` on the calling
// (GUI) thread. The caller holds the workspace busy while it runs. `cancel` ends the command that
// runs and starts no other.
QCoro::Task<std::optional<QString>> makeScreenshots(std::shared_ptr<Project> project, StepSink progress,
                                                    Runner::Cancel cancel = {});

} // namespace AppStore
