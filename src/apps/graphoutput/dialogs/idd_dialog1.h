// The graph-parameters form (dialog 130) as the graph-output library builds
// it; a viewer's own version starts from its rows.
#pragma once

struct ViewerForm;
class QWidget;

const ViewerForm &GraphParametersForm();
void SetupLayout_IDD_DIALOG1(QWidget *dialog);
