#pragma once

namespace tpl {
struct Project;
}

// Keeps the S-matrix and radiation-pattern windows inside the run: a window
// that ends after the run or is empty becomes the run's last quarter (at
// least its last 3 ns), and a pattern window whose whole periods would
// outlast the run is shortened. Says which windows changed.
struct OutputWindowsFit
{
    bool sMatrix = false;
    bool pattern = false;
};
OutputWindowsFit fitOutputWindows(tpl::Project &project);
