#pragma once

#include <QList>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tpl {

struct Project;
struct Shape;

// One block of a step's #TOPOLOGY with its #LINK_LIST placement.
struct TopologyBlock
{
    int id = 0;
    QString comment;        // goes right after "BLOCK n;"; starts with blanks or "!"
    QStringList lines;      // body lines, each with its leading blanks and final ";"
    double x = 0.0;         // link point, mm
    double y = 0.0;
    QString xText;          // when set, written instead of x
    QString yText;          // when set, written instead of y
    bool rotates = false;   // belongs to the object of a rotation sweep
    int ownerId = 0;        // the shape or port that gave the block
};

// Blocks of one shape written in place. The first block carries the shape's
// id, every further one ++blockCounter. A moving wall gives no block: the
// kernels refuse wall blocks of the _MOVE kinds, and the validator reports it.
QList<TopologyBlock> shapeBlocks(const Project &project, const Shape &shape, bool comments,
                                 const QSet<int> &epsWriteIds, int &blockCounter);

// Velocity not exactly (0, 0), NaN included.
bool isMovingShape(const Shape &shape);
// "RECT_STAT", "CIRCLE_MOVE", "POLYGON_STAT"...
QString blockKeyword(const Shape &shape);
// METAL, MAGNETIC, ABSORBER; empty for anything else.
QString wallKeyword(int material);
QStringList shapeBlockLines(const Shape &shape, const QString &keyword, const QString &firstField);
QStringList boxBlockLines(const QString &keyword, const QString &firstField, double xFrom,
                          double xTo, double yFrom, double yTo);
// Polylines and short wall contours get a midpoint, wall contours are
// closed, filled polygons run clockwise.
QList<QPointF> blockVertices(const Shape &shape);
// Two points become three.
void addMidpoint(QList<QPointF> &points);

// Numbers with an exponent inside a formula written out as plain digits.
QString expandFormulaExponents(const QString &formula);
// The text between a leading "(" and `end` (which starts with ")") when
// those brackets are a pair, else an empty text: "(2+x)-1" with ")-1" gives
// "2+x", "(a)*(b)-1" nothing.
QString wrappedInner(const QString &text, QLatin1String end);
// The statement program an eps formula stands for, or an empty text: the
// reader makes "(P)+1" of a block's first field P that it cannot turn into a
// formula, and a program P is written back as it was, since neither brackets
// nor an added 1 can stand around a program.
QString epsProgram(const QString &formula);
// The first field of a block whose eps is the formula: the formula less 1.
// A formula "(P)+1" is how the reader keeps a first field P, and P goes
// back as the file had it; any other formula F is written "(F)-1".
QString epsMinusOneText(const QString &formula);
// The formula when one is given, else the value.
QString quantityText(double value, const QString &formula);

} // namespace tpl
