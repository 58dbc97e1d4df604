// The dialog layouts and control names of umxsmat, registered once.
#pragma once

#include "viewercontrolids.h"

// The curve-style form under id 132 and umxsmat's names on the style forms.
void SetupLayout_SMatrixCurveStyle(QWidget *dialog);
void SetupLayout_SMatrixStyleList(QWidget *dialog);

// umxsmat's 214 rows: the shared table with its own names and rows.
ViewerControlTable SMatrixControlTable();
void RegisterViewerDialogs();
