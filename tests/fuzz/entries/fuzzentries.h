#pragma once

#include <cstddef>
#include <cstdint>

// The ways outside bytes enter Kestrova, each as one function of a byte string. The fuzz targets
// (built with clang's libFuzzer) and the corpus replay test (built with the ordinary compiler) call
// the same functions, so every input a fuzz run kept replays in the normal test suite.
namespace Fuzz {

using Entry = void (*)(const std::uint8_t *data, std::size_t size);

struct Target
{
    const char *name; // also the corpus folder: tests/fuzz/corpus/<name>
    Entry entry;
};

// The terminal view, driven by a little program in the bytes: output of the process in pieces,
// resizes (down to the smallest grid), scrolling, selections with the mouse, copying and painting.
void terminal(const std::uint8_t *data, std::size_t size);
// Lines of the agent's streamed JSON output, and the usage probe's answer.
void agentLines(const std::uint8_t *data, std::size_t size);
// A project's "project.json" and "chat.json".
void projectFiles(const std::uint8_t *data, std::size_t size);
// The simulator tool's device list and the device tool's list of connected iPhones.
void deviceLists(const std::uint8_t *data, std::size_t size);
// The screenshot plan the agent writes.
void screenshotsPlan(const std::uint8_t *data, std::size_t size);
// Output of a build, archive, export or device command.
void buildOutput(const std::uint8_t *data, std::size_t size);

inline constexpr Target targets[] = {
    {"terminal", &terminal},       {"agentlines", &agentLines},           {"projectfiles", &projectFiles},
    {"devicelists", &deviceLists}, {"screenshotsplan", &screenshotsPlan}, {"buildoutput", &buildOutput},
};

} // namespace Fuzz
