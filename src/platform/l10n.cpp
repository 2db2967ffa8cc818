#include "platform/l10n.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include <array>

std::span<const Kestrova::Language> Kestrova::interfaceLanguages()
{
    // the names stay as they are in every interface language
    static constexpr std::array<Language, 5> s_languages{{
        {"de", "Deutsch"},
        {"en", "English"},
        {"es", "Español"},
        {"fr", "Français"},
        {"ja", "日本語"},
    }};
    return s_languages;
}

std::optional<QString> Kestrova::chosenLanguage()
{
    const QSettings settings;
    if (!settings.value(QStringLiteral("kestrovaLanguageSet")).toBool()) {
        return std::nullopt;
    }
    const QStringList chosen = settings.value(QStringLiteral("AppleLanguages")).toStringList();
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    for (const Language &language : interfaceLanguages()) {
        if (chosen.first() == QLatin1String(language.code)) {
            return chosen.first();
        }
    }
    return std::nullopt;
}

QStringList Kestrova::preferredLanguages()
{
    if (const std::optional<QString> chosen = chosenLanguage()) {
        return {*chosen};
    }
    return QLocale::system().uiLanguages();
}

QTranslator *Kestrova::installTranslator(QCoreApplication *app)
{
    QString interface = QStringLiteral("de");
    QTranslator *installed = nullptr;
    for (const QString &language : preferredLanguages()) {
        const QString code = QLocale(language).name().section(QLatin1Char('_'), 0, 0);
        if (code == QLatin1String("de")) {
            break; // the source language needs no translation
        }
        auto *translator = new QTranslator(app);
        if (translator->load(QStringLiteral(":/i18n/kestrova_%1.qm").arg(code))) {
            app->installTranslator(translator);
            installed = translator;
            interface = code;
            break;
        }
        delete translator;
    }

    // one language everywhere: no English button and no weekday of the system's own language
    const QLocale locale = interfaceLocale(interface, QLocale::system());
    QLocale::setDefault(locale);
    const auto earlier = app->findChildren<QTranslator *>(QStringLiteral("qtbase"), Qt::FindDirectChildrenOnly);
    for (QTranslator *old : earlier) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    auto *qt = new QTranslator(app);
    qt->setObjectName(QStringLiteral("qtbase"));
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app->installTranslator(qt);
    } else {
        delete qt;
    }
    return installed;
}

QLocale Kestrova::interfaceLocale(const QString &language, const QLocale &system)
{
    const QLocale own(language);
    const QLocale regional(own.language(), system.territory());
    if (regional.language() == own.language() && regional.territory() == system.territory()) {
        return regional;
    }
    return own;
}
