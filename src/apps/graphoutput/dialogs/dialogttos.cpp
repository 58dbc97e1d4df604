/*
 * Drives the conversion of signal files into one S-matrix file. DoModal derives the file names
 * from DocPath, so DocPath and the signal names must be set before it. The button handlers first
 * store the controls, then change members and show them again. Convert passes each ticked row to
 * WriteSMatrix, which picks the converter and leaves its outcome in ErrorFlag, Status and
 * PendingMessage. OnOK repeats the conversion and closes only when no error remains.
 */
#include "dialogttos.h"

#include "cfiledialog.h"
#include "ddx.h"
#include "dialogtext.h"
#include "graphdocumentformat.h"
#include "messagehook.h"
#include "mfcmessagemap.h"
#include "umxttos.h"
#include "umxwideband.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

// Shared by all instances, so the text outlives the dialog that set it; OnOK clears it before a
// new run.
std::string CDialogTtoS::PendingMessage;

namespace {

// The last separator at or after index 'from', npos when none.
std::size_t LastSeparatorFrom(const std::string &text, std::size_t from)
{
    const std::size_t at = text.find_last_of("/\\");
    return at == std::string::npos || at < from ? std::string::npos : at;
}

std::string WarningStatus(const char *warning)
{
    return std::string("S-matrix is written. WARNING: ") + warning;
}

}  // namespace

// "data/run.1/plot.grf" gives "data/run.1/plot.s" and the folder "data/run.1"; "data/run.1/plot"
// keeps its whole name because its last dot lies before the separator. A null path gives ".s" and
// ".".
TtoSNames MakeTtoSNames(const char *documentPath)
{
    std::string base = documentPath ? documentPath : "";
    if (base.size() > static_cast<std::size_t>(kDialogTextLimit))
        base.resize(static_cast<std::size_t>(kDialogTextLimit));
    // Only a dot of the file name ends it: a dot in a folder name would
    // put the S-matrix file into another folder.
    const std::size_t dot = base.find_last_of('.');
    const std::size_t separator = LastSeparatorFrom(base, 0);
    // A path that is nothing but a name with a leading dot keeps it, since cutting at index 0
    // would leave an empty base.
    if (dot != std::string::npos && dot >= 1 && (separator == std::string::npos || dot > separator))
        base.resize(dot);
    TtoSNames names;
    names.sFileName = base + ".s";
    // A document without a folder lies in the current one.
    const std::size_t cut = LastSeparatorFrom(base, 0);
    // For a file directly under the root the folder is empty, and joining it with "/" still gives
    // a path under the root.
    names.folder = cut == std::string::npos ? "." : base.substr(0, cut);
    return names;
}

CDialogTtoS::CDialogTtoS(CWnd *pParentWnd)
    : CDialog(IDD_DIALOG3, pParentWnd), DocPath(nullptr), SFileName(nullptr), TUnit(nullptr), Status(nullptr)
{
    SetOwnedText(DocPath, "");
    SetOwnedText(SFileName, "");
    SetOwnedText(TUnit, "");
    SetOwnedText(Status, "");
    for (int r = 0; r < kDialogRows; ++r) {
        OutFlag[r] = 1;
        TFileName[r] = nullptr;
        SetOwnedText(TFileName[r], "");
        XValue[r] = 0.0;
    }
}

CDialogTtoS::~CDialogTtoS()
{
    FreeOwnedText(DocPath);
    FreeOwnedText(SFileName);
    FreeOwnedText(TUnit);
    FreeOwnedText(Status);
    for (char *&name : TFileName)
        FreeOwnedText(name);
}

void CDialogTtoS::UmxBuildMessageMap(MfcMessageMap &map)
{
    map.commands[IDC_GREDIT_MOD2_6] = [this] { OnChangeSFile(); };
    map.commands[IDC_ADD_CHARACTERISTICS] = [this] { OnAddCharacteristics(); };
    map.commands[IDC_EXPORT_CHARACTERISTICS] = [this] { Convert(); };
    map.commands[IDC_GREDIT_INP1_8] = [this] { OnFillXValue(); };
    map.commands[IDC_GREDIT_MOD2_7] = [this] { OnDeleteSFile(); };
}

