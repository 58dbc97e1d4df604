// How long the viewer takes to turn a large field frame into values and
// statistics. Prints figures; asserts nothing.
#include "fieldfileindex.h"
#include "fieldfilereader.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Builds one frame in memory: a text header, then nY rows of nX raw doubles in the machine's own
// byte order, each row preceded by a CR LF pair.
QByteArray FrameBytes(int nX, int nY)
{
    char header[512];
    // The result is used as the header's byte count without the closing zero, which holds only
    // while the formatted text fits in the 512 bytes.
    const int length = std::snprintf(header, sizeof header,
                                     "#UMX_GraphicsOutputFieldFile FormVer2.0 2000 \r\n#UMXGROFLD_nT 100\r\n"
                                     "#UMXGROFLD_Time 1e-10\r\n#UMXGROFLD_Delta 0.001\r\n#UMXGROFLD_Xmin 0\r\n"
                                     "#UMXGROFLD_Ymin 0\r\n#UMXGROFLD_Accuracy 8\r\n#UMXGROFLD_LongUnit mm 0.001\r\n"
                                     "#UMXGROFLD_TimeUnit ns 1e-09\r\n#UMXGROFLD_nX %d\r\n#UMXGROFLD_nY %d",
                                     nX, nY);
    QByteArray bytes(header, length);
    // Each row takes 8 bytes a value plus 2 for its CR LF, so 4000 x 4000 needs 128,008,000 bytes
    // after the header. Reserving them up front spares repeated copying as rows are appended; the
    // product is taken in 64 bits so that larger grids do not overflow int.
    bytes.reserve(length + int64_t(nY) * (8 * int64_t(nX) + 2));
    std::vector<double> row(static_cast<size_t>(nX));
    for (int j = 0; j < nY; ++j) {
        for (int i = 0; i < nX; ++i)
            row[static_cast<size_t>(i)] = std::sin(0.01 * i) * std::cos(0.013 * j);
        // The header text ends without a line break, so the pair before row 0 also ends the nY
        // line; nothing follows the last row.
        bytes.append("\r\n", 2);
        bytes.append(reinterpret_cast<const char *>(row.data()), static_cast<qsizetype>(8 * row.size()));
    }
    return bytes;
}

// A series whose value blocks are holes: the scan reads headers only, so the
// file costs no disk and the figure is the scan's own.
bool WriteSparseSeries(const QString &path, int frames, int nX, int nY)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Here the header already ends in CR LF, so only the nY - 1 breaks between rows are counted:
    // for 512 x 512 that is 1,048,576 + 1,022 = 1,049,598 bytes.
    const int64_t block = int64_t(nY) * 4 * nX + 2 * (int64_t(nY) - 1);
    for (int n = 0; n < frames; ++n) {
        char header[512];
        const int length = std::snprintf(header, sizeof header,
                                         "#UMX_GraphicsOutputFieldFile FormVer2.0 2000 \r\n#UMXGROFLD_nT %d\r\n"
                                         "#UMXGROFLD_Time %g\r\n#UMXGROFLD_Delta 0.001\r\n#UMXGROFLD_Xmin 0\r\n"
                                         "#UMXGROFLD_Ymin 0\r\n#UMXGROFLD_Accuracy 4\r\n#UMXGROFLD_LongUnit mm 0.001\r\n"
                                         "#UMXGROFLD_TimeUnit ns 1e-09\r\n#UMXGROFLD_nX %d\r\n#UMXGROFLD_nY %d\r\n",
                                         n, n * 1e-12, nX, nY);
        if (file.write(header, length) != length || !file.seek(file.pos() + block))
            return false;
    }
    // The last seek moves past the end without writing, so the file must be extended to take in
    // the final frame's block.
    return file.resize(file.pos());
}

void BenchSeriesScan()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.frames");
    const int frames = 1000, n = 512;
    if (!WriteSparseSeries(path, frames, n, n)) {
        std::printf("  could not write the series\n");
        return;
    }
    double best = 1e30;
    size_t found = 0;
    for (int run = 0; run < 4; ++run) {  // the first run warms the file cache
        // A new index for each run makes every scan start from nothing; only the system's file
        // cache carries over.
        umxflux::FieldFileIndex index;
        QElapsedTimer timer;
        timer.start();
        QString error;
        index.scan(path, &error);
        const double ms = timer.nsecsElapsed() / 1e6;
        found = index.entries().size();
        if (run > 0)
            best = std::min(best, ms);
    }
    std::printf("Series of %d frames of %d x %d: %zu indexed in %.1f ms (target under 1000 ms)\n", frames, n, n, found,
                best);
}

}  // namespace

int main()
{
    const int n = 4000;
    const QByteArray bytes = FrameBytes(n, n);
    std::printf("Field frame %d x %d, accuracy 8 (%.0f MB)\n", n, n, bytes.size() / 1e6);
    for (bool withDoubles : {false, true}) {
        // The first parse also pays for fresh memory; later ones reuse it,
        // as a re-read of the same frame does.
        umxflux::FieldFrame frame;
        // The frame and this vector outlive the four runs but not the outer pass, so each mode
        // pays for its own fresh memory once.
        std::vector<double> doubles;
        double first = 0, best = 1e30;
        for (int run = 0; run < 4; ++run) {
            QString error;
            QElapsedTimer timer;
            timer.start();
            const bool ok = umxflux::parseFieldFrame(bytes, frame, &error, withDoubles ? &doubles : nullptr);
            const double ms = timer.nsecsElapsed() / 1e6;
            if (!ok) {
                std::printf("  parse failed: %s\n", qPrintable(error));
                return 1;
            }
            // Run 0 is kept apart, and best is the fastest of the three runs after it.
            if (run == 0)
                first = ms;
            else
                best = std::min(best, ms);
        }
        std::printf("  parse with statistics%s: %.1f ms, first %.1f ms with fresh memory (target under 1000 ms)\n",
                    withDoubles ? " and exact doubles" : "", best, first);
    }
    BenchSeriesScan();
    return 0;
}
