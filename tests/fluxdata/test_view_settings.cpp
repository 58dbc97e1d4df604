// View settings in umxflux's own store (a private configuration folder in
// this test run): the texts of the 18 keys, a save and load round trip, and
// damaged values loading clamped or ignored.
#include "viewsettings.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <cmath>
#include <functional>
#include <limits>

using namespace umxflux;

namespace {

// The trailing slash makes QSettings file each key under this group, the same one the first test
// opens with beginGroup().
const QString kGroup = "UMX_GraphicsOutputFieldFile/";

// Each call makes a fresh QSettings object on the same organisation and application pair, and
// QSettings objects of one pair in one process see each other's writes at once.
QSettings Store()
{
    return QSettings("UMX Suite", "UmxFlux");
}

// Drops every key stored for this pair, not only the view group, so a test doesn't depend on what
// an earlier one saved.
void ClearStore()
{
    QSettings store = Store();
    store.clear();
}

// Writes raw values past ViewSettings::save(), which is how a test gets damaged data in. Keys go
// in list order, so a key listed twice keeps its later value. Nothing is removed first; the caller
// clears the store.
void Put(const std::vector<std::pair<const char *, QVariant>> &values)
{
    QSettings store = Store();
    for (const auto &[key, value] : values)
        store.setValue(kGroup + key, value);
}

}  // namespace

// Loads from an empty store, changes three fields and saves, then reads the raw keys without going
// through load(), so a mistake shared by save() and load() can't hide.
TEST(ViewSettings, AFreshStoreGivesTheDefaultsAndASaveWritesEveryKeysText)
{
    ClearStore();
    ViewSettings settings = ViewSettings::load();
    EXPECT_EQ(settings.field.scaleKind, 0);
    EXPECT_EQ(settings.eps.scaleKind, 2);
    EXPECT_EQ(settings.axesFont.family(), "Inter");
    EXPECT_EQ(settings.axesFont.pixelSize(), 13);
    EXPECT_EQ(settings.axesFont.weight(), 600);
    // A view change that leaves the camera alone.
    settings.wholeX = false;
    // 0.1 has no exact binary form; the Place text below shows it with 17 digits,
    // 0.10000000000000001, enough to read the same double back.
    settings.xMin = 0.1;
    settings.speed = 25;
    settings.save();

    // Key name without the group, and the exact text expected. The font's text comes from
    // QFont::toString() because its layout depends on the Qt version.
    struct Key
    {
        const char *key;
        QString text;
    } keys[] = {
        {"UMX_GraphOutFld_Field", "1 1 1 100 1 -1 0 0 0 1"},
        {"UMX_GraphOutFld_DrawFieldModulFlag", "false"},
        {"UMX_GraphOutFld_ZPerFrame", "false"},
        {"UMX_GraphOutFld_HeightScale", "1"},
        {"UMX_GraphOutFld_Gain", "1"},
        {"UMX_GraphOutFld_ColorZField", "#6400ff #6423dc #6446b9 #646996 #648c73 #64af50 #64d22d #00ff96 #23dc96 "
                                        "#46b996 #699696 #8c7396 #af5096 #d22d96 #ff0064 #ff5364 #ffa664 #fff964 "
                                        "#ffff00 #ffffff"},
        {"UMX_GraphOutFld_EpsParam", "0 0 0 80 1 0 -1 0 2 1"},
        {"UMX_GraphOutFld_EpsType", "0"},
        {"UMX_GraphOutFld_ColorZEps", "#41ffbe #4bffb4 #55ffaa #5fffa0 #69ff96 #73ff8c #7dff82 #87ff78 #91ff6e "
                                      "#9bff64 #a5ff5a #afff50 #b9ff46 #c3ff3c #cdff32 #d7ff28 #e1ff1e #ebff14 "
                                      "#f5ff0a #ffff00"},
        {"UMX_GraphOutFld_Topology", "1 1 1 100 0 0 1 1 1 1 1 1"},
        {"UMX_GraphOutFld_TopologyColor_EpsMetMagInp", "#b07cff #9fb0c8 #6c7d97 #34e3c4 #3a4a6b #ffcf5c"},
        {"UMX_GraphOutFld_Place", "0 1 0.10000000000000001 1 -1 1 0 0 0 1"},
        {"UMX_GraphOutFld_ColorAxies", "#ffcf5c"},
        {"UMX_GraphOutFld_FontAxies", settings.axesFont.toString()},
        {"UMX_GraphOutFld_Camera", "-55 0 -20 0 0 0 1"},
        {"UMX_GraphOutFld_FieldValue", "false"},
        {"UMX_GraphOutFld_PropertyPageNumber", "0"},
        {"UMX_GraphOutFld_Speed", "25"},
    };
    QSettings store = Store();
    store.beginGroup("UMX_GraphicsOutputFieldFile");
    // The loop below looks up just the keys it knows; the count is what catches an extra key.
    EXPECT_EQ(store.childKeys().size(), 18);
    for (const Key &k : keys) {
        SCOPED_TRACE(k.key);
        // The comparison is on the text form, so a value stored as a bool or a number passes if it
        // converts to the same text. A missing key gives an empty string and fails.
        EXPECT_EQ(store.value(k.key).toString(), k.text);
    }
}

