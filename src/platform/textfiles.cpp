#include "platform/textfiles.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace TextFiles {

std::optional<QString> readUtf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    // stateless, so a sequence cut off at the end counts as an error too; a leading BOM is kept
    // so a rewrite gives back the same bytes
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

std::optional<QString> readUtf8ForShowing(const QString &path)
{
    std::optional<QString> text = readUtf8(path);
    if (text && text->startsWith(QChar(0xFEFF))) {
        text->remove(0, 1);
    }
    return text;
}

std::optional<QString> writeAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    // flush first: commit() does not notice a failure while it writes out what is still buffered,
    // and would put a truncated file in place of the old one
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    return std::nullopt;
}

} // namespace TextFiles
