#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <array>

namespace tpl {

// Axis box in mm, as Shape::bounds gives it.
struct Box
{
    double xFrom = 0.0;
    double xTo = 0.0;
    double yFrom = 0.0;
    double yTo = 0.0;
};

// Touching boxes do not overlap.
bool boxesOverlap(const Box &a, const Box &b);

// One side of a rectangle.
struct RectSide
{
    bool present = true;
    bool ownMaterial = false;
    int material = 0;
};

// One drawn block. Which geometry fields count depends on kind; the others
// keep whatever they hold.
struct Shape
{
    int id = 0;
    QString name;
    int kind = 0;           // 0 rectangle, 1 circle/ring/sector, 2 polygon, 3 polyline
    int material = 0;       // 0 metal, 1 magnetic wall, 2 absorber, 3 dielectric
    double eps = 1.0;
    bool epsProfile = false;
    bool epsFromFile = false;
    QString epsFormula;
    QString epsFile;
    bool ownOrigin = false;
    QPointF origin;

    bool nOn = false;
    double nValue = 0.0;    // m^-3
    QString nFile;
    QString bFile;
    QString yFile;
    bool bOn = false;
    double bValue = 0.0;    // T
    bool bExact = false;
    bool yOn = false;
    double yValue = 0.0;
    bool sigmaOn = false;
    double sigmaValue = 0.0; // S/m
    QString nFormula;
    QString bFormula;
    QString yFormula;
    QString sigmaFormula;
    bool plasmaOwnOrigin = false;
    QPointF plasmaOrigin;

    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
    std::array<RectSide, 4> sides; // 0 bottom, 1 right, 2 top, 3 left

    QPointF centre;
    double innerRadius = 0.0;
    double outerRadius = 0.0;
    double startAngle = 0.0; // radians
    double endAngle = 0.0;   // radians

    QList<QPointF> vertices;

    double vx = 0.0;
    double vy = 0.0;

    bool hasEpsProfile() const;
    bool isWallLike() const;
    QString epsFileName() const;
    bool hasUniformSides() const;
    int sideMaterial(int i) const;
    QPointF sideStart(int i) const;
    QPointF sideEnd(int i) const;
    void bounds(double *xFrom, double *xTo = nullptr, double *yFrom = nullptr,
                double *yTo = nullptr) const;
    Box box() const;
    QPointF formulaOrigin() const;
    bool contains(const QPointF &point, double tolerance) const;
    bool savesEpsProfile() const;
    bool hasPlasmaFromFile() const;
    bool hasDensity() const;
};

} // namespace tpl
