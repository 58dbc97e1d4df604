/*
 * Keeps the view and behaviour settings in QSettings and one copy of them in memory. The first
 * appSettings() call fills that copy through loadAppSettings(), and later calls return it without
 * touching the store. save() replaces the copy first and then writes the store.
 */
#include "appsettings.h"

#include <QSettings>

namespace {

AppSettings g_settings;
bool g_loaded = false;

} // namespace

std::unique_ptr<QSettings> openDesignerSettings()
{
    return std::make_unique<QSettings>(QStringLiteral("UMX"), QStringLiteral("UmxDraft"));
}

AppSettings loadAppSettings()
{
    AppSettings s;
    const auto store = openDesignerSettings();
    store->beginGroup(QStringLiteral("view"));
    s.epsColorBar = store->value(QStringLiteral("epsColorBar"), true).toBool();
    s.epsTooltip = store->value(QStringLiteral("epsTooltip"), true).toBool();
    s.epsGradient = store->value(QStringLiteral("epsGradient"), true).toBool();
    // A stored index outside 0..2 is pulled to the nearer end, so 7 loads as 2 and -1 as 0; text
    // that is no number loads as 0.
    s.palette = qBound(0, store->value(QStringLiteral("palette"), 0).toInt(), 2);
    s.grid = store->value(QStringLiteral("grid"), true).toBool();
    s.snap = store->value(QStringLiteral("snap"), true).toBool();
    s.dimensions = store->value(QStringLiteral("dimensions"), true).toBool();
    store->endGroup();
    // Needs the view group closed first, or the key would be looked up under view/behaviour.
    store->beginGroup(QStringLiteral("behaviour"));
    s.confirmOverwrite = store->value(QStringLiteral("confirmOverwrite"), true).toBool();
    store->endGroup();
    return s;
}

AppSettings &appSettings()
{
    if (!g_loaded) {
        g_settings = loadAppSettings();
        g_loaded = true;
    }
    return g_settings;
}

void AppSettings::save() const
{
    g_settings = *this;
    // Without this, a save() before the first appSettings() call would have its record replaced by
    // a load from the store.
    g_loaded = true;
    const auto store = openDesignerSettings();
    store->beginGroup(QStringLiteral("view"));
    store->setValue(QStringLiteral("epsColorBar"), epsColorBar);
    store->setValue(QStringLiteral("epsTooltip"), epsTooltip);
    store->setValue(QStringLiteral("epsGradient"), epsGradient);
    store->setValue(QStringLiteral("palette"), palette);
    store->setValue(QStringLiteral("grid"), grid);
    store->setValue(QStringLiteral("snap"), snap);
    store->setValue(QStringLiteral("dimensions"), dimensions);
    store->endGroup();
    store->beginGroup(QStringLiteral("behaviour"));
    store->setValue(QStringLiteral("confirmOverwrite"), confirmOverwrite);
    store->endGroup();
}
