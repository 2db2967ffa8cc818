#include <QString>

#import <AppKit/AppKit.h>

// Asks VoiceOver to speak `text` at medium priority, after what it is saying now.
void postMacAnnouncement(const QString &text)
{
    NSDictionary *info = @{
        NSAccessibilityAnnouncementKey : text.toNSString(),
        NSAccessibilityPriorityKey : @(NSAccessibilityPriorityMedium),
    };
    NSAccessibilityPostNotificationWithUserInfo(NSApp, NSAccessibilityAnnouncementRequestedNotification, info);
}
