// Every frame of a document written as one ".frames" series of 4-byte
// values, through the suite's save-then-commit writer.
#include "fielddocument.h"

#include "savecommitfile.h"
#include "umxfieldfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <string>

namespace umxflux {

namespace {

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "values are written as stored: little-endian IEEE");

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The header in the kernel's own text, with 4-byte values announced.
std::string frameBlock(const FieldFrame &frame)
{
    const FrameHeader &h = frame.header;
    const QByteArray longUnit = h.LongUnit.toLatin1();
    const QByteArray timeUnit = h.TimeUnit.toLatin1();
    sFieldFileHeader header;
    header.nT = h.nT;
    header.dTime = h.Time;
    header.dDelta = h.Delta;
    header.dXmin = h.Xmin;
    header.dYmin = h.Ymin;
    header.sLongUnit = longUnit.constData();
    header.dLongUnit = h.LongUnitFactor;
    header.sTimeUnit = timeUnit.constData();
    header.dTimeUnit = h.TimeUnitFactor;
    header.nX = h.nX;
    header.nY = h.nY;
    header.nAccuracy = 4;
    std::string block = FieldFileHeaderText(header);
    const size_t rowBytes = static_cast<size_t>(h.nX) * 4;
    block.reserve(block.size() + static_cast<size_t>(h.nY) * (rowBytes + 2));
    for (int j = 0; j < h.nY; ++j) {
        block += "\r\n";
        block.append(reinterpret_cast<const char *>(frame.values.data() + static_cast<size_t>(j) * h.nX), rowBytes);
    }
    return block;
}

}  // namespace

bool FieldDocument::saveFrames(const QString &path, QString *errorOut, SavedFrames *counts)
{
    SavedFrames saved;
    CSaveCommitFile save(QFile::encodeName(path).toStdString());
    auto fail = [&] {
        if (errorOut)
            *errorOut = systemError();
        save.Discard();
        if (counts)
            *counts = saved;
        return false;
    };
    if (!save.Create())
        return fail();
    for (int i = 0; i < frameCount(); ++i) {
        const std::shared_ptr<FieldFrame> frame = this->frame(i);
        if (!frame || frame->values.size() != static_cast<size_t>(frame->header.nX) * static_cast<size_t>(frame->header.nY)) {
            ++saved.skipped;
            continue;
        }
        const std::string block = frameBlock(*frame);
        if (!save.Write(block.data(), block.size()))
            return fail();
        ++saved.written;
    }
    if (!save.Commit())
        return fail();
    if (counts)
        *counts = saved;
    // The series was replaced under the index: its offsets now point into
    // other bytes, so it is indexed again from the new file.
    const QString written = QFileInfo(path).canonicalFilePath();
    if (m_series && !written.isEmpty() && written == QFileInfo(m_path).canonicalFilePath())
        open(m_path);
    return true;
}

}  // namespace umxflux
