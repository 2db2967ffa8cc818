#include "printers.h"
#include "translationfiles.h"

#include "platform/l10n.h"

#include <QRegularExpression>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

using TranslationFiles::Message;

std::unique_ptr<QTranslator> loadTranslator(const QString &code)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral(":/i18n/kestrova_%1.qm").arg(code))) {
        return nullptr;
    }
    return translator;
}

QString translate(const QTranslator &translator, const QString &source)
{
    return translator.translate("Kestrova", source.toUtf8().constData());
}

QStringList placeholders(const QString &text)
{
    static const QRegularExpression s_placeholder(QStringLiteral("%L?\\d+"));
    QStringList found;
    for (const QRegularExpressionMatch &match : s_placeholder.globalMatch(text)) {
        found << match.captured().remove(QLatin1Char('L'));
    }
    found.sort();
    return found;
}

// Every interface language but the German source.
QStringList translatedLanguages()
{
    QStringList codes;
    for (const Kestrova::Language &language : Kestrova::interfaceLanguages()) {
        if (qstrcmp(language.code, "de") != 0) {
            codes << QString::fromLatin1(language.code);
        }
    }
    return codes;
}

TEST(TranslationsTest, compiledTranslatorsSpeakEachLanguage)
{
    struct Case
    {
        const char *code;
        QString newApp;
        QString setup;
        QString trash;
        QString running; // "Die App läuft jetzt auf %1." for an iPhone named "Annas iPhone"
    };
    const Case cases[] = {
        {"en", QStringLiteral("New App"), QStringLiteral("Setup"), QStringLiteral("Move to Trash"),
         QStringLiteral("The app is now running on Annas iPhone.")},
        {"es", QStringLiteral("Nueva app"), QStringLiteral("Configuración"), QStringLiteral("Trasladar a la papelera"),
         QStringLiteral("La app ya está funcionando en Annas iPhone.")},
        {"fr", QStringLiteral("Nouvelle app"), QStringLiteral("Configuration"),
         QStringLiteral("Placer dans la corbeille"), QStringLiteral("L’app tourne maintenant sur Annas iPhone.")},
        {"ja", QStringLiteral("新しいアプリ"), QStringLiteral("セットアップ"), QStringLiteral("ゴミ箱に入れる"),
         QStringLiteral("アプリがAnnas iPhoneで動いています。")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const std::unique_ptr<QTranslator> translator = loadTranslator(QString::fromLatin1(c.code));
        ASSERT_NE(translator, nullptr);
        EXPECT_EQ(translate(*translator, QStringLiteral("Neue App")), c.newApp);
        EXPECT_EQ(translate(*translator, QStringLiteral("Einrichten")), c.setup);
        EXPECT_EQ(translate(*translator, QStringLiteral("In den Papierkorb")), c.trash);
        EXPECT_EQ(
            translate(*translator, QStringLiteral("Die App läuft jetzt auf %1.")).arg(QStringLiteral("Annas iPhone")),
            c.running);

        // a message of two lines keeps its line break and its placeholder
        const QString twoLines = translate(*translator, QStringLiteral("Das Hochladen hat nicht geklappt:\n%1"));
        EXPECT_EQ(twoLines.count(QLatin1Char('\n')), 1);
        EXPECT_TRUE(twoLines.endsWith(QLatin1String("\n%1"))) << twoLines.toStdString();
        // names of products and languages stay as they are
        EXPECT_EQ(translate(*translator, QStringLiteral("Claude Code")), QStringLiteral("Claude Code"));
    }
}

// A German text added without translation (lupdate marks it unfinished) fails here, naming the text.
TEST(TranslationsTest, everyGermanTextIsTranslated)
{
    for (const QString &code : translatedLanguages()) {
        SCOPED_TRACE(code.toStdString());
        const QList<Message> messages = TranslationFiles::read(code);
        ASSERT_FALSE(messages.isEmpty());
        const std::unique_ptr<QTranslator> translator = loadTranslator(code);
        ASSERT_NE(translator, nullptr);

        QStringList untranslated;
        QStringList damaged;
        QStringList notCompiled;
        for (const Message &message : messages) {
            if (!message.type.isEmpty() || message.translation.trimmed().isEmpty()) {
                untranslated << message.source;
                continue;
            }
            const QString &source = message.source;
            const QString &translation = message.translation;
            if (placeholders(source) != placeholders(translation) ||
                source.count(QLatin1Char('\n')) != translation.count(QLatin1Char('\n')) ||
                source.endsWith(QLatin1String(" …")) != translation.endsWith(QLatin1String(" …"))) {
                damaged << source;
            }
            if (translate(*translator, source) != translation) {
                notCompiled << source;
            }
        }
        const QString separator = QStringLiteral("\n  ");
        EXPECT_TRUE(untranslated.isEmpty())
            << "without translation (add them to scripts/translations/" << code.toStdString()
            << ".json and run fill.py):\n  " << untranslated.join(separator).toStdString();
        EXPECT_TRUE(damaged.isEmpty()) << "placeholder, line break or trailing \" …\" lost:\n  "
                                       << damaged.join(separator).toStdString();
        EXPECT_TRUE(notCompiled.isEmpty())
            << "the compiled translation differs from the file:\n  " << notCompiled.join(separator).toStdString();
    }
}

} // namespace
