// Built-in samples taken to the far ends the Check and the kernels meet:
// the airfoil's rotation sweep turned around a pivot no kernel holds.
#pragma once

#include "registry.h"
#include "tplproject.h"

namespace extremesamples {

// The airfoil sample at its defaults (a reference step and 37 angles),
// turned around a pivot at (pivotX, its own y) mm: at 1e40 mm the kernel's
// reader refuses the airfoil at every angle.
inline tpl::Project turnedAirfoil(double pivotX)
{
    for (const tpl::samples::Sample &sample : tpl::samples::all()) {
        if (sample.id != QLatin1String("rcs_airfoil"))
            continue;
        tpl::Project p = tpl::samples::build(sample, tpl::samples::defaults(sample)).project;
        p.autoPivot = false;
        p.pivot.setX(pivotX);
        return p;
    }
    return tpl::Project();
}

} // namespace extremesamples
