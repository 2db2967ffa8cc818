#include "runner/handover.h"

#if defined(__SANITIZE_THREAD__)
#define KESTROVA_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KESTROVA_TSAN 1
#endif
#endif

#ifdef KESTROVA_TSAN

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <sanitizer/tsan_interface.h>

namespace Runner::Handover {
namespace {

char s_handover;

class GuiThreadTaker : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        take();
        return false;
    }
};

} // namespace

void give()
{
    __tsan_release(&s_handover);
}

void take()
{
    __tsan_acquire(&s_handover);
}

void watchGuiThread()
{
    static bool s_watching = false;
    QCoreApplication *const app = QCoreApplication::instance();
    if (s_watching || !app) {
        return;
    }
    s_watching = true;
    QMetaObject::invokeMethod(app, [app] { app->installEventFilter(new GuiThreadTaker(app)); });
}

} // namespace Runner::Handover

#else

namespace Runner::Handover {

void give() {}
void take() {}
void watchGuiThread() {}

} // namespace Runner::Handover

#endif