// Saves a record whose values would show rounding, lost parts or mixed-up switches, then checks
// the loaded one field by field.
TEST(ViewSettings, SaveThenLoadGivesTheRecordBack)
{
    ClearStore();
    ViewSettings settings;
    settings.field.zMin = -0.123456789012345;
    // So small that a format with a fixed number of decimals would bring it back as 0.
    settings.field.zMax = 7e-300;
    // The alpha of 4 is there to be lost: QColor(1, 2, 3), expected below, has an alpha of 255.
    settings.field.levelColors[3] = QColor(1, 2, 3, 4);
    settings.eps.opacity = 55;
    settings.topologyColors[5] = QColor("#010203");
    settings.boundaryMagnetic = false;
    settings.topoLinkList = true;
    settings.yMax = 1e-9;
    // At 6 significant digits the first angle becomes 12.3457, unlike the field limits, which must
    // return bit for bit.
    settings.rotation = {12.3456789, 0, -90};
    settings.scale = 2.5;
    settings.probe = true;
    settings.probeX = 3;
    settings.propertyPage = 4;
    settings.axesColor = QColor(10, 20, 30);
    settings.axesFont.setPixelSize(17);
    settings.save();
    const ViewSettings back = ViewSettings::load();
    EXPECT_EQ(back.field.zMin, settings.field.zMin) << "limits come back exactly";
    EXPECT_EQ(back.field.zMax, settings.field.zMax);
    EXPECT_EQ(back.field.levelColors[3], QColor(1, 2, 3)) << "colours lose their alpha";
    EXPECT_EQ(back.eps.opacity, 55);
    EXPECT_EQ(back.topologyColors[5], QColor("#010203"));
    EXPECT_FALSE(back.boundaryMagnetic);
    // Left at its default, so switching off boundaryMagnetic must not reach the neighbouring
    // switch.
    EXPECT_TRUE(back.boundaryMetal);
    EXPECT_TRUE(back.topoLinkList);
    EXPECT_EQ(back.yMax, 1e-9);
    EXPECT_EQ(back.rotation[0], 12.3457) << "camera values keep 6 digits";
    EXPECT_EQ(back.rotation[2], -90);
    EXPECT_EQ(back.scale, 2.5);
    EXPECT_TRUE(back.probe);
    EXPECT_EQ(back.probeX, 0) << "the probe point is not stored";
    EXPECT_EQ(back.propertyPage, 4);
    EXPECT_EQ(back.axesColor, QColor(10, 20, 30));
    EXPECT_EQ(back.axesFont.pixelSize(), 17);
}

