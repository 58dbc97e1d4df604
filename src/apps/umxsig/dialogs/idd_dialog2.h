// The curve-list form (dialog 131).
#pragma once

class QWidget;

void SetupLayout_IDD_DIALOG2(QWidget *dialog);
