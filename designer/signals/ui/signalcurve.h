#pragma once

class QPainter;
class QPixmap;
class QRectF;
class QSize;

namespace tpl {

struct Signal;

// The waveform over its own time span, scaled to its peak, inside `rect`.
void drawSignalCurve(QPainter &painter, const QRectF &rect, const Signal &signal);

// A tile picture: the curve on a rounded dark card.
QPixmap signalThumbnail(const Signal &signal, const QSize &size);

} // namespace tpl
