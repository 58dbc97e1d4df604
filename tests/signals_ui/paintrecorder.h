/*
 * Turns painting into a list that can be searched. QPainter asks RecordingDevice for its engine,
 * tells the engine about pen and brush changes, then passes it primitives; the engine stores a
 * DrawnItem for each line, rectangle, path or text with the pen and brush then in force. The
 * device's queries filter that list by kind and colour and keep the painting order. Transform,
 * clip and opacity are not recorded, so geometry is what the engine was handed.
 */
#pragma once

#include <QBrush>
#include <QColor>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QString>

// A paint device that keeps what is drawn on it, with the pen and brush of
// each primitive, so a test can ask what a widget painted rather than guess
// from pixels.
struct DrawnItem
{
    // Tells which geometry member is filled; the others stay default-constructed. A text fills
    // both rect and text.
    enum Kind { Line, Path, Rect, Text };
    Kind kind;
    QPen pen;
    QBrush brush;
    QLineF line;
    QPainterPath path;
    QRectF rect;  // for a text, its box
    QString text;
};

class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    // QPainter stays inactive when begin fails. Earlier items are not cleared here, so several
    // paintings on one device add up.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState &state) override
    {
        // The state holds valid values only for what its dirty flags name, so the last pen and
        // brush are kept for the primitives that follow.
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
    }
    // QPaintEngine requires this override; pixmaps leave no item behind.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawLines(const QLineF *lines, int count) override
    {
        // A batch becomes one item per line, so counts in tests do not depend on how the calls
        // were grouped.
        for (int i = 0; i < count; ++i)
            add(DrawnItem::Line).line = lines[i];
    }
    void drawLines(const QLine *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(DrawnItem::Line).line = QLineF(lines[i]);
    }
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(DrawnItem::Rect).rect = rects[i];
    }
    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(DrawnItem::Rect).rect = QRectF(rects[i]);
    }
    void drawPath(const QPainterPath &path) override { add(DrawnItem::Path).path = path; }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
    {
        // Polygons and polylines both end up as a Path. The draw mode is dropped, and addPolygon
        // does not close the outline.
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        add(DrawnItem::Path).path = path;
    }
    // A text keeps its box: the baseline point, its advance and its line's
    // ascent and descent.
    void drawTextItem(const QPointF &point, const QTextItem &item) override
    {
        DrawnItem &text = add(DrawnItem::Text);
        text.text = item.text();
        // Baseline y 100 with ascent 12 and descent 3 gives a box from y 88, 15 high.
        text.rect = QRectF(point.x(), point.y() - item.ascent(), item.width(), item.ascent() + item.descent());
    }

    QList<DrawnItem> items;

private:
    // The reference points into items and holds only until the next append, so callers fill it in
    // at once.
    DrawnItem &add(DrawnItem::Kind kind)
    {
        items.append(DrawnItem{kind, m_pen, m_brush, {}, {}, {}, {}});
        return items.last();
    }

    QPen m_pen;
    QBrush m_brush;
};

class RecordingDevice : public QPaintDevice
{
public:
    RecordingDevice(int width, int height) : m_width(width), m_height(height) {}
    ~RecordingDevice() override = default;

    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QList<DrawnItem> &items() const { return m_engine.items; }

    // Items of a kind drawn with a pen of this colour and style.
    QList<DrawnItem> withPen(DrawnItem::Kind kind, const QColor &colour, Qt::PenStyle style = Qt::SolidLine) const
    {
        QList<DrawnItem> out;
        for (const DrawnItem &item : m_engine.items) {
            // Comparing rgba() makes alpha count and ignores the colour model a QColor was built
            // in.
            if (item.kind == kind && item.pen.style() == style && item.pen.color().rgba() == colour.rgba())
                out.append(item);
        }
        return out;
    }
    // Rectangles filled with this colour, alpha included.
    QList<QRectF> fills(const QColor &colour) const
    {
        QList<QRectF> out;
        for (const DrawnItem &item : m_engine.items) {
            // Gradients and pattern brushes are left out, and so are filled paths; a rectangle
            // that also has an outline still counts.
            if (item.kind == DrawnItem::Rect && item.brush.style() == Qt::SolidPattern
                && item.brush.color().rgba() == colour.rgba())
                out.append(item.rect);
        }
        return out;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const DrawnItem &item : m_engine.items) {
            if (item.kind == DrawnItem::Text)
                out.append(item.text);
        }
        return out;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_width;
        case PdmHeight: return m_height;
        // At 96 dots per inch 960 pixels are 10 inches, or 254 mm; a width of 300 gives 79 mm
        // after integer division.
        case PdmWidthMM: return m_width * 254 / 960;
        case PdmHeightMM: return m_height * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7fffffff;
        case PdmDevicePixelRatio: return 1;
        // Qt divides this by the same scale to get the ratio, here 1; the default of 0 would make
        // the ratio zero.
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    int m_width;
    int m_height;
    // Mutable because paintEngine() is const in QPaintDevice, while painting changes the engine.
    mutable RecordingEngine m_engine;
};
