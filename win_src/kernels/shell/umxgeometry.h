// Geometric tests of the grid set-up; pure functions, any thread.
#pragma once

// Whether (px, py) lies in the closed triangle of the three corners.
bool IsPointInTriangle(double x1, double y1, double x2, double y2, double x3, double y3,
                       double px, double py);
