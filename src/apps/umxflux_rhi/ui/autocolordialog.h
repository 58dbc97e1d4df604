// The 20 level colours of one layer, edited one by one or filled between two
// chosen levels.
#pragma once

#include "colorscales.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QLabel;

namespace umxflux {

// Straight fill between two levels (0), or through full red (1), green (2)
// or blue (3) halfway. Integer steps truncated toward zero, as the levels
// were always filled; levels `a` and `b` keep their colours. False, with
// nothing changed, for a level outside 0..19 or two levels at most one apart.
bool fillLevels(LevelColors &colors, int a, int b, int mode);

class AutoColorDialog : public QDialog
{
public:
    AutoColorDialog(const LevelColors &levelColors, const LevelColors &builtIn, QWidget *parent = nullptr);

    LevelColors colors() const { return m_colors; }

private:
    QWidget *buildGroup(const QString &title, QButtonGroup *group, int checked, int side);
    void editLevel(QButtonGroup *group);
    void fill(int mode);
    void setAll(const LevelColors &colors);
    void refresh();

    LevelColors m_colors;
    LevelColors m_builtIn;
    QButtonGroup *m_first = nullptr;
    QButtonGroup *m_second = nullptr;
    std::array<std::array<QLabel *, 20>, 2> m_swatches{};
    QLabel *m_preview = nullptr;
};

}  // namespace umxflux
