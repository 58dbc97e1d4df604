// Dialog and control ids of the graph-parameters, curve-list and export
// dialogs. The viewers' control tables name these ids; the forms place
// controls under those names.
#pragma once

#include "mfctypes.h"

inline constexpr UINT IDD_DIALOG1 = 130;
inline constexpr UINT IDD_DIALOG2 = 131;
inline constexpr UINT IDD_DIALOG3 = 132;

// The rows of the curve-list and export dialogs.
inline constexpr int kDialogRows = 20;
// What a text control of these dialogs may hold (the viewers' buffers).
inline constexpr int kDialogTextLimit = 9999;

// Graph parameters.
enum GraphParameterControlId : UINT
{
    IDC_GRPAR_XMIN = 1000,
    IDC_GRPAR_XMAX = 1001,
    IDC_GRPAR_YMIN = 1002,
    IDC_GRPAR_YMAX = 1003,
    IDC_GRPAR_AXSFLAG = 1004,
    IDC_GRPAR_AYSFLAG = 1005,
    IDC_GRPAR_XFORMAT = 1006,
    IDC_GRPAR_YFORMAT = 1007,
    IDC_GRPAR_POINTSIZE = 1008,
    IDC_GRPAR_DATFILENAME = 1015,
    IDC_GRPAR_POINTFLAG = 1029,
    IDC_GRPAR_POINTFLAG2 = 1030,
    IDC_STATICLEVEL1 = 1031,  // umx_pat's "Normirovka"
    IDC_GRPAR_XINGHZ = 1039,
    IDC_GRPAR_YSKSV1 = 1048,
    IDOK_FONT = 3,
    IDOK_POINT = 4,
    IDOK_GRID = 5,
    IDOK_AXIES = 6,
    IDOK_BACKGROUND = 7,
    ID_FORMATDEFAULTBUTTON = 8,
    IDOK_GRAPHICS = 9,
};

// Curve list and export: the controls of row r (from 1).
inline constexpr UINT IDC_GREDIT_DOCFILENAME = 1034;
inline constexpr UINT IDC_ADD_CHARACTERISTICS = 1035;
inline constexpr UINT IDC_EXPORT_CHARACTERISTICS = 1036;
inline constexpr UINT RowFileNameId(int r) { return r == 1 ? 1032u : 1047u + static_cast<UINT>(r); }
inline constexpr UINT RowFlagId(int r) { return r == 1 ? 1033u : 1172u + static_cast<UINT>(r); }
inline constexpr UINT RowInputId(int r) { return 1067u + static_cast<UINT>(r); }
inline constexpr UINT RowFallingId(int r) { return 1086u + 2u * static_cast<UINT>(r); }
inline constexpr UINT RowScatteringId(int r) { return 1087u + 2u * static_cast<UINT>(r); }
inline constexpr UINT RowGraphNameId(int r) { return (r <= 10 ? 1152u : 1153u) + static_cast<UINT>(r); }

// Export only.
inline constexpr UINT IDC_GREDIT_MOD2_5 = 1135;   // S-matrix file name
inline constexpr UINT IDC_GREDIT_MOD2_6 = 1136;   // "Change"
inline constexpr UINT IDC_GREDIT_MOD2_7 = 1137;   // "Delete"
inline constexpr UINT IDC_GREDIT_INP1_8 = 1075;   // "Fill X value"
inline constexpr UINT IDC_GREDIT_INP1_9 = 1076;   // status line
inline constexpr UINT IDC_GREDIT_TMIN = 1213;
inline constexpr UINT IDC_GREDIT_TMAX = 1214;
inline constexpr UINT IDC_GREDIT_TUNIT = 1215;
inline constexpr UINT IDC_GREDIT_XMIN = 1216;
inline constexpr UINT IDC_GREDIT_DX = 1217;
inline constexpr UINT kExportXValueIds[kDialogRows] = {1034, 1037, 1038, 1039, 1040, 1041, 1042, 1043, 1044, 1045,
                                                        1046, 1047, 1048, 1068, 1069, 1070, 1071, 1072, 1073, 1074};
