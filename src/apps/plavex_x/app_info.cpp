/*
 * Supplies the X-mode program's name, file filter and window texts, built once on first use.
 */
#include "app_info.h"

const AppInfo &appInfo()
{
    static const AppInfo info = {
        "Plavex_X",
        "Plavex X-mode analyzer",
        "Plavex X analyzer Files (*.tpl)",
        "&About Plavo_X...",
        "Plavex X analyzer Version 1.0",
        "UMX Suite planar waveguide analyzer, X mode",
    };
    return info;
}
