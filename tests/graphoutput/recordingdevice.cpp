/*
 * Collects the lines and texts a QPainter draws, for tests to read back. Qt reports a pen change
 * to updateState before the drawing it affects, and drawLines stamps the width kept there on each
 * line it stores.
 */
#include "recordingdevice.h"

#include <QLine>
#include <QLineF>

RecordingEngine::RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

void RecordingEngine::updateState(const QPaintEngineState &state)
{
    // Without this flag the last width stays in force.
    if (state.state() & QPaintEngine::DirtyPen)
        m_penWidth = state.pen().widthF();
}

void RecordingEngine::drawLines(const QLineF *items, int count)
{
    for (int i = 0; i < count; ++i)
        lines.push_back(RecordedLine{items[i].p1(), items[i].p2(), m_penWidth});
}

void RecordingEngine::drawLines(const QLine *items, int count)
{
    for (int i = 0; i < count; ++i)
        lines.push_back(RecordedLine{QPointF(items[i].p1()), QPointF(items[i].p2()), m_penWidth});
}

void RecordingEngine::drawTextItem(const QPointF &p, const QTextItem &textItem)
{
    texts.push_back(RecordedText{p, textItem.text()});
}

int RecordingDevice::metric(PaintDeviceMetric metric) const
{
    const int width = 60000;
    const int height = 40000;
    switch (metric) {
    case PdmWidth:
        return width;
    case PdmHeight:
        return height;
    case PdmWidthMM:
        // Multiplied first to keep the integer division exact: 60000 * 254 / 25400 = 600 mm.
        return width * 254 / (kDpi * 10);
    case PdmHeightMM:
        return height * 254 / (kDpi * 10);
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return kDpi;
    case PdmDepth:
        return 32;
    case PdmNumColors:
        return 0x7fffffff;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // The scaled ratio is fixed point, so the scale itself means 1.0.
        return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
    default:
        return 0;
    }
}