// Taken from the document and not from SFileName, so the file dialogs start beside the document
// even after another S-matrix file was chosen.
std::string CDialogTtoS::Folder() const
{
    return MakeTtoSNames(DocPath).folder;
}

int CDialogTtoS::DoModal()
{
    const TtoSNames names = MakeTtoSNames(DocPath);
    SetOwnedText(SFileName, names.sFileName.c_str());
    for (char *&name : TFileName) {
        // Empty rows, names starting with '{' and absolute names stay as they are. With the folder
        // "data", a row "a.t" becomes "data/a.t".
        if (name[0] == '\0' || name[0] == '{' || IsAbsoluteName(name))
            continue;
        SetOwnedText(name, (names.folder + "/" + name).c_str());
    }
    return CDialog::DoModal();
}

void CDialogTtoS::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int r = 1; r <= kDialogRows; ++r)
        DDX_Check(pDX, static_cast<int>(RowFlagId(r)), OutFlag[r - 1]);
    ExchangeOwnedText(pDX, IDC_GREDIT_MOD2_5, SFileName);
    for (int r = 1; r <= kDialogRows; ++r)
        ExchangeOwnedText(pDX, static_cast<int>(RowFileNameId(r)), TFileName[r - 1]);
    ExchangeOwnedText(pDX, IDC_GREDIT_TUNIT, TUnit);
    DDX_Text(pDX, IDC_GREDIT_TMAX, Tmax);
    DDX_Text(pDX, IDC_GREDIT_TMIN, Tmin);
    // The x value ids follow no formula, so they come from a table that is indexed from 0, unlike
    // the row functions above.
    for (int r = 0; r < kDialogRows; ++r)
        DDX_Text(pDX, static_cast<int>(kExportXValueIds[r]), XValue[r]);
    DDX_Text(pDX, IDC_GREDIT_XMIN, Xmin);
    DDX_Text(pDX, IDC_GREDIT_DX, dX);
    ExchangeOwnedText(pDX, IDC_GREDIT_INP1_9, Status);
}

bool CDialogTtoS::StoreControls()
{
    UINT ids[kDialogRows + 2] = {IDC_GREDIT_MOD2_5, IDC_GREDIT_TUNIT};
    // The two fixed ids take entries 0 and 1, so row 1 goes to entry 2 and row 20 to entry 21, the
    // last one.
    for (int r = 1; r <= kDialogRows; ++r)
        ids[r + 1] = RowFileNameId(r);
    if (!DialogTextsFit(this, ids, static_cast<int>(std::size(ids))))
        return false;
    UpdateData(TRUE);
    return true;
}

void CDialogTtoS::OnChangeSFile()
{
    // Storing first keeps what the user has typed; otherwise the UpdateData(FALSE) at the end
    // would put the older member values back into the controls.
    if (!StoreControls())
        return;
    // '/' and not '\': the file dialog would take a backslash as part of
    // the name.
    const std::string start = Folder() + "/*.s";
    CFileDialog dialog(TRUE, nullptr, start.c_str(), 0, "Ulmix S-matrix", nullptr);
    dialog.m_ofn.lpstrTitle = "Change *.s file name";
    if (dialog.DoModal() == IDOK)
        SetOwnedText(SFileName, dialog.GetPathName().c_str());
    UpdateData(FALSE);
}

