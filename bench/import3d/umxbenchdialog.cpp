// The import dialog's whole section pass for one slider step, as the user
// drags the slider: cut, simplify at half a grid step (DELTA 0.5 mm), place,
// shapes, domain fit, texts and the preview project, on a torus of 10 000
// triangles loaded from a binary STL. The dialog is not shown, so no GL
// frame is drawn. Runs on the offscreen platform; prints figures only.

#include "import3ddialog.h"
#include "modelbytes.h"
#include "torusmesh.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr double kDelta = 0.5;
constexpr int kSteps = 200;   // slider positions per sweep, 5 apart

QByteArray torusStl()
{
    const import3d::Mesh mesh = benchmodel::torus();
    std::vector<StlFacet> facets;
    for (const import3d::MeshTriangle &t : mesh.triangles) {
        StlFacet f;
        int k = 0;
        for (int32_t v : {t.a, t.b, t.c}) {
            const import3d::Vec3 &p = mesh.vertices[size_t(v)];
            f[size_t(k++)] = float(p.x);
            f[size_t(k++)] = float(p.y);
            f[size_t(k++)] = float(p.z);
        }
        facets.push_back(f);
    }
    return binaryStl(facets);
}

double cpuMs()
{
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

int main(int argc, char **argv)
{
    // No display, and a settings store of its own: the bench chooses a
    // material, which the dialog remembers.
    QTemporaryDir home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("UMX"));
    QCoreApplication::setApplicationName(QStringLiteral("UMX Draft"));

    const QString path = home.filePath(QStringLiteral("torus.stl"));
    if (!writeModelFile(path, torusStl()))
        return 1;

    tpl::Project task;
    task.delta = kDelta;
    Import3DDialog dialog(task);
    QString error;
    if (!dialog.loadModel(path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    auto *slider = dialog.findChild<QSlider *>(QStringLiteral("sliceSlider"));
    auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("import3dBodies"));
    auto *material = qobject_cast<QComboBox *>(table->cellWidget(0, 2));

    std::printf("3-D import dialog: one slider step of the section pass on a torus of %d triangles, DELTA %.2f mm\n",
                2 * benchmodel::kAround * benchmodel::kTube, kDelta);
    std::printf("  material    plane  mean ms  worst ms  cpu ms/step  shapes at the middle\n");
    double overallWorst = 0;
    for (int kind : {0, 3}) {
        material->setCurrentIndex(kind);
        for (const char *name : {"planeXY", "planeYZ", "planeXZ"}) {
            dialog.findChild<QPushButton *>(QString::fromLatin1(name))->click();
            std::vector<double> times;
            int middleShapes = 0;
            QElapsedTimer timer;
            const double cpu0 = cpuMs();
            for (int k = 0; k < kSteps; ++k) {
                const int value = (k * 5 + 2) % 1001;
                timer.start();
                slider->setValue(value);
                times.push_back(timer.nsecsElapsed() / 1e6);
                if (k == kSteps / 2)
                    middleShapes = int(dialog.sectionResult().shapes.size());
            }
            const double cpu = (cpuMs() - cpu0) / kSteps;
            double sum = 0;
            for (double t : times)
                sum += t;
            const double worst = *std::max_element(times.begin(), times.end());
            overallWorst = std::max(overallWorst, worst);
            std::printf("  %-10s  %-5s  %7.3f  %8.3f  %11.3f  %d\n", kind == 3 ? "dielectric" : "metal", name + 5,
                        sum / kSteps, worst, cpu, middleShapes);
        }
    }
    std::printf("  worst step %.3f ms (target under 20 ms on one core)\n", overallWorst);
    return 0;
}
