#include "platform/accessibleannouncer.h"

#include <QAccessible>
#include <QObject>

#if defined(Q_OS_LINUX)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>
#endif

#include <utility>

namespace {

AccessibleAnnouncer::Listener &listener()
{
    static AccessibleAnnouncer::Listener s_listener;
    return s_listener;
}

AccessibleAnnouncer::EventListener &eventListener()
{
    static AccessibleAnnouncer::EventListener s_listener;
    return s_listener;
}

#if defined(Q_OS_LINUX)
// The name Qt's bridge gives its connection to the accessibility bus, once a screen reader asked
// for it.
const QString kBridgeConnection = QStringLiteral("a11y");
// AT-SPI's politeness of a live announcement: after the current speech.
constexpr int kPolite = 1;
#endif

} // namespace

#if defined(Q_OS_MACOS)
// Posts the system's announcement request (accessibleannouncer_mac.mm).
void postMacAnnouncement(const QString &text);
#endif

void AccessibleAnnouncer::setListener(Listener listener)
{
    ::listener() = std::move(listener);
}

bool AccessibleAnnouncer::isHeard()
{
    return listener() || QAccessible::isActive();
}

void AccessibleAnnouncer::setEventListener(EventListener listener)
{
    eventListener() = std::move(listener);
}

void AccessibleAnnouncer::raise(QAccessibleEvent *event)
{
    if (const EventListener &heard = eventListener()) {
        heard(*event);
    }
    QAccessible::updateAccessibility(event);
}

void AccessibleAnnouncer::announce(QObject *source, const QString &text)
{
    if (!source || text.trimmed().isEmpty()) {
        return;
    }
    if (const Listener &heard = listener()) {
        heard(source, text);
    }
    if (!QAccessible::isActive()) {
        return;
    }
#if defined(Q_OS_LINUX)
    QDBusConnection bus(kBridgeConnection);
    if (bus.isConnected()) {
        const QString path = busPath(source);
        if (!path.isEmpty()) {
            bus.send(busAnnouncement(path, text));
        }
    }
#elif defined(Q_OS_MACOS)
    postMacAnnouncement(text);
#endif
}

#if defined(Q_OS_LINUX)
QString AccessibleAnnouncer::busPath(QObject *source)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(source);
    if (!accessible || !accessible->isValid()) {
        return QString();
    }
    // the bridge names every object but the application by its accessible id
    return QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(accessible));
}

QDBusMessage AccessibleAnnouncer::busAnnouncement(const QString &path, const QString &text)
{
    QDBusMessage message =
        QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("Announcement"));
    // the event's kind, politeness, an unused detail, the text and no extra properties
    message.setArguments({QString(), kPolite, 0, QVariant::fromValue(QDBusVariant(text)), QVariantMap()});
    return message;
}
#endif