// Each case puts raw values into an empty store, loads once and checks the result. Except in the
// first case a field key is present, since without it load() reads none of the other keys.
TEST(ViewSettings, DamagedValuesLoadClampedOrIgnored)
{
    const double inf = std::numeric_limits<double>::infinity();
    const ViewSettings defaults;
    struct Case
    {
        const char *name;
        std::vector<std::pair<const char *, QVariant>> values;
        // Some checks capture defaults and inf by reference; both live in the test body and
        // outlast the loop that calls them.
        std::function<void(const ViewSettings &)> check;
    } cases[] = {
        {"no field key: nothing is read",
         {{"UMX_GraphOutFld_Speed", 30}},
         [](const ViewSettings &s) { EXPECT_EQ(s.speed, 10); }},
        {"nine layer parts, other keys still read",
         {{"UMX_GraphOutFld_Field", "0 0 0 50 0 1 2 0 1"}, {"UMX_GraphOutFld_Speed", 30}},
         [&](const ViewSettings &s) {
             // A layer text needs ten parts. With nine it is dropped whole, so opacity stays at
             // the default 100 rather than 50, while the speed key is still read.
             EXPECT_EQ(s.field.opacity, 100);
             EXPECT_TRUE(s.field.surface);
             EXPECT_EQ(s.speed, 30);
         }},
        {"limits that are no number or infinite",
         {{"UMX_GraphOutFld_Field", "1 1 1 100 0 x 3 0 0 1"}, {"UMX_GraphOutFld_EpsParam", "1 1 1 100 0 1 inf 0 0 1"}},
         [](const ViewSettings &s) {
             // One bad limit discards the pair: the text turns automatic limits off and gives a
             // maximum of 3, yet automatic stays on and zMax keeps its default 0. An infinite
             // limit has the same effect on the eps layer.
             EXPECT_TRUE(s.field.autoLimits);
             EXPECT_EQ(s.field.zMin, -1);
             EXPECT_EQ(s.field.zMax, 0);
             EXPECT_TRUE(s.eps.autoLimits);
             EXPECT_EQ(s.eps.zMax, -1);
         }},
        {"limits kept unswapped, opacity and kind clamped",
         {{"UMX_GraphOutFld_Field", "1  1 1 150 0 5 2 0 9 1"}, {"UMX_GraphOutFld_EpsParam", "1 1 1 -5 1 0 1 0 -1 1"}},
         [](const ViewSettings &s) {
             // Two finite limits are taken even with the minimum above the maximum, and the double
             // space in the text doesn't shift the parts.
             EXPECT_FALSE(s.field.autoLimits);
             EXPECT_EQ(s.field.zMin, 5);
             EXPECT_EQ(s.field.zMax, 2);
             // 150 is cut to 100. The next case's 123456789012 doesn't fit an int and must end at
             // 0 instead.
             EXPECT_EQ(s.field.opacity, 100);
             EXPECT_EQ(s.field.scaleKind, 3);
             EXPECT_EQ(s.eps.opacity, 0);
             EXPECT_EQ(s.eps.scaleKind, 0);
         }},
        {"opacity beyond 32 bits",
         {{"UMX_GraphOutFld_Field", "1 1 1 123456789012 1 -1 0 0 0 1"}},
         [](const ViewSettings &s) { EXPECT_EQ(s.field.opacity, 0); }},
        {"level lists of 19 and of 20 names with a bad one",
         {{"UMX_GraphOutFld_Field", "1 1 1 100 1 -1 0 0 0 1"},
          {"UMX_GraphOutFld_ColorZField", QString("#010101 ").repeated(19)},
          {"UMX_GraphOutFld_ColorZEps", QString("#020202 ").repeated(19) + "nocolour"}},
         [&](const ViewSettings &s) {
             // A list of 19 names is refused whole, but in a list of 20 a bad name costs just its
             // own entry, which keeps the default.
             EXPECT_EQ(s.field.levelColors, defaults.field.levelColors);
             EXPECT_EQ(s.eps.levelColors[0], QColor(2, 2, 2));
             EXPECT_EQ(s.eps.levelColors[19], defaults.eps.levelColors[19]);
         }},
        {"topology with 11 parts, colours 3 and 8",
         {{"UMX_GraphOutFld_Field", "1 1 1 100 1 -1 0 0 0 1"},
          {"UMX_GraphOutFld_Topology", "0 0 0 50 1 1 0 0 0 0 0"},
          {"UMX_GraphOutFld_TopologyColor_EpsMetMagInp", "#000001 #000002 #000003"}},
         [&](const ViewSettings &s) {
             // Eleven topology parts are too few, so the text is ignored and opacity stays 100,
             // not 50. The colour list is more lenient: three names replace the first three
             // colours and the rest keep their defaults.
             EXPECT_TRUE(s.topoOutline);
             EXPECT_EQ(s.topoOpacity, 100);
             EXPECT_EQ(s.topologyColors[2], QColor(0, 0, 3));
             EXPECT_EQ(s.topologyColors[3], defaults.topologyColors[3]);
         }},
        {"topology switches in their text order, colours beyond six",
         {{"UMX_GraphOutFld_Field", "1 1 1 100 1 -1 0 0 0 1"},
          {"UMX_GraphOutFld_Topology", "1 1 1 300 0 0 0 1 1 1 1 1"},
          {"UMX_GraphOutFld_TopologyColor_EpsMetMagInp", QString("#00000a ").repeated(8)}},
         [&](const ViewSettings &s) {
             EXPECT_FALSE(s.boundaryMagnetic);
             EXPECT_TRUE(s.boundaryEps);
             EXPECT_EQ(s.topoOpacity, 100);
             // Eight names are given for six colours; the first six are used and the others
             // ignored.
             EXPECT_EQ(s.topologyColors[5], QColor(0, 0, 10));
         }},
        {"scalars clamped low",
         {{"UMX_GraphOutFld_Field", "1 1 1 100 1 -1 0 0 0 1"},
          {"UMX_GraphOutFld_HeightScale", 0.0},
          {"UMX_GraphOutFld_Gain", 0.5},
          {"UMX_GraphOutFld_Camera", "1 2 3 4 5 6 0"},
          {"UMX_GraphOutFld_Speed", 0},
          {"UMX_GraphOutFld_EpsType", -2}},
         [](const ViewSettings &s) {
             // Out-of-range numbers move to the nearest limit instead of falling back to the
             // default: a speed of 0 gives 1, not 10.
             EXPECT_EQ(s.heightScale, 0.05);
             EXPECT_EQ(s.gain, 1);
             EXPECT_EQ(s.scale, 0.05);
             // The camera text holds three angles, three shifts and the scale, so the sixth part
             // is the last shift.
             EXPECT_EQ(s.translation[2], 6);
             EXPECT_EQ(s.speed, 1);
             EXPECT_EQ(s.epsType, 0);
         }},
        {"scalars clamped high",
         {{"UMX_GraphOutFld_Field", "1 1 1 100 1 -1 0 0 0 1"},
          {"UMX_GraphOutFld_HeightScale", 20.0},
          {"UMX_GraphOutFld_Gain", 500.0},
          {"UMX_GraphOutFld_Camera", "1 2 3 4 5 6 100"},
          {"UMX_GraphOutFld_Speed", 100},
          {"UMX_GraphOutFld_EpsType", 7},
          {"UMX_GraphOutFld_HeightScale", "abc"}},
         [](const ViewSettings &s) {
             // The key is listed twice and the later "abc" is what load() finds. Text that is no
             // number ends at the lower limit 0.05, not at the default 1.
             EXPECT_EQ(s.heightScale, 0.05) << "not a number";
             EXPECT_EQ(s.gain, 100);
             EXPECT_EQ(s.scale, 50);
             EXPECT_EQ(s.speed, 60);
             EXPECT_EQ(s.epsType, 3);
         }},
        {"data window with an infinite and a missing number",
         {{"UMX_GraphOutFld_Field", "1 1 1 100 1 -1 0 0 0 1"},
          {"UMX_GraphOutFld_Place", "0 0 0 inf 0 abc 1 1 1 0"},
          {"UMX_GraphOutFld_FontAxies", "Inter,13,broken"}},
         [&](const ViewSettings &s) {
             // An infinite end turns the whole x range back on although the text says 0, and the
             // infinity itself is kept. The unreadable y end becomes 0 and leaves wholeY off.
             EXPECT_TRUE(s.wholeX);
             EXPECT_EQ(s.xMax, inf);
             EXPECT_FALSE(s.wholeY);
             EXPECT_EQ(s.yMax, 0);
             EXPECT_TRUE(s.drawAxes);
             EXPECT_FALSE(s.proportional);
             EXPECT_EQ(s.axesFont, defaults.axesFont);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, or keys of the case before would still be loaded.
        ClearStore();
        Put(c.values);
        c.check(ViewSettings::load());
    }
    ClearStore();
}

TEST(ViewSettings, LayerAndColourTextsStandAlone)
{
    LayerSettings layer;
    layer.zMin = -2.5;
    layer.levelColors = gradientLevelColors();
    EXPECT_EQ(layerParamsToString(layer), "1 1 1 100 1 -2.5 0 0 0 1");
    LayerSettings read;
    layerParamsFromString("0 1 0 20 0 3 4 1 3 0", read);
    // Printing the parsed layer must give the input text again, which holds just if reading and
    // writing agree on the order of the ten parts.
    EXPECT_EQ(layerParamsToString(read), "0 1 0 20 0 3 4 1 3 0");
    // The parser fills an existing list and leaves an entry alone when its name is bad, so it
    // needs a full list to start from.
    LevelColors colors = legacyLevelColors();
    levelColorsFromString(levelColorsToString(gradientLevelColors()), colors);
    EXPECT_EQ(colors, gradientLevelColors());
}
