#include "threadcalcdirpat.h"

#include "dialogform.h"
#include "dialogregistry.h"
#include "ddx.h"
#include "patterndoc.h"
#include "patternview.h"
#include "umxliberror.h"

#include <QLineEdit>
#include <QProgressBar>

#include <cmath>
#include <vector>

namespace {

const UINT kPollTimer = 1;
const UINT kPollMs = 100;

// Exchanges a text member into its control; the dialog never reads back.
void ShowText(CDataExchange *pDX, int id, const std::string &text)
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    char *pointer = buffer.data();
    DDX_Text(pDX, id, pointer);
}

QLineEdit *AddReadOnlyEdit(QWidget *dialog, const char *name, int x, int y, int w, int h)
{
    auto *edit = new QLineEdit(dialog);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(x, y, w, h);
    edit->setReadOnly(true);
    return edit;
}

QProgressBar *AddProgressBar(QWidget *dialog, const char *name, int x, int y, int w, int h)
{
    auto *bar = new QProgressBar(dialog);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setGeometry(x, y, w, h);
    return bar;
}

}  // namespace

std::string FormatElapsed(int s)
{
    if (s <= 60)
        return FormatText("%2d", s);
    if (s <= 3600)
        return FormatText("%2d:%2d", s / 60, s % 60);
    return FormatText("%2d:%2d:%2d", s / 3600, (s / 60) % 60, s % 60);
}

CThreadCalcDirPat::CThreadCalcDirPat(CWnd *pParent) : CDialog(IDD_READDATA_THREAD, pParent) {}

int CThreadCalcDirPat::DoModal()
{
    m_tStart = std::time(nullptr);
    return CDialog::DoModal();
}

BOOL CThreadCalcDirPat::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetTimer(kPollTimer, kPollMs);
    return TRUE;
}

void CThreadCalcDirPat::OnClose()
{
    OnCancel();
}

void CThreadCalcDirPat::OnCancel()
{
    if (bCalcPatternsBusy.load(std::memory_order_acquire))
        return;
    EndDialog(IDCANCEL);
}

void CThreadCalcDirPat::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 1021, m_ProgressAll);
    DDX_Control(pDX, 1020, m_ProgressOne);
    if (pDX->m_bSaveAndValidate)
        return;
    ShowText(pDX, 1011, m_sPercentOne);
    ShowText(pDX, 1012, m_sPercentAll);
    DDX_Text(pDX, 1014, m_nCurrentPattern);
    DDX_Text(pDX, 1015, m_nPatternCount);
    ShowText(pDX, 1013, m_sElapsed);
    DDX_Text(pDX, 1017, m_nEmitters);
}

bool CThreadCalcDirPat::TakeProgress()
{
    const CPatternDoc *doc = m_pView ? m_pView->GetPatternDocument() : nullptr;
    if (!doc)
        return false;
    // Counters only: the arrays themselves belong to the worker.
    const PatternProgress::Snapshot progress = doc->Progress.Read();
    const int c = progress.curveCount;
    const int i = progress.currentCurve;
    if (c < 1 || i < 0 || i >= c)
        return false;
    const double p = progress.angleCount > 0 ? progress.rows * 100.0 / progress.angleCount : 0;
    m_sPercentOne = FormatText("%#5.3lg%%", p);
    const double all = (i * 100 + p) / c;
    m_sPercentAll = FormatText("%#5.3lg%%", all);
    m_nCurrentPattern = i + 1;
    m_nPatternCount = c;
    m_nEmitters = progress.emitterCount;
    m_tStart = static_cast<std::time_t>(m_pView->tCalcStart.load(std::memory_order_acquire));
    m_tNow = std::time(nullptr);
    m_sElapsed = FormatElapsed(static_cast<int>(m_tNow - m_tStart));
    m_nBarOne = static_cast<int>(p);
    m_nBarAll = static_cast<int>(std::trunc(i * 100 + p)) / c;
    return true;
}

void CThreadCalcDirPat::OnTimer(UINT)
{
    if (!bCalcPatternsBusy.load(std::memory_order_acquire)) {
        EndDialog(0);
        return;
    }
    if (!TakeProgress())
        return;
    UpdateData(FALSE);
    m_ProgressOne.SetPos(m_nBarOne);
    m_ProgressAll.SetPos(m_nBarAll);
}

void SetupLayout_IDD_READDATA_THREAD(QWidget *dialog)
{
    SetupDialogForm(dialog, "IDD_READDATA_THREAD", "PLEASE WAIT : Calculate data for draw directional pattern", 605,
                    146);
    AddReadOnlyEdit(dialog, "IDC_EDIT_NUMBEMITTERS", 230, 16, 51, 28);
    AddFormLabel(dialog, "IDC_STATIC_7", "Number of emitters", 153, 16, 66, 26);
    AddFormLabel(dialog, "IDC_STATIC_6", "Directional Pattern", 17, 16, 68, 26);
    AddReadOnlyEdit(dialog, "IDC_GRPAR_DATFILENAME", 138, 67, 36, 28);
    AddReadOnlyEdit(dialog, "IDC_EDIT_CURDIRPAT", 98, 16, 42, 28);
    AddFormLabel(dialog, "IDC_STATIC_5", "Number of Directional Pattern", 17, 67, 108, 26);
    AddReadOnlyEdit(dialog, "IDC_EDIT_TIMEELAPS", 128, 114, 116, 28);
    AddFormLabel(dialog, "IDC_STATIC_4", "Elaps. Time:", 17, 114, 89, 26);
    AddFormLabel(dialog, "IDC_STATIC_3", "Already calculate:", 198, 67, 72, 26);
    AddFormGroupBox(dialog, "IDC_STATIC_2", "", 11, 93, 582, 15);
    AddFormGroupBox(dialog, "IDC_STATIC", "", 11, 41, 582, 15);
    AddReadOnlyEdit(dialog, "IDC_EDIT2", 296, 67, 54, 28);
    AddProgressBar(dialog, "IDC_PROGRESS2", 356, 68, 237, 23);
    AddReadOnlyEdit(dialog, "IDC_EDIT1", 296, 16, 54, 28);
    AddProgressBar(dialog, "IDC_PROGRESS1", 356, 18, 237, 15);
    AddFormButton(dialog, "IDCANCEL", "Hide", 518, 117, 75, 23);
    static const char *const kTabOrder[] = {"IDCANCEL",           "IDC_EDIT1",             "IDC_EDIT2",
                                            "IDC_EDIT_TIMEELAPS", "IDC_EDIT_CURDIRPAT", "IDC_GRPAR_DATFILENAME",
                                            "IDC_EDIT_NUMBEMITTERS"};
    SetFormTabOrder(dialog, kTabOrder, 7);
}

void RegisterProgressDialogForm()
{
    RegisterDialogLayout(IDD_READDATA_THREAD, &SetupLayout_IDD_READDATA_THREAD);
    static const struct
    {
        UINT id;
        const char *name;
    } kNames[] = {{1, "IDOK"},
                  {2, "IDCANCEL"},
                  {1011, "IDC_EDIT1"},
                  {1012, "IDC_EDIT2"},
                  {1013, "IDC_EDIT_TIMEELAPS"},
                  {1014, "IDC_EDIT_CURDIRPAT"},
                  {1015, "IDC_GRPAR_DATFILENAME"},
                  {1017, "IDC_EDIT_NUMBEMITTERS"},
                  {1020, "IDC_PROGRESS1"},
                  {1021, "IDC_PROGRESS2"}};
    for (const auto &row : kNames)
        RegisterControlName(row.id, row.name);
}
