// A race planted in our own code, run on the runner's pool while the GUI thread writes the same
// variable: a ThreadSanitizer build must report it, with the suppressions of tests/sanitizers/ in
// force. The two sides meet through a QSemaphore, which the sanitizer does not see in a Qt that is
// not built for it, so nothing orders the two writes for it.
#include "runner/runner.h"

#include <QCoreApplication>
#include <QSemaphore>

#include <cstdio>

namespace {

int s_planted = 0;
QSemaphore s_written;
QSemaphore s_proceed;

void plantedRaceOnThePool()
{
    s_planted = 1;
    s_written.release();
    s_proceed.acquire();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QFuture<void> job = Runner::onPool(plantedRaceOnThePool);
    s_written.acquire();
    s_planted = 2;
    s_proceed.release();
    job.waitForFinished();
    std::printf("planted value %d\n", s_planted);
    return 0;
}
