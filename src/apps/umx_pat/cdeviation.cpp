/*
 * Makes a randomly deviated copy of an emitter file from the names and bounds entered in a dialog,
 * and supplies the file chooser shared with CDeviatDirPat. Both OK and a chosen destination lead
 * to MakeDeviationFile, which reads the fields and leaves loading, deviating and writing to a
 * local c2DArray. Fields and members are kept in step by UpdateData.
 */
#include "cdeviation.h"

#include "c2darray.h"
#include "cfiledialog.h"
#include "ddx.h"
#include "dialogtext.h"
#include "messagehook.h"
#include "mfcmessagemap.h"
#include "viewerdialogs.h"

namespace {

// Despite its name, this id belongs to the text field of the source file.
constexpr int IDC_RADIO2 = 1130;
constexpr int IDC_GREDIT_MOD2_1 = 1131;
constexpr int IDC_GREDIT_MOD2_2 = 1132;
constexpr int IDC_GREDIT_MOD2_3 = 1133;
constexpr int IDC_GREDIT_MOD2_4 = 1134;
constexpr int IDC_GREDIT_MOD2_7 = 1137;
constexpr int IDC_GREDIT_MOD2_9 = 1139;
constexpr int IDC_GREDIT_MOD2_10 = 1140;

}  // namespace

bool ChooseDeviationFile(CDialog *dialog, char *&member, bool open, const char *initialName, const char *filter,
                         const char *title)
{
    // Collects what was typed so far, since the UpdateData(FALSE) below rewrites the fields from
    // the members and would otherwise undo it. Cancelling leaves the member as it was.
    dialog->UpdateData(TRUE);
    CFileDialog files(open ? TRUE : FALSE, nullptr, initialName, 0, filter, nullptr);
    files.m_ofn.lpstrTitle = title;
    if (files.DoModal() != IDOK)
        return false;
    SetOwnedText(member, files.GetPathName().c_str());
    dialog->UpdateData(FALSE);
    return true;
}

cDeviation::cDeviation(CWnd *pParent) : CDialog(IDD_DIALOGMAKEDEVIAT, pParent)
{
    SetOwnedText(m_sSource, "");
    SetOwnedText(m_sDestination, "");
}

cDeviation::~cDeviation()
{
    FreeOwnedText(m_sSource);
    FreeOwnedText(m_sDestination);
}

void cDeviation::UmxBuildMessageMap(MfcMessageMap &map)
{
    map.commands[IDC_GREDIT_MOD2_2] = [this] { OnChangeSource(); };
    map.commands[IDC_GREDIT_MOD2_3] = [this] { OnChangeDestination(); };
}

void cDeviation::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    ExchangeOwnedText(pDX, IDC_RADIO2, m_sSource);
    ExchangeOwnedText(pDX, IDC_GREDIT_MOD2_1, m_sDestination);
    // The bounds are in millimetres for X and Y, degrees for the phase and percent for the
    // amplitude. The ids do not follow the order on the form.
    DDX_Text(pDX, IDC_GREDIT_MOD2_4, m_dX);
    DDX_Text(pDX, IDC_GREDIT_MOD2_7, m_dY);
    DDX_Text(pDX, IDC_GREDIT_MOD2_10, m_dFaza);
    DDX_Text(pDX, IDC_GREDIT_MOD2_9, m_dAmplitude);
}

void cDeviation::OnOK()
{
    if (MakeDeviationFile())
        CDialog::OnOK();
}

void cDeviation::OnChangeSource()
{
    ChooseDeviationFile(this, m_sSource, true, "*.dat", "Ulmix Directional Pattern", "Change source *.dat file");
}

void cDeviation::OnChangeDestination()
{
    if (ChooseDeviationFile(this, m_sDestination, false, "*.dat", "Ulmix Directional Pattern",
                            "Change distination *.dat file"))
        MakeDeviationFile();
}

bool cDeviation::MakeDeviationFile()
{
    if (!UpdateData(TRUE))
        return false;
    c2DArray array;
    // Amplitude goes before phase here, the reverse of the exchange above; both are doubles, so a
    // swap would compile.
    array.MakeDeviation(m_sSource, m_sDestination, m_dX, m_dY, m_dAmplitude, m_dFaza);
    const bool made = !array.IsError();
    if (!made)
        UmxShowMessage(array.GetError());
    UpdateData(FALSE);
    return made;
}
