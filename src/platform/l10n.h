#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>
#include <span>

class QLocale;
class QTranslator;

// Every German text the person sees goes through this one context, so one German sentence is
// one entry in the translation files: write Kestrova::tr("…"), never a QObject's own tr().
// Tables of texts mark them with QT_TRANSLATE_NOOP("Kestrova", "…") and look them up with tr().
class Kestrova
{
    Q_DECLARE_TR_FUNCTIONS(Kestrova)

public:
    // One interface language of the language switch: its code and its name in that language.
    struct Language
    {
        const char *code;
        const char *name;
    };

    // The five interface languages, in the order the language switch offers them.
    static std::span<const Language> interfaceLanguages();

    // The language chosen in the language switch: the first entry of "AppleLanguages" while
    // "kestrovaLanguageSet" is on, when it is one of the five; otherwise none (the system's own).
    static std::optional<QString> chosenLanguage();

    // The languages to translate into: the chosen one, otherwise the system's own.
    static QStringList preferredLanguages();

    // Loads and installs the translation for the first preferred language that has one, and Qt's
    // own texts (standard buttons, text fields' menus) in that language; dates, weekdays and
    // language names follow it from then on. Returns the installed translator of Kestrova's own
    // texts, or nullptr when the interface stays German.
    static QTranslator *installTranslator(QCoreApplication *app);

    // The locale of an interface language: in the system's region where the language has
    // formats for it (English in Germany), otherwise in the language's own (Japanese in Japan).
    static QLocale interfaceLocale(const QString &language, const QLocale &system);
};
