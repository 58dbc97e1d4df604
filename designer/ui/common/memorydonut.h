#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QPainter;
class QPainterPath;
class QRectF;

// The machine's memory as a ring: what the system uses, what a run's kernel
// grid and radiation-pattern accumulation will take, what remains.
class MemoryDonut : public QWidget
{
    Q_OBJECT
public:
    struct Data
    {
        bool known = false;
        double total = 0.0;
        double system = 0.0;
        double kernel = 0.0;
        double pattern = 0.0;
        bool patternOn = false;
        bool borderOnly = false;
        int frequencies = 1;
    };

    // Swatch of a legend row.
    enum class Swatch { Plain, Segment };

    struct LegendRow
    {
        QString label;
        double value = 0.0;
        QColor colour;
        Swatch swatch = Swatch::Plain;
    };

    // What is drawn, in degrees clockwise from 12 o'clock; computed without a
    // display.
    struct Layout
    {
        double systemSweep = 0.0;
        double kernelSweep = 0.0;
        double patternSweep = 0.0;
        double shortageSweep = 0.0;
        bool shortOfMemory = false;
        QColor kernelColour;
        QColor patternColour;
        QString centreText;
        QList<LegendRow> legend;
    };

    explicit MemoryDonut(QWidget *parent = nullptr);

    void setData(const Data &data);
    const Data &data() const { return data_; }

    static Layout layoutFor(const Data &data);
    // Ring diameter for a widget height.
    static int ringDiameter(int height);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Data data_;
};

// Degrees as QPainterPath arcs take them: counter-clockwise from 3 o'clock.
QPainterPath ringSegment(const QRectF &square, double thickness, double startAngle, double sweep);
void paintSegment(QPainter &painter, const QPainterPath &path, const QColor &colour);
