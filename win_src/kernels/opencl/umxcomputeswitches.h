// The compute switches of a kernel's command line and the UMX_GPU variable:
// one recogniser, so every place that names the card names the same one.
#pragma once

#include <string>

// The process command line as one text: arguments separated by a blank,
// those holding a blank or a tab in double quotes. Built once.
const char *GetCommandLine();

// The arguments of /proc/self/cmdline (each ended by a NUL) as that text.
std::string JoinCommandLine(const std::string &arguments);

// Test hook: takes the text in place of the process command line.
void SetCommandLineForTest(const char *text);

struct sComputeSwitches
{
    bool bCpu = false;
    bool bGpu = false;
    // Card of the first GPU switch, counting from 0.
    long nCard = 0;
};

// Switches stand as separate arguments outside double quotes, start with
// '-' or '/' and are matched in any letter case: CPU, GPU, GPU:n, GPU=n.
sComputeSwitches ScanComputeSwitches(const char *text);

// UMX_GPU counts cards from 1; 0 when the text is not a plain decimal
// number of at least 1 (unset, zero, negative, garbage).
long ParseUmxGpu(const char *value);

// The card asked for by UMX_GPU, else by a GPU switch, counting from 0;
// false when neither asks for one. A CPU switch is not looked at here.
bool RequestedCard(const sComputeSwitches &switches, const char *umxGpu, long &card);
