// The controls of the two curve-style forms, shared by the forms that place
// them and the dialogs that draw into them and react to them.
#pragma once

#include "graphrecord.h"

// One row of the graph-styles form: a sample of template k and its
// "Change" button.
struct GraphStyleRow
{
    unsigned sampleId;
    const char *sampleName;
    int sampleY;
    unsigned changeId;
    const char *changeName;
    int changeY;
};

inline constexpr GraphStyleRow kGraphStyleRows[kGraphStyleCount] = {
    {1031, "IDC_STATICLEVEL1", 18, 1101, "IDC_GREDIT_MOD1_13", 16},
    {1032, "IDC_GREDIT_SFILENAME1", 39, 1102, "IDC_GREDIT_MOD1_14", 37},
    {1033, "IDC_GREDIT_OUTFLAG1", 60, 1103, "IDC_GREDIT_MOD1_15", 59},
    {1034, "IDC_GREDIT_DOCFILENAME", 81, 1105, "IDC_GREDIT_MOD1_17", 80},
    {1035, "IDC_ADD_CHARACTERISTICS", 104, 1106, "IDC_GREDIT_MOD1_18", 102},
    {1036, "IDC_EXPORT_CHARACTERISTICS", 125, 1107, "IDC_GREDIT_MOD1_19", 124},
    {1037, "IDC_GREDIT_XVALUE2", 146, 1108, "IDC_GREDIT_MOD1_20", 145},
    {1038, "IDC_GREDIT_XVALUE3", 167, 1109, "IDC_OUT11", 166},
    {1039, "IDC_GRPAR_XINGHZ", 189, 1110, "IDC_GREDIT_INP2_1", 187},
    {1040, "IDC_GRPAR_XINMHZ", 208, 1111, "IDC_GREDIT_INP2_2", 206},
    {1041, "IDC_GRPAR_XINKHZ", 228, 1112, "IDC_GREDIT_INP2_3", 226},
    {1042, "IDC_GRPAR_XINHZ", 249, 1113, "IDC_GREDIT_INP2_4", 247},
    {1044, "IDC_GRPAR_XINHZ3", 270, 1114, "IDC_GREDIT_INP2_5", 268},
    {1046, "IDC_GREDIT_XVALUE11", 291, 1115, "IDC_GREDIT_INP2_6", 289},
    {1048, "IDC_GRPAR_YSKSV1", 314, 1116, "IDC_GREDIT_INP2_7", 312},
    {1050, "IDC_GREDIT_SFILENAME3", 335, 1117, "IDC_GREDIT_INP2_8", 333},
};

inline constexpr unsigned IDD_DIALOGBARCOLORH = 107;
inline constexpr unsigned IDD_DIALOGGRPARALL = 137;
// "Default" of the graph-styles form.
inline constexpr unsigned IDOK2 = 3;

// The curve-style form: "Color", the line-type and the width buttons, and
// the samples beside them.
inline constexpr unsigned IDC_GREDIT_SFILENAME2 = 1049;  // "Color"
inline constexpr int kStyleWidthCount = 5;

struct StyleRadio
{
    unsigned id;
    const char *name;
    const char *text;
    int x, y, w;
};

// Line types in the order of their indices, which are the pen styles.
inline constexpr StyleRadio kLineTypeRadios[5] = {
    {1129, "IDC_GREDIT_INP2_20", "Solid", 72, 24, 80},
    {1130, "IDC_RADIO2", "Dash", 72, 44, 78},
    {1131, "IDC_GREDIT_MOD2_1", "Dot", 72, 65, 77},
    {1132, "IDC_GREDIT_MOD2_2", "DashDot", 72, 88, 80},
    {1056, "IDC_GREDIT_SFILENAME9", "DashDotDot", 72, 111, 81},
};
// Widths 1 to 5.
inline constexpr StyleRadio kWidthRadios[kStyleWidthCount] = {
    {1057, "IDC_GREDIT_SFILENAME10", "", 239, 24, 50},
    {1058, "IDC_GREDIT_SFILENAME11", "", 239, 44, 50},
    {1059, "IDC_GREDIT_SFILENAME12", "", 239, 65, 50},
    {1060, "IDC_GREDIT_SFILENAME13", "", 239, 88, 50},
    {1061, "IDC_GREDIT_SFILENAME14", "", 239, 111, 50},
};

struct StyleSample
{
    unsigned id;
    const char *name;
    int penStyle;
    int width;  // 0: the dialog's width
    int x;
    int y;
};

inline constexpr StyleSample kStyleSamples[] = {
    {1032, "IDC_GREDIT_SFILENAME1", 0, 0, 8, 26},
    {1033, "IDC_GREDIT_OUTFLAG1", 1, 1, 8, 47},
    {1034, "IDC_GREDIT_DOCFILENAME", 2, 1, 8, 68},
    {1035, "IDC_ADD_CHARACTERISTICS", 3, 1, 8, 89},
    {1036, "IDC_EXPORT_CHARACTERISTICS", 4, 1, 8, 112},
    {1037, "IDC_GREDIT_XVALUE2", 0, 1, 174, 26},
    {1038, "IDC_GREDIT_XVALUE3", 0, 2, 174, 47},
    {1039, "IDC_GRPAR_XINGHZ", 0, 3, 174, 68},
    {1040, "IDC_GRPAR_XINMHZ", 0, 4, 174, 89},
    {1041, "IDC_GRPAR_XINKHZ", 0, 5, 174, 112},
};

// The curve-style dialog's id and its line-type buttons in index order: the
// library's unless a viewer set its own at start-up.
struct CurveStyleDialogIds
{
    unsigned dialogId;
    unsigned lineTypeIds[5];
};
const CurveStyleDialogIds &CurveStyleIds();
void SetCurveStyleIds(const CurveStyleDialogIds &ids);

class CDialog;

// The two forms and the names of their controls, for a viewer that has no
// control table of its own; a viewer that has one registers the same names.
void RegisterGraphStyleDialogs();

// A line from (0, 0) to (30, 0) along the top of the sample control, width 1
// for every style but solid.
void DrawStyleSample(CDialog *dialog, unsigned sampleId, int penStyle, int width, long long color);
