// umxsmat's graph-parameters form (dialog 130): ranges, frequency units with
// a user axis, S-parameter kinds, tick formats and markers.
#pragma once

struct ViewerForm;
class QWidget;

const ViewerForm &SMatrixParametersForm();
void SetupLayout_IDD_DIALOG1(QWidget *dialog);
