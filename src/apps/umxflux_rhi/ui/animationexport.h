// An animation written from a pane: each chosen frame shown, its view
// grabbed, then one animated GIF or one numbered PNG file per frame.
#pragma once

#include <QString>

#include <vector>

class QWidget;

namespace umxflux {

class FieldPane;

// Frame-entry indices (0-based) from `first` to `last` (1-based, as the
// export dialog shows them) in steps of `step`; empty when first > last.
std::vector<int> exportFrameList(int first, int last, int step);
// Hundredths of a second per GIF frame at that rate.
int gifDelay(int fps);
// The step the export dialog proposes for that many frames: about 200 frames.
int proposedExportStep(int frameCount);
// The picture width it proposes for a view that wide.
int proposedExportWidth(int viewWidth);
// "<base>_0001.png" for list position 1.
QString exportPngName(const QString &baseName, int position);

// True when every requested picture was written (or none was requested).
// With a parent a window-modal progress dialog allows cancelling. The pane
// is left stopped, showing the frame it showed before.
bool exportAnimation(FieldPane *pane, const std::vector<int> &frames, const QString &target, bool gif, int fps,
                     int width, QString *error, QWidget *parent);

}  // namespace umxflux
