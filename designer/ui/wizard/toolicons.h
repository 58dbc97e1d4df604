#pragma once

#include <QIcon>

// The 22 x 22 picture of a drawing tool (GeometryView::Tool value); an
// empty icon for an unknown tool.
QIcon canvasToolIcon(int tool);
