/*
 * Keeps the view settings as blank-separated text and single values in one QSettings group.
 * Loading starts from the constructor's defaults and lays each usable stored entry over them;
 * saving writes every entry again. Lists are read by position, so the order in which a list is
 * written and the indexes that read it back must change together. The layer and colour helpers
 * work on strings alone and serve both the field and the eps layer.
 */
#include "viewsettings.h"

#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace umxflux {

namespace {

// These strings are the stored format: after a rename, values saved under the old key are no
// longer found and the default applies.
const char kGroup[] = "UMX_GraphicsOutputFieldFile";
const char kField[] = "UMX_GraphOutFld_Field";
const char kModulus[] = "UMX_GraphOutFld_DrawFieldModulFlag";
const char kZPerFrame[] = "UMX_GraphOutFld_ZPerFrame";
const char kHeightScale[] = "UMX_GraphOutFld_HeightScale";
const char kGain[] = "UMX_GraphOutFld_Gain";
const char kFieldColors[] = "UMX_GraphOutFld_ColorZField";
const char kEps[] = "UMX_GraphOutFld_EpsParam";
const char kEpsType[] = "UMX_GraphOutFld_EpsType";
const char kEpsColors[] = "UMX_GraphOutFld_ColorZEps";
const char kTopology[] = "UMX_GraphOutFld_Topology";
const char kTopologyColors[] = "UMX_GraphOutFld_TopologyColor_EpsMetMagInp";
const char kPlace[] = "UMX_GraphOutFld_Place";
const char kAxesColor[] = "UMX_GraphOutFld_ColorAxies";
const char kAxesFont[] = "UMX_GraphOutFld_FontAxies";
const char kCamera[] = "UMX_GraphOutFld_Camera";
const char kProbe[] = "UMX_GraphOutFld_FieldValue";
const char kPage[] = "UMX_GraphOutFld_PropertyPageNumber";
const char kSpeed[] = "UMX_GraphOutFld_Speed";

QStringList parts(const QString &text)
{
    // Empty parts are skipped so that a doubled blank doesn't shift the positions of later values.
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

int toInt(const QString &part)
{
    return part.toInt();  // 0 for no integer or one beyond 32 bits
}

bool toBool(const QString &part)
{
    // Any non-zero integer is true; text that is no integer is false.
    return toInt(part) != 0;
}

double toDouble(const QString &part, bool *ok = nullptr)
{
    return part.toDouble(ok);  // C locale; 0 when no number
}

bool finite(double value)
{
    // NaN fails the comparison, so it counts as not finite along with the infinities.
    return std::fabs(value) <= DBL_MAX;
}

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString exact(double value)
{
    // 17 significant digits are enough for a double to read back as exactly the same value.
    return QString::number(value, 'g', 17);
}

void readColor(const QString &name, QColor &color)
{
    // Parsed into a separate colour first, so a bad name leaves the caller's colour as it was.
    const QColor parsed = QColor::fromString(name);
    if (parsed.isValid())
        color = parsed;
}

// Above the top gives the top; anything else below the bottom, NaN too,
// gives the bottom.
double clampUp(double value, double bottom, double top)
{
    if (value > top)
        return top;
    return value >= bottom ? value : bottom;
}

QFont defaultAxesFont()
{
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(13);
    font.setWeight(QFont::Weight(600));
    return font;
}

}  // namespace

// QSettings can't be copied; the returned object is built directly in the caller's variable. Each
// call makes a new object on the same store.
QSettings settingsStore()
{
    return QSettings(QStringLiteral("UMX Suite"), QStringLiteral("UmxFlux"));
}

// Sets what differs from the member defaults or has none there, such as the axes font and the
// topology colours. The eps members left out, autoLimits among them, keep the LayerSettings
// defaults.
ViewSettings::ViewSettings() : axesFont(defaultAxesFont())
{
    eps.surface = false;
    eps.mesh = false;
    eps.relief3d = false;
    eps.opacity = 80;
    eps.zMin = 0.0;
    eps.zMax = -1.0;
    eps.scaleKind = ScaleGlow;
    eps.levelColors = gradientLevelColors();
    for (int i = 0; i < 6; ++i)
        topologyColors[static_cast<size_t>(i)] = themeColor(i);
}

// Writes ten values in the order layerParamsFromString reads them; the default field layer starts
// "1 1 1 100 1 -1 0 0". The level colours are not included, as they have an entry of their own.
QString layerParamsToString(const LayerSettings &layer)
{
    return QStringList{flag(layer.surface),    flag(layer.mesh),       flag(layer.relief3d),
                       QString::number(layer.opacity), flag(layer.autoLimits), exact(layer.zMin),
                       exact(layer.zMax),      flag(layer.showZScale), QString::number(layer.scaleKind),
                       flag(layer.smooth)}
        .join(QLatin1Char(' '));
}

void layerParamsFromString(const QString &text, LayerSettings &layer)
{
    const QStringList p = parts(text);
    // A short list changes nothing in the layer, while values past the tenth are ignored.
    if (p.size() < 10)
        return;
    layer.surface = toBool(p[0]);
    layer.mesh = toBool(p[1]);
    layer.relief3d = toBool(p[2]);
    // "250" becomes 100, and text that is no integer becomes 0, not the default.
    layer.opacity = std::clamp(toInt(p[3]), 0, 100);
    layer.autoLimits = toBool(p[4]);
    bool lowOk = false, highOk = false;
    const double low = toDouble(p[5], &lowOk), high = toDouble(p[6], &highOk);
    // The limits are taken only as a pair. If either is unreadable or not finite, both keep their
    // earlier values and automatic limits go on, whatever p[4] said.
    if (lowOk && highOk && finite(low) && finite(high)) {
        layer.zMin = low;
        layer.zMax = high;
    } else {
        layer.autoLimits = true;
    }
    layer.showZScale = toBool(p[7]);
    layer.scaleKind = std::clamp(toInt(p[8]), 0, 3);
    layer.smooth = toBool(p[9]);
}

QString levelColorsToString(const LevelColors &colors)
{
    QStringList names;
    // name() gives "#rrggbb", so a colour's transparency is not stored.
    for (const QColor &color : colors)
        names << color.name();
    return names.join(QLatin1Char(' '));
}

void levelColorsFromString(const QString &text, LevelColors &colors)
{
    const QStringList p = parts(text);
    // A wrong count rejects the whole list, because positions could no longer be matched to
    // levels. With the right count, one bad name leaves just that colour unchanged.
    if (p.size() != static_cast<qsizetype>(colors.size()))
        return;
    for (size_t i = 0; i < colors.size(); ++i)
        readColor(p[static_cast<qsizetype>(i)], colors[i]);
}

ViewSettings ViewSettings::load()
{
    ViewSettings s;
    QSettings settings = settingsStore();
    settings.beginGroup(QLatin1String(kGroup));
    // Every save writes this entry, so without it the store is taken as empty and the defaults are
    // returned.
    if (!settings.contains(QLatin1String(kField)))
        return s;
    auto text = [&settings](const char *key) { return settings.value(QLatin1String(key)).toString(); };
    layerParamsFromString(text(kField), s.field);
    s.drawModulus = settings.value(QLatin1String(kModulus), false).toBool();
    s.zPerFrame = settings.value(QLatin1String(kZPerFrame), false).toBool();
    // The 1.0 applies only when the entry is absent. Stored text that is no number converts to 0
    // and is raised to the bottom, 0.05.
    s.heightScale = clampUp(settings.value(QLatin1String(kHeightScale), 1.0).toDouble(), 0.05, 10);
    s.gain = clampUp(settings.value(QLatin1String(kGain), 1.0).toDouble(), 1, 100);
    levelColorsFromString(text(kFieldColors), s.field.levelColors);
    layerParamsFromString(text(kEps), s.eps);
    s.epsType = std::clamp(settings.value(QLatin1String(kEpsType), 0).toInt(), 0, 3);
    levelColorsFromString(text(kEpsColors), s.eps.levelColors);

    const QStringList topology = parts(text(kTopology));
    // All twelve flags are taken or none. The boundary flags are stored as magnetic, metal, eps,
    // input, absorber, plasma, which is not the order of the members.
    if (topology.size() >= 12) {
        s.topoOutline = toBool(topology[0]);
        s.topoSurface = toBool(topology[1]);
        s.topo3d = toBool(topology[2]);
        s.topoOpacity = std::clamp(toInt(topology[3]), 0, 100);
        s.topoBlockSizes = toBool(topology[4]);
        s.topoLinkList = toBool(topology[5]);
        s.boundaryMagnetic = toBool(topology[6]);
        s.boundaryMetal = toBool(topology[7]);
        s.boundaryEps = toBool(topology[8]);
        s.boundaryInput = toBool(topology[9]);
        s.boundaryAbsorber = toBool(topology[10]);
        s.boundaryPlasma = toBool(topology[11]);
    }
    const QStringList colors = parts(text(kTopologyColors));
    // Unlike the level colours, a short list is accepted here: three names replace the first three
    // colours and the rest keep their defaults.
    for (qsizetype i = 0; i < std::min<qsizetype>(colors.size(), 6); ++i)
        readColor(colors[i], s.topologyColors[static_cast<size_t>(i)]);

    const QStringList place = parts(text(kPlace));
    if (place.size() >= 10) {
        s.wholeX = toBool(place[0]);
        s.wholeY = toBool(place[1]);
        s.xMin = toDouble(place[2]);
        s.xMax = toDouble(place[3]);
        s.yMin = toDouble(place[4]);
        s.yMax = toDouble(place[5]);
        // An infinite or NaN bound switches the axis to its whole range, over the stored flag.
        // Text that is no number has already become 0 and passes this test.
        if (!finite(s.xMin) || !finite(s.xMax))
            s.wholeX = true;
        if (!finite(s.yMin) || !finite(s.yMax))
            s.wholeY = true;
        s.drawAxes = toBool(place[6]);
        s.sizeAlongX = toBool(place[7]);
        s.sizeAlongY = toBool(place[8]);
        s.proportional = toBool(place[9]);
    }
    readColor(text(kAxesColor), s.axesColor);
    const QString fontText = text(kAxesFont);
    QFont font;
    // fromString works on a scratch font, so text it rejects leaves the default axes font in
    // place.
    if (!fontText.isEmpty() && font.fromString(fontText))
        s.axesFont = font;
    const QStringList camera = parts(text(kCamera));
    if (camera.size() >= 7) {
        // Parts 0 to 2 are the rotation, 3 to 5 the translation and 6 the scale.
        for (int i = 0; i < 3; ++i) {
            s.rotation[static_cast<size_t>(i)] = toDouble(camera[i]);
            s.translation[static_cast<size_t>(i)] = toDouble(camera[3 + i]);
        }
        s.scale = clampUp(toDouble(camera[6]), 0.05, 50);
    }
    s.probe = settings.value(QLatin1String(kProbe), false).toBool();
    s.propertyPage = settings.value(QLatin1String(kPage), 0).toInt();
    const int speed = settings.value(QLatin1String(kSpeed), 10).toInt();
    // Keeps the speed within 1 to 60: 0 and -5 give 1, 90 gives 60.
    s.speed = speed <= 0 ? 1 : std::min(speed, 60);
    settings.endGroup();
    return s;
}

// Writes all entries, changed or not, in the form load() reads. The settings object is local, and
// its destructor passes on whatever has not been written yet.
void ViewSettings::save() const
{
    QSettings settings = settingsStore();
    settings.beginGroup(QLatin1String(kGroup));
    settings.setValue(QLatin1String(kField), layerParamsToString(field));
    settings.setValue(QLatin1String(kModulus), drawModulus);
    settings.setValue(QLatin1String(kZPerFrame), zPerFrame);
    settings.setValue(QLatin1String(kHeightScale), heightScale);
    settings.setValue(QLatin1String(kGain), gain);
    settings.setValue(QLatin1String(kFieldColors), levelColorsToString(field.levelColors));
    settings.setValue(QLatin1String(kEps), layerParamsToString(eps));
    settings.setValue(QLatin1String(kEpsType), epsType);
    settings.setValue(QLatin1String(kEpsColors), levelColorsToString(eps.levelColors));
    settings.setValue(QLatin1String(kTopology),
                      QStringList{flag(topoOutline), flag(topoSurface), flag(topo3d), QString::number(topoOpacity),
                                  flag(topoBlockSizes), flag(topoLinkList), flag(boundaryMagnetic),
                                  flag(boundaryMetal), flag(boundaryEps), flag(boundaryInput),
                                  flag(boundaryAbsorber), flag(boundaryPlasma)}
                          .join(QLatin1Char(' ')));
    // Stored in array order, since load() matches the names to topologyColors by position.
    QStringList colors;
    for (const QColor &color : topologyColors)
        colors << color.name();
    settings.setValue(QLatin1String(kTopologyColors), colors.join(QLatin1Char(' ')));
    // The bounds go through exact(), so a range survives saving and loading without drifting.
    settings.setValue(QLatin1String(kPlace),
                      QStringList{flag(wholeX), flag(wholeY), exact(xMin), exact(xMax), exact(yMin), exact(yMax),
                                  flag(drawAxes), flag(sizeAlongX), flag(sizeAlongY), flag(proportional)}
                          .join(QLatin1Char(' ')));
    settings.setValue(QLatin1String(kAxesColor), axesColor.name());
    settings.setValue(QLatin1String(kAxesFont), axesFont.toString());
    // Six digits are kept here, so the camera may come back slightly rounded: an angle of
    // -55.12345 is stored as -55.1235 or its nearest six-digit neighbour.
    QStringList camera;
    for (double value : rotation)
        camera << QString::number(value, 'g', 6);
    for (double value : translation)
        camera << QString::number(value, 'g', 6);
    camera << QString::number(scale, 'g', 6);
    settings.setValue(QLatin1String(kCamera), camera.join(QLatin1Char(' ')));
    settings.setValue(QLatin1String(kProbe), probe);
    settings.setValue(QLatin1String(kPage), propertyPage);
    settings.setValue(QLatin1String(kSpeed), speed);
    settings.endGroup();
}

}  // namespace umxflux
