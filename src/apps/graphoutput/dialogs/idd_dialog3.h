// The form of the export into an S-matrix file (dialog 132).
#pragma once

class QWidget;

void SetupLayout_IDD_DIALOG3(QWidget *dialog);
