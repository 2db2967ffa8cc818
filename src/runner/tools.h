#pragma once

#include <QString>

// The one table of outside tools. Every path to a system tool is spelled here and nowhere else.
//
// When KESTROVA_TOOLS_DIR is set, every entry is swapped for the same name inside that folder
// ("/usr/bin/xcrun" becomes "$KESTROVA_TOOLS_DIR/xcrun", "/Applications/Xcode.app" becomes
// "$KESTROVA_TOOLS_DIR/Applications/Xcode.app") and the program behaves as on a Mac: that is how
// the stand-in tools take the place of the Mac's own.
namespace Tools {

QString zsh();
QString sh();
QString env();
QString xcrun();
QString xcodebuild();
QString xcodeSelect();
QString security();
QString openssl();
QString sips();
QString ditto();
QString python3();
QString open();
QString xcodeApp();

// The folder named by KESTROVA_TOOLS_DIR, or empty.
QString overrideDir();

// True on a Mac, and wherever the stand-ins are swapped in.
bool behavesAsMac();

} // namespace Tools
