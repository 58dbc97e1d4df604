// The forms of umx_pat: the progress and deviation dialogs only it has, and
// its own versions of the graph-parameters and curve-list forms.
#pragma once

class QWidget;

void SetupLayout_IDD_READDATA_THREAD(QWidget *dialog);
void SetupLayout_IDD_DIALOGCALCDEVIAT(QWidget *dialog);
void SetupLayout_IDD_DIALOGMAKEDEVIAT(QWidget *dialog);

namespace umxpat {

// Radian/Degree, Pattern/Pattern dB and "Normirovka" over the library's form.
void SetupLayout_IDD_DIALOG1(QWidget *dialog);
// Twenty rows of file, curve name, visible and reduce, and the deviation tools.
void SetupLayout_IDD_DIALOG2(QWidget *dialog);

}  // namespace umxpat
