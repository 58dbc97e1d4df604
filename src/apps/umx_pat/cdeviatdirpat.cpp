/*
 * Compares the pattern of an emitter file with a required one and writes both to a table, from
 * three file names entered in a dialog. CalculateDeviation does the work, started by OK or by
 * choosing the table's name. It reads the fields into the members, loads the emitters into one
 * c2DArray and the required angles into a second, then copies the emitters across. The second
 * array calculates and writes the table, and the first error ends the run.
 */
#include "cdeviatdirpat.h"

#include "c2darray.h"
#include "cdeviation.h"
#include "dialogtext.h"
#include "messagehook.h"
#include "mfcmessagemap.h"
#include "viewerdialogs.h"

namespace {

// These numbers are reused by the dialog in cdeviation.cpp for other controls: 1139 is a button
// here but the amplitude field there. Check an id against its own form before changing it.
constexpr int IDC_GREDIT_MOD2_4 = 1134;
constexpr int IDC_GREDIT_MOD2_5 = 1135;
constexpr int IDC_GREDIT_MOD2_6 = 1136;
constexpr int IDC_GREDIT_MOD2_7 = 1137;
constexpr int IDC_GREDIT_MOD2_8 = 1138;
constexpr int IDC_GREDIT_MOD2_9 = 1139;

// Shows the array's error; true when there is none.
bool Fine(const c2DArray &array)
{
    if (!array.IsError())
        return true;
    UmxShowMessage(array.GetError());
    return false;
}

}  // namespace

CDeviatDirPat::CDeviatDirPat(CWnd *pParent) : CDialog(IDD_DIALOGCALCDEVIAT, pParent)
{
    // The members own their texts; starting with an empty one means the first exchange finds no
    // null pointer.
    SetOwnedText(m_sDeviation, "");
    SetOwnedText(m_sEmitters, "");
    SetOwnedText(m_sRequired, "");
}

CDeviatDirPat::~CDeviatDirPat()
{
    FreeOwnedText(m_sDeviation);
    FreeOwnedText(m_sEmitters);
    FreeOwnedText(m_sRequired);
}

void CDeviatDirPat::UmxBuildMessageMap(MfcMessageMap &map)
{
    map.commands[IDC_GREDIT_MOD2_5] = [this] { OnChangeDatFile(); };
    map.commands[IDC_GREDIT_MOD2_8] = [this] { OnChangeOptFile(); };
    map.commands[IDC_GREDIT_MOD2_9] = [this] { OnChangeDevFile(); };
}

void CDeviatDirPat::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    ExchangeOwnedText(pDX, IDC_GREDIT_MOD2_7, m_sDeviation);
    ExchangeOwnedText(pDX, IDC_GREDIT_MOD2_4, m_sEmitters);
    ExchangeOwnedText(pDX, IDC_GREDIT_MOD2_6, m_sRequired);
}

void CDeviatDirPat::OnOK()
{
    if (CalculateDeviation())
        CDialog::OnOK();
}

void CDeviatDirPat::OnChangeDatFile()
{
    ChooseDeviationFile(this, m_sEmitters, true, "*.dat", "Ulmix Directional Pattern",
                        "Change *.dat file with Amplitude and Faza distribution");
}

void CDeviatDirPat::OnChangeOptFile()
{
    ChooseDeviationFile(this, m_sRequired, true, "*.opt", "Ulmix Required Directional Pattern",
                        "Change *.opt file with Required Directional Pattern");
}

void CDeviatDirPat::OnChangeDevFile()
{
    // This run leaves the dialog open even on success, as only OnOK closes it.
    if (ChooseDeviationFile(this, m_sDeviation, false, "*.dev", "Ulmix Deviation Directional Pattern",
                            "Save *.dev file with Deviation Directional Pattern"))
        CalculateDeviation();
}

bool CDeviatDirPat::CalculateDeviation()
{
    if (!UpdateData(TRUE))
        return false;
    c2DArray emitters;
    c2DArray result;
    emitters.Load(m_sEmitters);
    if (!Fine(emitters))
        return false;
    const int count = emitters.GetEmitterCount();
    // The emitter file has to be loaded first, because its count sizes the emitters of the second
    // array.
    result.ReadRequiredPattern(m_sRequired, count);
    if (!Fine(result))
        return false;
    for (int i = 0; i < count; ++i) {
        double x = 0, y = 0, amplitude = 0, faza = 0;
        emitters.GetEmitter(i, &x, &y, &amplitude, &faza);
        if (!Fine(emitters))
            return false;
        result.SetFrequencyGHz(emitters.GetFrequencyGHz());
        result.SetExpression(emitters.GetExpression());
        result.SetEmitter(i, x, y, amplitude, faza);
        result.CopyEmitters(&emitters, i);
        if (!Fine(result))
            return false;
    }
    // The pattern is calculated inside this call, so the frequency, the expression and all
    // emitters must be set by now.
    result.WriteDeviationFile(m_sDeviation);
    if (!Fine(result))
        return false;
    UpdateData(FALSE);
    return true;
}
