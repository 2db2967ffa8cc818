#pragma once

#include <QList>
#include <QLocale>
#include <QString>

#include <memory>

class QTranslator;

// The translation files lupdate writes, as the tests read them back.
namespace TranslationFiles {

struct Message
{
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty when finished
};

// The messages of the file of one interface language ("en", "ja", …).
QList<Message> read(const QString &code);

// Kestrova's texts and formats in one interface language ("de", "en", …) while it lives, as the
// language switch sets them; German again afterwards.
class Language
{
public:
    explicit Language(const QString &code);
    ~Language();
    Language(const Language &) = delete;
    Language &operator=(const Language &) = delete;

private:
    std::unique_ptr<QTranslator> m_translator;
    QLocale m_locale;
};

} // namespace TranslationFiles
