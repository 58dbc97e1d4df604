// Time to load a binary STL of 10^6 triangles (a wavy grid of 500 x 1000
// quads, every triangle with its own three vertices as STL stores them) and
// to weld the working copy as the import dialog does. Prints figures only.

#include "mesh.h"
#include "modelloader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr int kColumns = 500;
constexpr int kRows = 1000;

void putFloat(char *&p, float f)
{
    quint32 bits;
    std::memcpy(&bits, &f, 4);
    qToLittleEndian<quint32>(bits, p);
    p += 4;
}

QByteArray gridStl()
{
    const quint32 count = 2u * kColumns * kRows;
    QByteArray data(84 + 50 * qsizetype(count), '\0');
    char *p = data.data() + 80;
    qToLittleEndian<quint32>(count, p);
    p += 4;
    auto z = [](int i, int j) { return float(0.3 * std::sin(0.05 * i) * std::cos(0.07 * j)); };
    auto facet = [&](int i0, int j0, int i1, int j1, int i2, int j2) {
        p += 12;   // normal
        for (auto [i, j] : {std::pair{i0, j0}, {i1, j1}, {i2, j2}}) {
            putFloat(p, float(i) * 0.1f);
            putFloat(p, float(j) * 0.1f);
            putFloat(p, z(i, j));
        }
        p += 2;    // attribute word
    };
    for (int j = 0; j < kRows; ++j) {
        for (int i = 0; i < kColumns; ++i) {
            facet(i, j, i + 1, j, i + 1, j + 1);
            facet(i, j, i + 1, j + 1, i, j + 1);
        }
    }
    return data;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("grid.stl");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(gridStl()) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }

    // Processor time beside the wall clock: on a machine other programs keep
    // busy the wall clock says little about the code.
    auto cpuMs = [] { return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC; };
    QElapsedTimer timer;
    timer.start();
    double cpu0 = cpuMs();
    const import3d::LoadedModel model = import3d::loadModelFile(path);
    const double loadMs = timer.nsecsElapsed() / 1e6;
    const double loadCpu = cpuMs() - cpu0;
    if (!model.error.isEmpty()) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(model.error));
        return 1;
    }

    timer.restart();
    cpu0 = cpuMs();
    import3d::Mesh working = model.mesh;
    import3d::scaleMesh(working, 1.0);
    import3d::weldVertices(working);
    const double weldMs = timer.nsecsElapsed() / 1e6;
    const double weldCpu = cpuMs() - cpu0;

    std::printf("3-D import: binary STL of %zu triangles\n", model.mesh.triangles.size());
    std::printf("                  wall ms    cpu ms\n");
    std::printf("  load            %8.1f  %8.1f  (%zu vertices)\n", loadMs, loadCpu, model.mesh.vertices.size());
    std::printf("  copy+scale+weld %8.1f  %8.1f  (%zu vertices, %zu triangles kept)\n", weldMs, weldCpu,
                working.vertices.size(), working.triangles.size());
    std::printf("  total           %8.1f  %8.1f  (target under 2000 ms on one core)\n", loadMs + weldMs,
                loadCpu + weldCpu);
    return 0;
}
