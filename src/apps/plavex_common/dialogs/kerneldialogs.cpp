/*
 * Ties the kernel's dialog numbers to the functions that build them and supplies the table that
 * links control names to numeric ids. Registration hands both to the dialog registry, which then
 * has what it needs to go from a number to a layout. The layouts name their controls with the same
 * strings as the table, so a renamed or added control has to be changed in both places.
 */
#include "kerneldialogs.h"

#include "dialogregistry.h"

#include <QtGlobal>

#include <iterator>

namespace {

// A row holds a name, a first suffix, a first id and a count; UmxPlainName marks a name without a
// running suffix. {"IDC_UMXBLOCKDX", 7, 1022, 4} stands for IDC_UMXBLOCKDX7 to IDC_UMXBLOCKDX10
// with ids 1022 to 1025, and 1026 is free for the next row. The sound run covers suffixes 97 to
// 240 and ids 1121 to 1264, which matches the names MelodyButtonName builds. IDC_UMXBLOCKDY needs
// two runs, 2 to 6 and 7 to 10, though their ids 1027 to 1035 are contiguous.
const UmxControlNameRun kControlRuns[] = {
    {"IDCANCEL", UmxPlainName, 2, 1},
    {"ID_UMXBLOCKBUTTONNEXT2", UmxPlainName, 4, 1},
    {"IDC_UMXSTATISTICSVIEWBLOCKLIST2", UmxPlainName, 5, 1},
    {"IDC_UMXSTATISTICSPREVSTEP", UmxPlainName, 6, 1},
    {"IDC_UMXSTATISTICSNEXTSTEP", UmxPlainName, 7, 1},
    {"IDD_ABOUTBOX", UmxPlainName, 100, 1},
    {"IDC_UMX_DOCLINK", UmxPlainName, 3000, 1},
    {"ID_MY_STATUS_BAR", UmxPlainName, 101, 1},
    {"IDD_UMX_QZH_TOPBLOCK", UmxPlainName, 102, 1},
    {"IDD_UMX_CONFIG_OUTFFORMAT", UmxPlainName, 103, 1},
    {"IDD_UMX_SOUND_MELODY1", UmxPlainName, 104, 1},
    {"IDR_MAINFRAME", UmxPlainName, 128, 1},
    {"IDR_PLAVOTYPE", UmxPlainName, 129, 1},
    {"IDR_MAINFRAME1", UmxPlainName, 130, 1},
    {"IDC_UMXSTATISTICSERRORMESSAGE", UmxPlainName, 1000, 1},
    {"IDC_UMXSTATISTICSNSTEP", UmxPlainName, 1001, 1},
    {"IDC_UMXSTATISTICST0", UmxPlainName, 1002, 1},
    {"IDC_UMXSTATISTICSLONGUNIT", UmxPlainName, 1003, 1},
    {"IDC_UMXSTATISTICSFREQUNIT", UmxPlainName, 1004, 1},
    {"IDC_UMXSTATISTICSTIMEUNIT", UmxPlainName, 1005, 1},
    {"IDC_UMXSTATISTICSFREQ", UmxPlainName, 1006, 1},
    {"IDC_UMXSTATISTICSDELTA", UmxPlainName, 1007, 1},
    {"IDC_UMXSTATISTICSTMIN", UmxPlainName, 1008, 1},
    {"IDC_UMXSTATISTICSTMAX", UmxPlainName, 1009, 1},
    {"IDC_UMXSTATISTICSXMIN", UmxPlainName, 1010, 1},
    {"IDC_UMXSTATISTICSXMAX", UmxPlainName, 1011, 1},
    {"IDC_UMXSTATISTICSYMIN", UmxPlainName, 1012, 1},
    {"IDC_UMXSTATISTICSYMAX", UmxPlainName, 1013, 1},
    {"IDC_UMXSTATISTICSANGLEUNIT", UmxPlainName, 1014, 1},
    {"IDC_UMXSTATISTICSWAVELENGHT", UmxPlainName, 1015, 1},
    {"IDC_UMXSTATISTICSNBLOCK", UmxPlainName, 1016, 1},
    {"IDC_UMXSTATISTICSFILEOUT", UmxPlainName, 1017, 1},
    {"IDC_UMXSTATISTICSFIELDOUT", UmxPlainName, 1018, 1},
    {"IDC_UMXSTATISTICSTOPOLOGYOUT", UmxPlainName, 1019, 1},
    {"IDC_UMXSTATISTICSWAVELENGHTDELT", UmxPlainName, 1020, 1},
    {"IDC_UMXSTATISTICST2", UmxPlainName, 1021, 1},
    {"IDC_UMXBLOCKDX", 7, 1022, 4},
    {"IDC_UMXBLOCKXMINBTEXT", UmxPlainName, 1026, 1},
    {"IDC_UMXBLOCKDY", 2, 1027, 5},
    {"IDD_UMX_CALCTIME", UmxPlainName, 170, 1},
    {"IDC_UMXSTATISTICSCALCTIME", UmxPlainName, 1900, 1},
    {"IDC_UMXCALCTIMETEXT", UmxPlainName, 1901, 1},
    {"IDC_UMXCALCTIMEEXPORT", UmxPlainName, 1902, 1},
    {"IDC_UMXCALCTIMEREFRESH", UmxPlainName, 1903, 1},
    {"IDC_UMXBLOCKDY", 7, 1032, 4},
    {"IDC_UMXBLOCKNPOINTXY", UmxPlainName, 1036, 1},
    {"IDC_UMXBLOCKNTYPE", UmxPlainName, 1037, 1},
    {"IDC_UMXBLOCKXMAXBTEXT", UmxPlainName, 1038, 1},
    {"IDC_UMXBLOCKYMINBTEXT", UmxPlainName, 1039, 1},
    {"IDC_UMXBLOCKYMAXBTEXT", UmxPlainName, 1040, 1},
    {"IDC_UMXBLOCKMEMORY1", UmxPlainName, 1041, 1},
    {"IDC_UmxSoundEffects_Sound", 97, 1121, 144},
    {"ID_EDIT_EDIT", UmxPlainName, 32771, 1},
    {"ID_RUN_RUN", UmxPlainName, 32773, 1},
    {"ID_RUN_STOP", UmxPlainName, 32774, 1},
    {"ID_CONFIG_EDITOR", UmxPlainName, 32775, 1},
    {"ID_RUN_SKIPSTEP", UmxPlainName, 32776, 1},
    {"ID_RUN_BACKSTEP", UmxPlainName, 32777, 1},
    {"ID_RUN_RESTARTALL", UmxPlainName, 32778, 1},
    {"ID_RUN_STARTSTEP", UmxPlainName, 32779, 1},
    {"ID_RUN_RESTARTSTEP", UmxPlainName, 32780, 1},
    {"ID_VIEW_STATISTICS", UmxPlainName, 32781, 1},
    {"ID_VIEW_TOPOLOGY", UmxPlainName, 32783, 1},
    {"ID_VIEW_FIELD", UmxPlainName, 32784, 1},
    {"ID_VIEW_OUTPUT", UmxPlainName, 32785, 1},
    {"ID_CONFIG_COLOR_BACKGROUND", UmxPlainName, 32793, 1},
    {"ID_CONFIG_FORMAT_OUTPUTDATAFILE", UmxPlainName, 32794, 1},
    {"ID_CONFIG_VIEWER", UmxPlainName, 32795, 1},
    {"ID_CONFIG_VIEWER_OUTPUTSIGNAL", UmxPlainName, 32796, 1},
    {"ID_VIEW_FIELD_1", UmxPlainName, 32802, 1},
    {"ID_CONFIG_VIEWER_FIELD", UmxPlainName, 32803, 1},
    {"ID_CONFIG_SINCHRONIZATION", UmxPlainName, 32804, 1},
    {"ID_CONFIG_SOUND", UmxPlainName, 32808, 1},
    {"ID_CONFIG_SOUND_MELODY", UmxPlainName, 32810, 1},
    {"ID_CONFIG_SMATRIX", UmxPlainName, 32813, 1},
    {"ID_CONFIG_VIEWER_SMATRIX", UmxPlainName, 32814, 1},
    {"ID_CONFIG_AUTORUN", UmxPlainName, 32815, 1},
    {"ID_CONFIG_SETUP", UmxPlainName, 32817, 1},
    {"ID_VIEW_DIRECTIONALPATTERN", UmxPlainName, 32818, 1},
    {"ID_CONFIG_VIEWER_DIRECTIONALPATTERN", UmxPlainName, 32820, 1},
    {"ID_CONFIG_DIRECTIONALPATTERN", UmxPlainName, 32821, 1},
    {"IDOK", UmxPlainName, 1, 1},
    {"IDABORT", UmxPlainName, 3, 1},
    {"IDHELP", UmxPlainName, 9, 1},
};

} // namespace

