#include "dialogdoc.h"

#include "ddx.h"
#include "dialogtext.h"
#include "mfcmessagemap.h"

CDialogDoc::CDialogDoc(CWnd *pParentWnd) : CDialog(IDD_DIALOG2, pParentWnd), DocFileName(nullptr)
{
    SetOwnedText(DocFileName, "");
    for (int r = 0; r < kDialogRows; ++r) {
        SFileName[r] = nullptr;
        GraphName[r] = nullptr;
        SetOwnedText(SFileName[r], "");
        SetOwnedText(GraphName[r], "");
        Input[r] = 1;
        Mod[r] = 1;
        OutFlag[r] = 1;
    }
}

CDialogDoc::~CDialogDoc()
{
    FreeOwnedText(DocFileName);
    for (int r = 0; r < kDialogRows; ++r) {
        FreeOwnedText(SFileName[r]);
        FreeOwnedText(GraphName[r]);
    }
}

void CDialogDoc::UmxBuildMessageMap(MfcMessageMap &map)
{
    map.commands[IDC_ADD_CHARACTERISTICS] = [this] { OnAddCharacteristics(); };
}

int CDialogDoc::DoModal()
{
    return CDialog::DoModal();
}

void CDialogDoc::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    ExchangeOwnedText(pDX, IDC_GREDIT_DOCFILENAME, DocFileName);
    for (int r = 1; r <= kDialogRows; ++r) {
        const int i = r - 1;
        ExchangeOwnedText(pDX, static_cast<int>(RowFileNameId(r)), SFileName[i]);
        ExchangeOwnedText(pDX, static_cast<int>(RowGraphNameId(r)), GraphName[i]);
        DDX_Text(pDX, static_cast<int>(RowInputId(r)), Input[i]);
        DDV_MinMaxInt(pDX, Input[i], 1, 10000);
        DDX_Radio(pDX, static_cast<int>(RowFallingId(r)), Mod[i]);
        DDX_Check(pDX, static_cast<int>(RowFlagId(r)), OutFlag[i]);
    }
}

bool CDialogDoc::TextsFit()
{
    UINT ids[2 * kDialogRows];
    for (int r = 1; r <= kDialogRows; ++r) {
        ids[2 * (r - 1)] = RowFileNameId(r);
        ids[2 * (r - 1) + 1] = RowGraphNameId(r);
    }
    return DialogTextsFit(this, ids, 2 * kDialogRows);
}

void CDialogDoc::OnOK()
{
    if (TextsFit())
        CDialog::OnOK();
}

void CDialogDoc::OnAddCharacteristics()
{
    if (!TextsFit())
        return;
    AddRequest = 1;
    CDialog::OnOK();
}
