// Picture comparisons for the rendering tests.
#pragma once

#include <QColor>
#include <QImage>

#include <cstdlib>

namespace imagetest {

// Pixels whose colour differs by more than `tolerance` in some channel; the
// two pictures are of one size.
inline int differingPixels(const QImage &a, const QImage &b, int tolerance)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            count += std::abs(p.red() - q.red()) > tolerance || std::abs(p.green() - q.green()) > tolerance
                     || std::abs(p.blue() - q.blue()) > tolerance;
        }
    return count;
}

}  // namespace imagetest
