#include "casenames.h"

#include <cctype>

std::string caseTestName(const std::string &description)
{
    std::string name;
    bool wordStart = false;
    for (const char ch : description) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\'' || c >= 0x80) {
            continue; // "the app's icon" is "theAppsIcon", "Schlüssel" is "Schlssel"
        }
        if (!std::isalnum(c)) {
            wordStart = !name.empty();
            continue;
        }
        name += wordStart ? char(std::toupper(c)) : char(c);
        wordStart = false;
    }
    return name.empty() ? std::string("unnamed") : name;
}
