// Animated GIF89a files written frame by frame: every frame the full screen
// with its own 256-colour table of the picture's most frequent colours, the
// file looping forever.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

class QIODevice;

namespace umxflux {

class GifWriter
{
public:
    // GIF keeps sizes and delays in 16 bits.
    static constexpr int kMaxSide = 65535;

    bool open(const QString &path, int width, int height);
    // `delay` in hundredths of a second; pictures of another size are
    // stretched to the writer's.
    bool addFrame(const QImage &picture, int delay);
    bool finish();
    QString errorText() const { return m_error; }

private:
    bool fail(const QString &text);

    QFile m_file;
    int m_width = 0;
    int m_height = 0;
    QString m_error;
};

// The LZW-coded image data of one frame (minimum code size 8, codes of at
// most 12 bits) from the minimum code size to the block terminator.
void writeLzwImageData(QIODevice &device, const QByteArray &indices);

}  // namespace umxflux
