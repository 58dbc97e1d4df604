// The start-up of a kernel program, shared by both builds.
#pragma once

int runKernelProgram(int argc, char **argv);
