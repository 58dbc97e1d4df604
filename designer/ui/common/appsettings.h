#pragma once

class QSettings;

#include <memory>

// The designer's view and behaviour settings. A caller that changes one copies
// the record, changes the copy and saves it.
struct AppSettings
{
    bool epsColorBar = true;
    bool epsTooltip = true;
    bool epsGradient = true;
    int palette = 0; // 0 Viridis, 1 Heat, 2 Gray
    bool grid = true;
    bool snap = true;
    bool dimensions = true;
    bool confirmOverwrite = true;

    // Becomes the process-wide record, then writes all eight keys.
    void save() const;
};

AppSettings loadAppSettings();
// The process-wide record, loaded from the store on the first call.
AppSettings &appSettings();
// A fresh store of the designer's own scope; never kept open.
std::unique_ptr<QSettings> openDesignerSettings();
