// umxsmat's command and control ids where they differ from the graph-output
// library's: its Home and End, and the controls of its graph-parameters and
// curve-list forms.
#pragma once

#include "mfctypes.h"

inline constexpr UINT ID_VIEW_TRANSLATE_HOME = 32808;
inline constexpr UINT ID_VIEW_TRANSLATE_END = 32813;

// Graph parameters: the user x axis and the fields that moved for it.
inline constexpr UINT IDC_GRPAR_XUSERUNIT = 1006;
inline constexpr UINT IDC_GRPAR_XUSERAXIESNAME = 1007;
inline constexpr UINT IDC_SMAT_GRPAR_YFORMAT = 1008;
inline constexpr UINT IDC_SMAT_GRPAR_XFORMAT = 1009;
inline constexpr UINT IDC_GRPAR_POINTSIZE__ = 1010;
// The x-unit radio buttons, GHz to the user axis.
inline constexpr UINT IDC_GRPAR_XINGHZ_FIRST = 1039;
inline constexpr UINT IDC_GRPAR_XINHZ2 = 1043;
inline constexpr int kUserAxisType = 4;
// What the user axis's name may hold.
inline constexpr int kUserAxisNameLimit = 99;
// What a tick format may hold in this viewer.
inline constexpr int kSMatrixFormatLimit = 300;

// Curve list: the four selector fields of row r (from 1).
inline constexpr UINT RowInput1Id(int r) { return 1067u + static_cast<UINT>(r); }
inline constexpr UINT RowMode1Id(int r) { return 1088u + static_cast<UINT>(r); }
inline constexpr UINT RowInput2Id(int r) { return 1109u + static_cast<UINT>(r); }
inline constexpr UINT RowMode2Id(int r) { return 1130u + static_cast<UINT>(r); }
