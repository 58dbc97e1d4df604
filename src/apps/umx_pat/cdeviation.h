// "Make deviation form source file": a copy of an emitter file with every
// emitter moved at random within the bounds entered, to study how sensitive
// the array's pattern is to its tolerances.
#pragma once

#include "cdialog.h"

class cDeviation : public CDialog
{
public:
    explicit cDeviation(CWnd *pParent = nullptr);
    ~cDeviation() override;

    void UmxBuildMessageMap(MfcMessageMap &map) override;
    void DoDataExchange(CDataExchange *pDX) override;
    // Stays open when the file cannot be made.
    void OnOK() override;
    void OnChangeSource();
    // A chosen destination is made at once.
    void OnChangeDestination();
    // The array's error, if any, is shown; true when the file was written.
    bool MakeDeviationFile();

    char *m_sSource = nullptr;
    char *m_sDestination = nullptr;
    double m_dX = 0;
    double m_dY = 0;
    double m_dFaza = 0;
    double m_dAmplitude = 0;
};

// The "Change" buttons of the deviation dialogs: the current texts are read
// from the dialog, a file dialog with that title is run and a chosen path
// replaces the member and is shown. True when a file was chosen.
bool ChooseDeviationFile(CDialog *dialog, char *&member, bool open, const char *initialName, const char *filter,
                         const char *title);
