// One libFuzzer target: KESTROVA_FUZZ_TARGET names its entry in tests/fuzz/entries/fuzzentries.h.
#include "fuzzentries.h"

#include <QApplication>

#include <cstdlib>
#include <cstring>

namespace {

Fuzz::Entry s_entry = nullptr;

} // namespace

// fontconfig keeps what it looked up for the fonts of first-seen glyphs for the life of the process
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // the terminal view is a widget; the application stays to the end, as Qt cannot tear it down
    // from the exit handlers
    static QApplication *const app = new QApplication(*argc, *argv);
    (void)app;
    for (const Fuzz::Target &target : Fuzz::targets) {
        if (std::strcmp(target.name, KESTROVA_FUZZ_TARGET) == 0) {
            s_entry = target.entry;
        }
    }
    if (!s_entry) {
        return 1;
    }
    s_entry(nullptr, 0); // once-only set-up (fonts, for one) before the leak checks start counting
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    s_entry(data, size);
    return 0;
}
