// The forms of the graph-styles dialog (16 samples with "Change" buttons)
// and of the curve-style dialog (line type, width, colour).
#pragma once

class QWidget;

void SetupLayout_IDD_DIALOGBARCOLORH(QWidget *dialog);
void SetupLayout_IDD_DIALOGGRPARALL(QWidget *dialog);
