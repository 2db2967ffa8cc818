#pragma once

#include <QString>

#include <functional>

class QAccessibleEvent;
class QObject;
#if defined(Q_OS_LINUX)
class QDBusMessage;
#endif

// Says a short text to the person's screen reader without moving the keyboard focus, politely
// (after what it is saying now). Qt before 6.8 has no announcement of its own, so the text goes
// to the platform directly: on Linux as the accessibility bus's announcement signal of the source's
// object, sent on Qt's own connection to that bus; on macOS as the system's announcement request.
class AccessibleAnnouncer
{
public:
    // Announces `text` on behalf of `source` (a widget in the accessibility tree); nothing while no
    // assistive technology listens.
    static void announce(QObject *source, const QString &text);

    // Whether anything would hear an announcement now (an assistive technology, or a listener);
    // what is costly to word can be skipped otherwise.
    static bool isHeard();

    // What every announcement says, also where no platform listens (tests), while set.
    using Listener = std::function<void(QObject *source, const QString &text)>;
    static void setListener(Listener listener);

    // Raises `event` for the platform's bridge. Qt hands events on only while an assistive
    // technology runs, so the event listener (tests) hears each one here as well, while set.
    static void raise(QAccessibleEvent *event);
    using EventListener = std::function<void(const QAccessibleEvent &event)>;
    static void setEventListener(EventListener listener);

#if defined(Q_OS_LINUX)
    // The bus path under which Qt's bridge serves `source`'s accessible object.
    static QString busPath(QObject *source);
    // The announcement signal of the object at `path`.
    static QDBusMessage busAnnouncement(const QString &path, const QString &text);
#endif
};
