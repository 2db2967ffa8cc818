#pragma once

// ThreadSanitizer does not see the synchronisation inside a Qt that is not built for it (Debian's):
// neither how a job reaches the runner's pool nor how its result comes back to the GUI thread. The
// runner marks both handovers, so a sanitizer build reports the races of our own code and no
// false ones. Without ThreadSanitizer these do nothing.
namespace Runner::Handover {

// What this thread did so far happens before what a thread does after its next take().
void give();
// What a thread did before its last give() happens before what this thread does now.
void take();
// In a ThreadSanitizer build, the GUI thread takes what was given before each event it handles
// (a job's result, a posted call); called once the application object exists.
void watchGuiThread();

} // namespace Runner::Handover