std::size_t KernelControlNameCount()
{
    // std::size gives the number of runs, in which the 144 sound names are a single element, so
    // the counting is left to CountControlNameRuns.
    return CountControlNameRuns(kControlRuns, std::size(kControlRuns));
}

// Outside any namespace, as the resource initialisers are.
static void initKernelIcons()
{
    // Qt resources linked in from a static library can be dropped by the linker unless this macro
    // refers to them.
    Q_INIT_RESOURCE(umxicons_app);
}

void RegisterKernelDialogs()
{
    initKernelIcons();
    // The flag is raised before the registrations and is not lowered again, so a second main
    // window in the same process adds no duplicates. It is a plain bool without a lock.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // Each number is the dialog's resource id and has to agree with the id its callers ask for;
    // 100 and 170, for instance, are also the ids of IDD_ABOUTBOX and IDD_UMX_CALCTIME in the
    // table above.
    RegisterDialogLayout(100, &SetupLayout_IDD_ABOUTBOX);
    RegisterDialogLayout(170, &SetupLayout_IDD_UMX_CALCTIME);
    RegisterDialogLayout(101, &SetupLayout_IDD_UMX_STATISTICS);
    RegisterDialogLayout(102, &SetupLayout_IDD_UMX_QZH_TOPBLOCK);
    RegisterDialogLayout(103, &SetupLayout_IDD_UMX_CONFIG_OUTFFORMAT);
    RegisterDialogLayout(104, &SetupLayout_IDD_UMX_SOUND_MELODY1);
    RegisterControlNameRuns(kControlRuns, std::size(kControlRuns));
}
