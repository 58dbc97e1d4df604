// Pictures of the field viewer's commands, chosen by command ID: a shipped
// vector image when there is one, else a glyph painted at run time, else up
// to two letters of the ID's last word.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

namespace umxflux {

QIcon commandIcon(const QString &id);
// The kit's picture of umxflux.
QIcon appIcon();

// One painted image, 20 x 20 logical pixels at the ratio.
QPixmap paintedIconPixmap(const QString &id, bool disabled, double devicePixelRatio);
// The design of an ID in a 24 x 24 grid.
void paintCommandIcon(QPainter &p, const QString &id);

void drawGridGlyph(QPainter &p, const QColor &color);
void drawCubeGlyph(QPainter &p, const QColor &color);
void drawSurfaceGlyph(QPainter &p, const QColor &color);
void drawBadgeGlyph(QPainter &p, const QColor &color, const QString &letter);
void drawMagnifierGlyph(QPainter &p, QChar sign, const QString &axis);
void drawPlayGlyph(QPainter &p, const QColor &color);
void drawDimensionGlyph(QPainter &p, bool horizontal, const QColor &color);
void drawIconText(QPainter &p, const QString &text, const QColor &color, int pixelSize, const QRectF &rect);

}  // namespace umxflux
