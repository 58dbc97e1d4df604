#include "viewerdialogs.h"

#include "dialogregistry.h"
#include "graphstylecontrols.h"
#include "idd_aboutbox.h"

#include <string>

namespace {

// A run of consecutive ids whose names end in consecutive numbers; a run of
// one without a first number is a plain name.
struct ControlRun
{
    const char *name;
    int firstNumber;
    unsigned firstId;
    unsigned count;
};

constexpr int kPlain = -1;

const ControlRun kControlRuns[] = {
    {"IDOK", 2, 3, 5},
    {"ID_FORMATDEFAULTBUTTON", kPlain, 8, 1},
    {"IDOK7", kPlain, 9, 1},
    {"IDD_ABOUTBOX", kPlain, 100, 1},
    {"IDC_UMX_DOCLINK", kPlain, 3000, 1},
    {"IDD_DIALOGBARCOLORH", kPlain, 107, 1},
    {"IDR_MAINFRAME", kPlain, 128, 1},
    {"IDR_UMXGROTYPE", kPlain, 129, 1},
    {"IDD_DIALOG", 1, 130, 3},
    {"IDD_DIALOGGRPARALL", kPlain, 137, 1},
    {"IDC_GRPAR_XMIN", kPlain, 1000, 1},
    {"IDC_GRPAR_XMAX", kPlain, 1001, 1},
    {"IDC_GRPAR_YMIN", kPlain, 1002, 1},
    {"IDC_GRPAR_YMAX", kPlain, 1003, 1},
    {"IDC_GRPAR_AXSFLAG", kPlain, 1004, 1},
    {"IDC_GRPAR_AYSFLAG", kPlain, 1005, 1},
    {"IDC_GRPAR_XFORMAT", kPlain, 1006, 1},
    {"IDC_GRPAR_YFORMAT", kPlain, 1007, 1},
    {"IDC_GRPAR_POINTSIZE", kPlain, 1008, 1},
    {"IDC_GRPAR_DATFILENAME", kPlain, 1015, 1},
    {"IDC_GRPAR_POINTFLAG", kPlain, 1029, 1},
    {"IDC_GRPAR_POINTFLAG2", kPlain, 1030, 1},
    {"IDC_STATICLEVEL1", kPlain, 1031, 1},
    {"IDC_GREDIT_SFILENAME1", kPlain, 1032, 1},
    {"IDC_GREDIT_OUTFLAG1", kPlain, 1033, 1},
    {"IDC_GREDIT_DOCFILENAME", kPlain, 1034, 1},
    {"IDC_ADD_CHARACTERISTICS", kPlain, 1035, 1},
    {"IDC_EXPORT_CHARACTERISTICS", kPlain, 1036, 1},
    {"IDC_GREDIT_XVALUE", 2, 1037, 2},
    {"IDC_GRPAR_XINGHZ", kPlain, 1039, 1},
    {"IDC_GRPAR_XINMHZ", kPlain, 1040, 1},
    {"IDC_GRPAR_XINKHZ", kPlain, 1041, 1},
    {"IDC_GRPAR_XINHZ", kPlain, 1042, 1},
    {"IDC_GRPAR_XINHZ", 2, 1043, 2},
    {"IDC_GREDIT_XVALUE", 10, 1045, 3},
    {"IDC_GRPAR_YSKSV1", kPlain, 1048, 1},
    {"IDC_GREDIT_SFILENAME", 2, 1049, 19},
    {"IDC_GREDIT_INP1_", 1, 1068, 20},
    {"IDC_INP1", kPlain, 1088, 1},
    {"IDC_GREDIT_MOD1_", 1, 1089, 20},
    {"IDC_OUT11", kPlain, 1109, 1},
    {"IDC_GREDIT_INP2_", 1, 1110, 20},
    {"IDC_RADIO2", kPlain, 1130, 1},
    {"IDC_GREDIT_MOD2_", 1, 1131, 20},
    {"IDC_GREDIT_GRAPHNAME", 1, 1153, 10},
    {"IDC_GREDIT_GRAPHNAME", 11, 1164, 10},
    {"IDC_GREDIT_OUTFLAG", 2, 1174, 19},
    {"IDC_GREDIT_TMIN", kPlain, 1213, 1},
    {"IDC_GREDIT_TMAX", kPlain, 1214, 1},
    {"IDC_GREDIT_TUNIT", kPlain, 1215, 1},
    {"IDC_GREDIT_XMIN", kPlain, 1216, 1},
    {"IDC_GREDIT_DX", kPlain, 1217, 1},
    {"ID_EDIT_EDIT", kPlain, 32771, 1},
    {"ID_EDIT_GRAPHICSPARAMETERS", kPlain, 32772, 1},
    {"ID_VIEW_GRAPHICS", kPlain, 32773, 1},
    {"ID_EDIT_DOCUMENT", kPlain, 32774, 1},
    {"ID_EDIT_ADDCHARACTERISTICS", kPlain, 32775, 1},
    {"ID_VIEW_RESIZECTRLR", kPlain, 32778, 1},
    {"ID_VIEW_RESIZEWINDOW", kPlain, 32779, 1},
    {"ID_CONFIG_EDITOR", kPlain, 32780, 1},
    {"ID_CONFIG_FONT", kPlain, 32781, 1},
    {"ID_CONFIG_COLORPOINT", kPlain, 32784, 1},
    {"ID_CONFIG_COLOR_AXIS", kPlain, 32785, 1},
    {"ID_CONFIG_COLOR_GRID", kPlain, 32786, 1},
    {"ID_CONFIG_COLOR_BACKGROUND", kPlain, 32787, 1},
    {"ID_EDIT_TOSMATRIX", kPlain, 32796, 1},
    {"ID_VIEW_CHANGEXMAXXMIN_DECRIMENT", kPlain, 32798, 1},
    {"ID_VIEW_CHANGEXMAXXMIN_INCREMENT", kPlain, 32799, 1},
    {"ID_VIEW_CHANGEYMAXYMIN_DECREMENT", kPlain, 32800, 1},
    {"ID_VIEW_CHANGEYMAXYMIN_INCREMENT", kPlain, 32801, 1},
    {"ID_VIEW_AUTOXSIZE", kPlain, 32806, 1},
    {"ID_CONFIG_COLOR_GRAPHICS", kPlain, 32807, 1},
    {"ID_VIEW_AUTOYSIZE", kPlain, 32809, 1},
    {"ID_VIEW_ZOOM_ZOOM", kPlain, 32810, 1},
    {"ID_VIEW_ZOOM_ZOOMX", kPlain, 32811, 1},
    {"ID_VIEW_ZOOM_ZOOMY", kPlain, 32812, 1},
    {"ID_VIEW_ZOOM_ZOOMP", kPlain, 32822, 1},
    {"ID_VIEW_ZOOM_ZOOMXP", kPlain, 32823, 1},
    {"ID_VIEW_ZOOM_ZOOMYP", kPlain, 32824, 1},
    {"ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_HOME", kPlain, 32825, 1},
    {"ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_END", kPlain, 32826, 1},
    {"IDOK", kPlain, 1, 1},
    {"IDCANCEL", kPlain, 2, 1},
};

} // namespace

std::size_t ViewerControlNameCount()
{
    std::size_t rows = 0;
    for (const ControlRun &run : kControlRuns)
        rows += run.count;
    return rows;
}

void RegisterViewerDialogs()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // The graph-parameters, curve-list and export forms (130 to 132) come
    // first, where those dialogs are built.
    RegisterDialogLayout(100, SetupLayout_IDD_ABOUTBOX);
    RegisterGraphStyleDialogs();
    for (const ControlRun &run : kControlRuns) {
        for (unsigned i = 0; i < run.count; ++i) {
            const std::string name =
                run.firstNumber == kPlain ? run.name : run.name + std::to_string(run.firstNumber + static_cast<int>(i));
            RegisterControlName(run.firstId + i, name.c_str());
        }
    }
}
