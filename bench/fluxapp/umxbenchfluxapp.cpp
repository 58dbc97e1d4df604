// Time a field pane and its renderer take to step to the next frame of a
// 4000 x 4000 series with the whole grid shown, on the Null backend, with
// the document's read of the frame timed apart. Prints figures; asserts
// nothing. Needs about 1 GB of memory and 200 MB of disk.
#include "fielddocument.h"
#include "fieldpane.h"
#include "fieldrhiview.h"
#include "umxfieldfile.h"
#include "viewsettings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kNodes = 4000;
constexpr int kFrames = 3;

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Frames of one travelling wave: every frame has the same extremes, as an
// animation of a steady run has.
bool writeSeries(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    std::vector<float> row(kNodes);
    for (int n = 0; n < kFrames; ++n) {
        sFieldFileHeader h;
        h.nT = 100 * (n + 1);
        h.dTime = (n + 1) * 1e-12;
        h.dDelta = 0.001;
        h.sLongUnit = "mm";
        h.dLongUnit = 0.001;
        h.sTimeUnit = "ns";
        h.dTimeUnit = 1e-9;
        h.nX = h.nY = kNodes;
        h.nAccuracy = 4;
        const std::string header = (n == 0 ? "" : "\r\n") + FieldFileHeaderText(h);
        if (file.write(header.data(), qint64(header.size())) != qint64(header.size()))
            return false;
        for (int j = 0; j < kNodes; ++j) {
            for (int i = 0; i < kNodes; ++i)
                row[size_t(i)] = float(std::sin(0.01 * (i + 40 * n)) * std::cos(0.013 * j));
            row[0] = 1.0f;  // the same extremes in every frame
            row[1] = -1.0f;
            if (file.write("\r\n", 2) != 2
                || file.write(reinterpret_cast<const char *>(row.data()), qint64(row.size() * 4)) != qint64(row.size() * 4))
                return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Saved view settings go to a scratch folder, not the user's.
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    umxflux::startupRhiApi = umxflux::RhiWidget::Api::Null;

    const QString path = scratch.filePath(QStringLiteral("big.frames"));
    if (!writeSeries(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    auto document = std::make_shared<umxflux::FieldDocument>();
    document->open(path);
    // The statistics worker reads every frame once; let it finish so that it
    // does not share the measured time.
    auto indexed = [&] {
        for (int i = 0; i < document->frameCount(); ++i)
            if (!document->entry(i).statsKnown)
                return false;
        return true;
    };
    if (document->frameCount() != kFrames) {
        std::fprintf(stderr, "%s: %d frames read\n", qPrintable(document->errorText()), document->frameCount());
        return 1;
    }
    while (!indexed()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }

    umxflux::FieldPane pane(document, umxflux::ViewSettings());
    pane.resize(800, 600);
    pane.show();
    pane.grabImage();
    std::printf("Field pane, %d frames of %d x %d nodes, drawn %d x %d (stride %d x %d), %s backend\n", kFrames,
                kNodes, kNodes, pane.scene.nx, pane.scene.ny, pane.strideX, pane.strideY,
                qPrintable(pane.rhiView->backendName()));

    // The document's read of a frame is timed apart: on a machine short of
    // memory its first touch of 64 MB of fresh pages dominates.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < kFrames; ++k) {
            const int next = (pane.frameIndex + 1) % kFrames;
            const bool cached = document->isCached(next);
            double start = cpuMs();
            document->frame(next);
            const double read = cpuMs() - start;
            QElapsedTimer wall;
            wall.start();
            start = cpuMs();
            pane.stepFrame(1);
            pane.grabImage();
            const double cpu = cpuMs() - start;
            std::printf("frame %d: document read %7.1f ms (%s); pane and renderer %6.1f ms processor, %6.1f ms wall,"
                        " %d buffer upload(s)%s\n",
                        pane.frameIndex, read, cached ? "cache" : "file", cpu, double(wall.nsecsElapsed()) * 1e-6,
                        pane.rhiView->lastFrame().bufferUploads,
                        pane.rhiView->lastFrame().meshRebuilt ? ", mesh rebuilt" : "");
        }
    }
    std::printf("target: pane and renderer under 150 ms a frame\n");
    return 0;
}
