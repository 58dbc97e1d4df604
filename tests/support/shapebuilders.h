// A shape as a test draws it, before the canvas or a dialog touches it.
#pragma once

#include "tplshape.h"

#include <QString>

// A metal rectangle from (x1, y1) to (x2, y2), all four sides present.
inline tpl::Shape rectShape(int id, const QString &name, double x1, double y1, double x2, double y2)
{
    tpl::Shape s;
    s.id = id;
    s.name = name;
    s.kind = 0;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    return s;
}
