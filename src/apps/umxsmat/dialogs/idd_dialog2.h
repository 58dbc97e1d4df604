// umxsmat's curve-list form (dialog 131): 20 rows of file name or formula,
// the four S-parameter selector numbers, graph name and visible flag.
#pragma once

#include "viewerform.h"

#include <vector>

class QWidget;

// The controls in creation order and the tab order.
const std::vector<FormControl> &SMatrixCurveListRows();
const std::vector<const char *> &SMatrixCurveListTabOrder();
void SetupLayout_IDD_DIALOG2(QWidget *dialog);
