// What a pane draws over its value layers: free geometry, labels, overlay
// images and status texts. This holds the least of each that a pane needs to
// show its layers: the scene box, an empty geometry list and a repaint.
#include "fieldpane.h"

#include "fieldrhiview.h"

#include <algorithm>
#include <cmath>

namespace umxflux {

void FieldPane::buildScene()
{
    scene.triangles.clear();
    scene.lines.clear();
    labels.clear();
    float height = settings.field.relief3d ? float(settings.heightScale) : 0.3f;
    if (settings.eps.relief3d && scene.eps.shown)
        height = std::max(height, 1.0f);
    if (settings.topo3d && height < 0.5f)
        height = 0.5f;
    scene.extent[2] = height;
    ++scene.geometryStamp;
    drawLabels();
    rhiView->update();
}

void FieldPane::drawLabels()
{
    if (labels.empty() || rhiView->width() <= 0 || rhiView->height() <= 0) {
        sprites[SpriteLabels].visible = false;
        rhiView->update();
        return;
    }
    rhiView->update();
}

void FieldPane::paintOverlay(bool)
{
    rhiView->update();
}

void FieldPane::updateStatus()
{
    emit statusChanged();
}

QImage makeOverlayImage(double width, double height, double ratio)
{
    const int w = std::max(1, int(std::ceil(width * ratio)));
    const int h = std::max(1, int(std::ceil(height * ratio)));
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

void appendVertex(std::vector<ColorVertex> &list, const QColor &color, float x, float y, float z)
{
    list.push_back({x, y, z, float(color.redF()), float(color.greenF()), float(color.blueF()), float(color.alphaF())});
}

}  // namespace umxflux
