#pragma once

#include <QPointF>

// Kinds of CanvasSelection::kind.
struct SelectionKind
{
    enum : int { None = 0, Shape = 1, Side = 2, Vertex = 3, Port = 4 };
};

// What the canvas has selected; told to the property panel.
struct CanvasSelection
{
    int kind = SelectionKind::None;
    int id = -1;
    int part = -1; // side index with Side, vertex index with Vertex

    bool operator==(const CanvasSelection &o) const
    {
        return kind == o.kind && id == o.id && part == o.part;
    }
    bool operator!=(const CanvasSelection &o) const { return !(*this == o); }
};

// One grip of the selection: codes 0-7 rectangle, 0-3 circle, 100 + i vertex,
// 200/201 port aperture ends, 300 rotation.
struct CanvasHandle
{
    QPointF point; // mm
    int code = -1;
};
