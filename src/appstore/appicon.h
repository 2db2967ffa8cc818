#pragma once

#include "appstore/appstore.h"

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <variant>

class Project;

// The app's one icon: a 1024 × 1024 opaque PNG in the asset catalog's icon set.
namespace AppStore {

// An icon made from an image, not yet written: the opaque 1024 × 1024 PNG, and the shorter side
// of the image it came from.
struct IconImage
{
    QByteArray png;
    int side = 0;
};
// The icon, or the German text that refuses the image.
using MadeIcon = std::variant<IconImage, QString>;

// Makes the icon of an image: its centred square as the person sees it (orientation applied),
// scaled to 1024 × 1024 and flattened onto white. Decodes only that square and no larger than
// the icon, so a photo of any size the reader knows fits. Safe on any thread.
MadeIcon makeIcon(const QString &imagePath);
// Writes a made icon and the icon set's description. Returns the remark on a small image or the
// write error's text; none when the icon was taken without remark. Writes nothing into a project
// that went to the Trash.
std::optional<QString> writeIcon(const Project &project, const IconImage &image);

// Turns the chosen image into the icon (makeIcon, then writeIcon). Returns a German text for the
// person (a refusal, or a remark on a small image that was taken all the same), or none when the
// icon was taken without remark.
std::optional<QString> importIcon(const Project &project, const QString &imagePath);

// Removes any transparency from the icon the agent drew, by a round trip through JPEG with sips.
// Blocks while sips runs; reports nothing.
void flattenIcon(const Project &project);
// The same for an icon file given by its path; safe to run on the runner's pool.
void flattenIconFile(const QString &iconPath);

// The request that has the agent draw the icon with a script of its own.
QString iconPrompt(const Project &project, const QString &wishes);

// Has the agent draw the icon through askSilently, then flattens it. Returns a German problem
// text when the agent answered but no icon came of it; none otherwise (a failed request is shown
// in the chat by the workspace).
QCoro::Task<std::optional<QString>> designIcon(std::shared_ptr<Project> project, QString wishes, AskSilently ask);

} // namespace AppStore
