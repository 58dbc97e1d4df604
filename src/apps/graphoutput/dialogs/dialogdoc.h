// The curve-list dialog: one row per curve of a graph document (file or
// formula, legend name, port, incident or output wave, visible), 20 rows in
// curve order. The view fills it and rebuilds the document from it.
#pragma once

#include "cdialog.h"
#include "graphdialogids.h"

struct GraphRecord;

class CDialogDoc : public CDialog
{
public:
    explicit CDialogDoc(CWnd *pParentWnd = nullptr);
    ~CDialogDoc() override;

    void UmxBuildMessageMap(MfcMessageMap &map) override;
    int DoModal() override;
    void DoDataExchange(CDataExchange *pDX) override;
    // The selector controls of row r (from 1).
    virtual void ExchangeSelectors(CDataExchange *pDX, int r);
    // Row r (from 0) from a curve, and back into one; a viewer that shows
    // more of a curve's selector shows and takes more.
    virtual void SetRow(int r, const GraphRecord &curve);
    virtual void GetRow(int r, GraphRecord &curve) const;
    // A too long text leaves the dialog open.
    void OnOK() override;
    // Stores the rows and closes with IDOK, asking for a file afterwards.
    void OnAddCharacteristics();

    char *DocFileName;
    char *SFileName[kDialogRows];
    char *GraphName[kDialogRows];
    int Input[kDialogRows];
    int Mod[kDialogRows];
    int OutFlag[kDialogRows];
    int AddRequest = 0;

private:
    bool TextsFit();
};
