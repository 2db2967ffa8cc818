#pragma once

#include <QList>
#include <QString>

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

} // namespace TranslationFiles
