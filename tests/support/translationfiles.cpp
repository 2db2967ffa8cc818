#include "translationfiles.h"

#include "platform/l10n.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace TranslationFiles {

QList<Message> read(const QString &code)
{
    QFile file(QStringLiteral(KESTROVA_SOURCE_DIR "/resources/translations/kestrova_%1.ts").arg(code));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
        return {};
    }
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("source")) {
            messages.append({xml.readElementText(), QString(), QString()});
        } else if (xml.name() == QLatin1String("translation") && !messages.isEmpty()) {
            messages.last().type = xml.attributes().value(QLatin1String("type")).toString();
            messages.last().translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

Language::Language(const QString &code)
{
    QLocale::setDefault(Kestrova::interfaceLocale(code, QLocale::system()));
    // German is the source: it has no file of its own
    if (code != QLatin1String("de")) {
        m_translator = std::make_unique<QTranslator>();
        EXPECT_TRUE(m_translator->load(QStringLiteral(":/i18n/kestrova_%1.qm").arg(code))) << code.toStdString();
        QCoreApplication::installTranslator(m_translator.get());
    }
}

Language::~Language()
{
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
    }
    QLocale::setDefault(m_locale);
}

} // namespace TranslationFiles
