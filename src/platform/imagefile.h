#pragma once

#include <QBuffer>
#include <QImageReader>
#include <QString>

// An image file read like every other file from outside: only a regular file, never more than
// TextFiles' read cap, read at once (so a FIFO or a device never blocks the reader) and decoded
// from memory. Anything else gives a reader without a device: no size, and a null image.
class ImageFile
{
public:
    explicit ImageFile(const QString &path);
    ImageFile(const ImageFile &) = delete;
    ImageFile &operator=(const ImageFile &) = delete;

    QImageReader &reader() { return m_reader; }

private:
    QBuffer m_buffer;
    QImageReader m_reader;
};
