// A paint device that keeps what is drawn on it instead of pixels: lines
// with their pen width, and texts. At 2540 dots an inch one logical unit of
// MM_HIMETRIC is one device unit, so the view's logical coordinates can be
// read back exactly.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

struct RecordedLine
{
    QPointF from;
    QPointF to;
    double width;
};

struct RecordedText
{
    QPointF at;
    QString text;
};

class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine();
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override;
    void drawLines(const QLineF *lines, int count) override;
    void drawLines(const QLine *lines, int count) override;
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath &) override {}
    void drawTextItem(const QPointF &p, const QTextItem &textItem) override;
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    Type type() const override { return QPaintEngine::User; }

    std::vector<RecordedLine> lines;
    std::vector<RecordedText> texts;

private:
    double m_penWidth = 0;
};

class RecordingDevice : public QPaintDevice
{
public:
    static constexpr int kDpi = 2540;
    QPaintEngine *paintEngine() const override { return m_engine.get(); }
    RecordingEngine &engine() { return *m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<RecordingEngine> m_engine = std::make_unique<RecordingEngine>();
};
