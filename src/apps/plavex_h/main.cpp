/*
 * Passes the command line to the kernel program and returns its exit code.
 */
#include "kernelmain.h"

int main(int argc, char **argv) { return runKernelProgram(argc, argv); }
