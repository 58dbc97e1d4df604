/*
 * Builds the sixteen built-in curve styles and copies a style into a curve record. MakeStyle turns
 * a colour and a short marker outline into a full GraphStyle, DefaultGraphStyle keeps the finished
 * table and hands out entries by reference, and GraphRecord::TakeStyle copies such an entry field
 * by field, so a later change to the curve leaves the template as it was.
 */
#include "graphrecord.h"

#include <initializer_list>

namespace {

// The list must hold 1 to kMarkerPoints points: the padding loop starts from the point before it,
// and the array has no room for more. Pen and point settings keep the defaults of GraphStyle.
GraphStyle MakeStyle(int color, std::initializer_list<GraphPoint> points)
{
    GraphStyle style;
    style.Color = color;
    int k = 0;
    for (const GraphPoint &p : points)
        style.Marker[k++] = p;
    // The marker polyline stays on its last point to the end.
    for (; k < kMarkerPoints; ++k)
        style.Marker[k] = style.Marker[k - 1];
    return style;
}

}  // namespace

const GraphStyle &DefaultGraphStyle(int index)
{
    static const GraphStyle styles[kGraphStyleCount] = {
        MakeStyle(0xFF0000, {{-200, -200}, {-200, 200}, {200, 200}, {200, -200}, {-200, -200}}),
        MakeStyle(0x00FF00, {{-200, -200}, {200, 200}, {0, 0}, {-200, 200}, {200, -200}}),
        MakeStyle(0xFFFF00, {{-200, -200}, {0, 200}, {200, -200}, {-200, -200}}),
        MakeStyle(0xFF00FF, {{-200, 200}, {0, -200}, {200, 200}, {-200, 200}}),
        MakeStyle(0x00FFFF, {{-200, 0}, {0, 200}, {200, 0}, {0, -200}, {-200, 0}}),
        MakeStyle(0x800000, {{-200, 0}, {200, 0}, {0, 0}, {0, -200}, {0, 200}}),
        MakeStyle(0x008000, {{0, -200}, {-200, 0}, {200, 200}, {0, -200}}),
        MakeStyle(0x808000, {{0, -200}, {200, 0}, {-200, 200}, {0, -200}}),
        MakeStyle(0x001480, {{0, 200}, {-200, 0}, {200, -200}, {0, 200}}),
        MakeStyle(0x800080, {{0, 200}, {200, 0}, {-200, -200}, {0, 200}}),
        MakeStyle(0x008080, {{-200, -200}, {-200, 200}, {200, 0}, {-200, -200}}),
        MakeStyle(0x808080, {{200, -200}, {200, 200}, {-200, 0}, {200, -200}}),
        MakeStyle(0xC00000, {{-100, -100}, {-100, 100}, {100, 100}, {100, -100}, {-100, -100}}),
        MakeStyle(0x00C000, {{-100, 0}, {0, 100}, {100, 0}, {0, -100}, {-100, 0}}),
        MakeStyle(0xC0C000, {{-100, -100}, {0, 100}, {100, -100}, {-100, -100}}),
        MakeStyle(0x00C0C0, {{0, 100}, {100, 0}, {-100, -100}, {0, 100}}),
    };
    // The double remainder wraps every index into the table, negative ones too: 17 gives 1, and -1
    // gives -1 + 16 = 15.
    return styles[((index % kGraphStyleCount) + kGraphStyleCount) % kGraphStyleCount];
}

// Sets the drawing attributes only; samples, expression, names and DrawFlag stay.
void GraphRecord::TakeStyle(const GraphStyle &style)
{
    Color = style.Color;
    PenStyle = style.PenStyle;
    Width = style.Width;
    for (int k = 0; k < kMarkerPoints; ++k)
        Marker[k] = style.Marker[k];
    PointColor = style.PointColor;
    MarkerPenStyle = style.MarkerPenStyle;
    MarkerPenWidth = style.MarkerPenWidth;
}
