/*
 * Supplies the H-mode program's name, file filter and window texts, built once on first use.
 */
#include "app_info.h"

const AppInfo &appInfo()
{
    static const AppInfo info = {
        "Plavex_H",
        "Plavex H analyzer",
        "Plavex H analyzer Files (*.tpl)",
        "&About Plavo_H...",
        "Plavex H analyzer Version 4.1",
        "UMX Suite planar waveguide analyzer, H mode",
    };
    return info;
}
