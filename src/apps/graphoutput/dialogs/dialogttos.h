// The export of ticked port-signal files into one S-matrix file: each
// ticked row, in order, converted over the time window at its x value (or at
// all frequencies of a wideband file) and merged into the .s file.
#pragma once

#include "cdialog.h"
#include "graphdialogids.h"

#include <string>

// The S-matrix file name and the folder that relative signal names lie in,
// from a graph document's path.
struct TtoSNames
{
    std::string sFileName;
    std::string folder;
};
TtoSNames MakeTtoSNames(const char *documentPath);

class CDialogTtoS : public CDialog
{
public:
    explicit CDialogTtoS(CWnd *pParentWnd = nullptr);
    ~CDialogTtoS() override;

    void UmxBuildMessageMap(MfcMessageMap &map) override;
    // Names the S-matrix file after the document and puts relative signal
    // names under the document's folder, then shows the dialog.
    int DoModal() override;
    void DoDataExchange(CDataExchange *pDX) override;
    // Converts; stays open when a conversion failed.
    void OnOK() override;

    void OnChangeSFile();
    void OnAddCharacteristics();
    void OnFillXValue();
    void OnDeleteSFile();
    void Convert();
    void WriteSMatrix(const char *tFileName, double x);

    // The warning of the last conversion run that had one; shown once OK
    // closes the dialog.
    static std::string PendingMessage;

    double TimeScale = 1.0;
    int ErrorFlag = 0;
    char *DocPath;
    int OutFlag[kDialogRows];
    char *SFileName;
    char *TFileName[kDialogRows];
    double Tmax = 0.0;
    double Tmin = 0.0;
    char *TUnit;
    double XValue[kDialogRows];
    double Xmin = 1e10;
    double dX = 1e8;
    char *Status;

private:
    // Stores the controls unless a text is too long.
    bool StoreControls();
    std::string Folder() const;
};
