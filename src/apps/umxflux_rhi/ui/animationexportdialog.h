// The options of an animation export: format, frame range and step, GIF
// rate and picture width. Starts from its defaults every time.
#pragma once

#include <QDialog>

class QComboBox;
class QSpinBox;

namespace umxflux {

class AnimationExportDialog : public QDialog
{
public:
    // `frameCount` frames; the pane's playback speed and view width give the
    // proposed rate and width.
    AnimationExportDialog(int frameCount, int speed, int viewWidth, QWidget *parent = nullptr);

    bool gif() const;
    int firstFrame() const;  // 1-based, as shown
    int lastFrame() const;
    int step() const;
    int fps() const;
    int pictureWidth() const;

private:
    QComboBox *m_format = nullptr;
    QSpinBox *m_first = nullptr;
    QSpinBox *m_last = nullptr;
    QSpinBox *m_every = nullptr;
    QSpinBox *m_rate = nullptr;
    QSpinBox *m_width = nullptr;
};

}  // namespace umxflux
