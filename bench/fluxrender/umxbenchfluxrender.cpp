// Processor time the field view spends on a frame of a 4096 x 4096 grid on
// the Null backend: the first frame builds the mesh, later ones send only
// new values or nothing. Prints figures; asserts nothing. Needs about 2 GB.
#include "colorscales.h"
#include "fieldrhiview.h"
#include "fieldscene.h"

#include <QApplication>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Times the renderer's own work, apart from the widget's frame around it.
class TimedView : public umxflux::FieldRhiView {
public:
    double lastRenderMs = 0;

protected:
    void render(QRhiCommandBuffer* cb) override
    {
        const double start = cpuMs();
        FieldRhiView::render(cb);
        lastRenderMs = cpuMs() - start;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const int n = 4096;
    umxflux::FieldScene scene;
    scene.nx = scene.ny = n;
    scene.extent = {{2.0f, 2.0f, 1.0f}};
    scene.rect = {{-1.0f, -1.0f, 2.0f, 2.0f}};
    scene.field.shown = true;
    scene.field.mesh = true;
    scene.field.relief3d = true;
    scene.field.values = std::make_shared<std::vector<float>>(std::size_t(n) * n, 0.25f);
    scene.field.valuesStamp = 1;
    scene.field.palette = umxflux::scaleImage(umxflux::ScaleWave, umxflux::legacyLevelColors(), 256);
    scene.field.paletteStamp = 1;

    TimedView view;
    view.setApi(umxflux::RhiWidget::Api::Null);
    view.setScene(&scene);
    view.resize(640, 480);
    view.show();

    auto frame = [&](const char* what) {
        const double start = cpuMs();
        view.grabFramebuffer();
        const double whole = cpuMs() - start;
        std::printf("%-34s renderer %8.1f ms, whole frame %8.1f ms (processor time)\n", what,
                    view.lastRenderMs, whole);
    };

    std::printf("Field view, %d x %d grid, %s backend\n", n, n,
                qPrintable(view.backendName().isEmpty() ? QStringLiteral("Null")
                                                        : view.backendName()));
    frame("first frame (mesh and values)");
    // The first of these also pays for giving back the mesh build's memory.
    for (int k = 0; k < 4; ++k) {
        (*scene.field.values)[std::size_t(k)] = float(k);
        ++scene.field.valuesStamp;
        frame(k == 0 ? "new values, first after the mesh" : "new values only");
    }
    frame("unchanged frame");
    scene.field.paletteStamp++;
    frame("new palette only");
    return 0;
}
