// The graph-parameters form (dialog 130).
#pragma once

class QWidget;

void SetupLayout_IDD_DIALOG1(QWidget *dialog);
