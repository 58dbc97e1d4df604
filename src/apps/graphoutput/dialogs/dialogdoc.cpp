/*
 * Holds the rows of a graph document's curve list while they are edited. SetRow copies curves into
 * the members, DoDataExchange moves the members to and from the controls, and GetRow copies them
 * back into curves. Both ways of accepting the dialog check the text lengths first. The texts are
 * heap copies owned by the dialog.
 */
#include "dialogdoc.h"

#include "ddx.h"
#include "dialogtext.h"
#include "graphrecord.h"
#include "mfcmessagemap.h"

CDialogDoc::CDialogDoc(CWnd *pParentWnd) : CDialog(IDD_DIALOG2, pParentWnd), DocFileName(nullptr)
{
    SetOwnedText(DocFileName, "");
    for (int r = 0; r < kDialogRows; ++r) {
        // SetOwnedText frees what the member held, so the pointer must be null before its first
        // use.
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
        // Control ids count rows from 1 and the arrays from 0: r = 2 links file name control 1049
        // and legend control 1154 to index 1.
        const int i = r - 1;
        ExchangeOwnedText(pDX, static_cast<int>(RowFileNameId(r)), SFileName[i]);
        ExchangeOwnedText(pDX, static_cast<int>(RowGraphNameId(r)), GraphName[i]);
        ExchangeSelectors(pDX, r);
        DDX_Check(pDX, static_cast<int>(RowFlagId(r)), OutFlag[i]);
    }
}

void CDialogDoc::ExchangeSelectors(CDataExchange *pDX, int r)
{
    const int i = r - 1;
    DDX_Text(pDX, static_cast<int>(RowInputId(r)), Input[i]);
    DDV_MinMaxInt(pDX, Input[i], 1, 10000);
    // The value is the position of the chosen button in its group, starting at the id given here,
    // so the default of 1 selects the second button.
    DDX_Radio(pDX, static_cast<int>(RowFallingId(r)), Mod[i]);
}

void CDialogDoc::SetRow(int r, const GraphRecord &curve)
{
    SetOwnedText(SFileName[r], curve.TFileName.c_str());
    SetOwnedText(GraphName[r], curve.GraphicsName.c_str());
    Input[r] = curve.Input1;
    Mod[r] = curve.Mod1;
    OutFlag[r] = curve.DrawFlag;
}

// Assigning a null pointer to a std::string is undefined, so this relies on the texts starting as
// "" and not as null.
void CDialogDoc::GetRow(int r, GraphRecord &curve) const
{
    curve.TFileName = SFileName[r];
    curve.GraphicsName = GraphName[r];
    curve.Input1 = Input[r];
    curve.Mod1 = Mod[r];
    curve.DrawFlag = OutFlag[r];
}

bool CDialogDoc::TextsFit()
{
    UINT ids[2 * kDialogRows];
    for (int r = 1; r <= kDialogRows; ++r) {
        // File name and legend ids alternate: row 1 fills entries 0 and 1, row 20 fills 38 and 39.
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
    // The check precedes the request, so a refused text leaves AddRequest as it was.
    if (!TextsFit())
        return;
    AddRequest = 1;
    CDialog::OnOK();
}
