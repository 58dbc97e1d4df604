// The card program of this build's mode: one source text with the node
// update and the port moves of the mode, and the metal and wall-band
// kernels both modes share.
#pragma once

#include <string>

std::string UmxGpuProgramSource();

// The program's five kernels in the order the context keeps them: node
// update, metal, wall band, port gather, port scatter.
const char *UmxGpuKernelName(int kernel);