void CDialogTtoS::OnAddCharacteristics()
{
    if (!StoreControls())
        return;
    const std::string start = Folder() + "/*.t";
    CFileDialog dialog(TRUE, nullptr, start.c_str(), 0, "Ulmix Qz-Signal", nullptr);
    dialog.m_ofn.lpstrTitle = "Add *.t characteristics";
    if (dialog.DoModal() == IDOK) {
        // The chosen file goes into the first empty row. When every row is taken, the list stays
        // unchanged.
        for (char *&name : TFileName) {
            if (name[0] == '\0') {
                SetOwnedText(name, dialog.GetPathName().c_str());
                break;
            }
        }
    }
    UpdateData(FALSE);
}

void CDialogTtoS::OnFillXValue()
{
    if (!StoreControls())
        return;
    // With the defaults 1e10 and 1e8 the rows get 1e10, 1.01e10 and so on up to 1.19e10 in the
    // last one. Values entered by hand are overwritten.
    XValue[0] = Xmin;
    for (int r = 1; r < kDialogRows; ++r)
        XValue[r] = XValue[r - 1] + dX;
    UpdateData(FALSE);
}

void CDialogTtoS::OnDeleteSFile()
{
    if (!StoreControls())
        return;
    // Deletes the file on disk but keeps its name in the dialog, so the next conversion writes
    // under the same name.
    std::remove(SFileName);
    UpdateData(FALSE);
}

void CDialogTtoS::Convert()
{
    if (!StoreControls()) {
        // OnOK looks only at ErrorFlag, so a refused text has to count as an error to keep the
        // dialog open.
        ErrorFlag = 1;
        return;
    }
    for (int r = 0; r < kDialogRows; ++r) {
        if (!OutFlag[r] || TFileName[r][0] == '\0')
            continue;
        WriteSMatrix(TFileName[r], XValue[r]);
        // Shows the status of each row as soon as it is done. The first failing row ends the run,
        // and the rows before it have already been converted.
        UpdateData(FALSE);
        if (ErrorFlag)
            break;
    }
}

// Tmin and Tmax are multiplied by TimeScale, so 2 with a scale of 1e-9 means 2e-9; TUnit takes no
// part in this. The x value is used only for files that are not wideband.
void CDialogTtoS::WriteSMatrix(const char *tFileName, double x)
{
    ErrorFlag = 0;
    const double from = Tmin * TimeScale;
    const double to = Tmax * TimeScale;
    const char *error = nullptr;
    const char *warning = nullptr;
    // Declared outside the branches so that the converter lives until its error and warning texts
    // have been copied into Status.
    std::unique_ptr<CUmxWideband> wideband;
    std::unique_ptr<CUmxTtoS> single;
    if (IsWidebandFile(tFileName)) {
        wideband = std::make_unique<CUmxWideband>();
        wideband->Convert(tFileName, SFileName, from, to);
        ErrorFlag = wideband->IsError();
        error = wideband->GetError();
        warning = wideband->GetWarning();
    } else {
        single = std::make_unique<CUmxTtoS>();
        single->Convert(tFileName, SFileName, from, to, x);
        ErrorFlag = single->IsError();
        error = single->GetError();
        warning = single->GetWarning();
    }
    SetOwnedText(Status, error);
    if (!ErrorFlag && warning && warning[0] != '\0') {
        // A later row with a warning replaces the earlier one, while a row without a warning
        // leaves it in place.
        PendingMessage = WarningStatus(warning);
        SetOwnedText(Status, PendingMessage.c_str());
    }
}

void CDialogTtoS::OnOK()
{
    // When no row is ticked, WriteSMatrix never runs to reset the flag, so an error from an
    // earlier run would keep the dialog open.
    ErrorFlag = 0;
    PendingMessage.clear();
    Convert();
    if (ErrorFlag)
        return;
    if (!PendingMessage.empty()) {
        // The hook is loaded once, so the pointer that is tested is also the one called. Without a
        // hook the warning goes to stderr.
        if (UmxMessageHookFn hook = UmxMessageHook.load())
            hook(PendingMessage.c_str());
        else
            std::fprintf(stderr, "%s\n", PendingMessage.c_str());
    }
    CDialog::OnOK();
}
