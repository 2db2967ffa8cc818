#include "platform/imagefile.h"

#include "platform/textfiles.h"

ImageFile::ImageFile(const QString &path)
{
    if (std::optional<QByteArray> bytes = TextFiles::readBytes(path)) {
        m_buffer.setData(std::move(*bytes));
        if (m_buffer.open(QIODevice::ReadOnly)) {
            m_reader.setDevice(&m_buffer);
        }
    }
}
