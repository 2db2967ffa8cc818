#include "agent/phonewatch.h"

#include "agent/workspace.h"
#include "phone/phone.h"
#include "platform/delays.h"

#include <chrono>

using namespace std::chrono_literals;

namespace {

// the pause between the end of one look and the start of the next
constexpr auto s_period = 4000ms;

} // namespace

PhoneWatch::PhoneWatch(std::weak_ptr<Workspace> workspace, QObject *parent)
    : QObject(parent)
    , m_workspace(std::move(workspace))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &PhoneWatch::look);
    look();
}

bool PhoneWatch::isWatching() const
{
    return m_looking || m_timer.isActive();
}

int PhoneWatch::looksUnderWay()
{
    return s_looksUnderWay;
}

void PhoneWatch::look()
{
    // the look runs to its end even when the watch is deleted meanwhile
    QCoro::connect(lookOnce(m_workspace, QPointer<PhoneWatch>(this)), this, [] {});
}

void PhoneWatch::lookAgainLater()
{
    m_timer.start(Delays::scaled(s_period));
}

QCoro::Task<> PhoneWatch::lookOnce(std::weak_ptr<Workspace> workspace, QPointer<PhoneWatch> watch)
{
    // a workspace that is gone needs no phone: no query for it
    if (workspace.expired()) {
        co_return;
    }
    const auto running = [&watch](bool looking) {
        s_looksUnderWay += looking ? 1 : -1;
        if (watch) {
            watch->m_looking = looking;
        }
    };
    running(true);
    const std::optional<Phone::Info> found = co_await Phone::detect();
    running(false);
    const std::shared_ptr<Workspace> owner = workspace.lock();
    if (!owner) {
        co_return;
    }
    owner->setPhone(found);
    if (watch) {
        watch->lookAgainLater();
    }
}
