// The port dialog recomputes its preview on every edit, so one setPort must
// stay well below a keystroke. Times one setPort per sample count for the
// kernel's own pulse and for a ten-tone comb from a signal file (the dearest
// waveform per sample), then one full paint at 560 x 300. Prints figures only.

#include "signalpreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

// Milliseconds per call of `work`, over at least 200 ms.
template <typename Work>
double millisecondsPer(Work work)
{
    QElapsedTimer timer;
    timer.start();
    int calls = 0;
    do {
        work();
        ++calls;
    } while (timer.elapsed() < 200);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6 / calls;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    tpl::Port kernel;
    kernel.active = true;
    kernel.amp = 1;
    tpl::Port comb = kernel;
    comb.signalSource = 1; // the record's default waveform: 10 tones over 40 ns
    comb.apertureTo = 58;

    std::printf("Signal preview, one setPort (sampling and a transform of twice the samples):\n");
    std::printf("%8s %14s %14s\n", "samples", "kernel ms", "comb ms");
    SignalPreview preview;
    for (int samples = 4096; samples <= 65536; samples *= 2) {
        tpl::Project project;
        project.frequencies = {4.0};
        project.runTime = samples / 32.0; // fb = 8 GHz, so fb T 4 = samples
        const double kernelMs = millisecondsPer([&] { preview.setPort(kernel, project); });
        const double combMs = millisecondsPer([&] { preview.setPort(comb, project); });
        std::printf("%8d %14.2f %14.2f\n", static_cast<int>(preview.samples().size()), kernelMs, combMs);
    }

    preview.resize(560, 300);
    QImage image(preview.size(), QImage::Format_ARGB32_Premultiplied);
    const double paintMs = millisecondsPer([&] {
        QPainter painter(&image);
        preview.render(&painter);
    });
    std::printf("one paint of %d samples at 560 x 300: %.2f ms\n",
                static_cast<int>(preview.samples().size()), paintMs);
    return 0;
}
