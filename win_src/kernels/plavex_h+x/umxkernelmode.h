// Build-time kernel mode: the one place where X and H differ by definition.
#pragma once

#include "umxstepgrid.h"

#ifndef UMX_KERNEL_MODE_H
#error "UMX_KERNEL_MODE_H must be defined by the kernel library target (0 = X mode, 1 = H mode)"
#endif

namespace umxmode {

inline constexpr bool kHMode = UMX_KERNEL_MODE_H != 0;
// Field values held per grid node.
inline constexpr int kValuesPerNode = kHMode ? 2 : 6;
// Time steps one call of the time step makes (a phase is a time step); the
// loop tests its end only between calls.
inline constexpr int kStepsPerCall = kHMode ? umxsetup::kStepsPerCallH : umxsetup::kStepsPerCallX;
// Working values of one element of a block's node set.
inline constexpr int kDielNodeWorkValues = kHMode ? 4 : 8;
// Shown by the calculation-time report.
inline constexpr const char *kKernelIdentity = kHMode ? "Plavex_H (plavex_h)" : "Plavex_X (plavex_x)";

}  // namespace umxmode
