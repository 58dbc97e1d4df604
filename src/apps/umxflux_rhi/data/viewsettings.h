// What decides how a field pane shows its file: a plain value record, kept
// in umxflux's own settings store under one group and saved whole at every
// change, so the last change in any pane is what the next file opens with.
#pragma once

#include "colorscales.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <array>

class QSettings;

namespace umxflux {

// umxflux's own settings store, whatever names the application runs under.
QSettings settingsStore();

struct LayerSettings
{
    bool surface = true;
    bool mesh = true;
    bool relief3d = true;
    int opacity = 100;  // percent
    bool autoLimits = true;
    double zMin = -1.0;
    double zMax = 0.0;
    bool showZScale = false;
    int scaleKind = ScaleAuto;
    bool smooth = true;
    LevelColors levelColors = legacyLevelColors();
};

struct ViewSettings
{
    ViewSettings();

    LayerSettings field;
    bool drawModulus = false;
    bool zPerFrame = false;
    double heightScale = 1.0;
    double gain = 1.0;
    LayerSettings eps;
    int epsType = 0;  // 0 ε, 1 N, 2 Y, 3 B
    bool topoOutline = true;
    bool topoSurface = true;
    bool topo3d = true;
    int topoOpacity = 100;
    bool topoBlockSizes = false;
    bool topoLinkList = false;
    bool boundaryEps = true;
    bool boundaryMetal = true;
    bool boundaryMagnetic = true;
    bool boundaryAbsorber = true;
    bool boundaryInput = true;
    bool boundaryPlasma = true;
    std::array<QColor, 6> topologyColors;  // ε, metal, magnetic wall, input, absorber, plasma
    bool wholeX = true;
    bool wholeY = true;
    double xMin = -1.0, xMax = 1.0;  // from the first grid node, in the file's length unit
    double yMin = -1.0, yMax = 1.0;
    bool drawAxes = false;
    QColor axesColor = QColor(255, 207, 92);
    QFont axesFont;
    bool sizeAlongX = false;
    bool sizeAlongY = false;
    bool proportional = true;
    std::array<double, 3> rotation = {-55, 0, -20};  // degrees about X, Y, Z
    std::array<double, 3> translation = {0, 0, 0};
    double scale = 1.0;
    bool probe = false;
    double probeX = 0.0;  // never stored
    double probeY = 0.0;
    int propertyPage = 0;
    int speed = 10;  // frames per second

    // The defaults overridden by what the store holds; damaged values are
    // clamped or ignored, never an error.
    static ViewSettings load();
    void save() const;
};

QString layerParamsToString(const LayerSettings &layer);
void layerParamsFromString(const QString &text, LayerSettings &layer);
QString levelColorsToString(const LevelColors &colors);
void levelColorsFromString(const QString &text, LevelColors &colors);

}  // namespace umxflux
