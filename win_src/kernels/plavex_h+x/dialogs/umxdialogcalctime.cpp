/*
 * Shows the timing report of a computation object and saves it to a file. OnInitDialog sets the
 * font and fills the text through OnRefresh; the refresh button runs the same method again.
 * OnExport builds its own report from m_pTiming instead of taking the text on screen. Without
 * m_pTiming the dialog shows "No data" and exports nothing.
 */
#include "umxdialogcalctime.h"

#include "cfiledialog.h"
#include "controltext.h"
#include "cwndctrl.h"
#include "kerneldialogids.h"
#include "kerneldialogtext.h"
#include "mfcmessagemap.h"
#include "umxcalctimereport.h"
#include "umxqzhrunnode.h"

#include <cstdio>
#include <cstring>
#include <string>

CUmxDialogCalcTime::CUmxDialogCalcTime(CWnd *pParent) : CDialog(IDD_UMX_CALCTIME, pParent) {}

CUmxDialogCalcTime::~CUmxDialogCalcTime() = default;

void CUmxDialogCalcTime::UmxBuildMessageMap(MfcMessageMap &map)
{
    map.commands[IDC_UMXCALCTIMEREFRESH] = [this] { OnRefresh(); };
    map.commands[IDC_UMXCALCTIMEEXPORT] = [this] { OnExport(); };
}

BOOL CUmxDialogCalcTime::OnInitDialog()
{
    CDialog::OnInitDialog();
    LOGFONT font;
    std::memset(&font, 0, sizeof font);
    // A negative height asks for the character height instead of the cell height.
    font.lfHeight = -12;
    font.lfWeight = 400;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Courier New");
    m_Font.CreateFontIndirect(&font);
    CWndCtrl *text = GetDlgItem(IDC_UMXCALCTIMETEXT);
    if (text->m_pWidget)
        text->SetFont(&m_Font);
    OnRefresh();
    GetDlgItem(IDOK)->SetFocus();
    // FALSE tells the dialog code that the focus was already set, here to the OK button.
    return FALSE;
}

void CUmxDialogCalcTime::OnRefresh()
{
    // The report names the task by its path, which is in the local encoding.
    const std::string report = m_pTiming ? MakeCalcTimeReport(m_pTiming->GetCalcTimeData()) : std::string("No data");
    SetWidgetText(GetDlgItem(IDC_UMXCALCTIMETEXT)->m_pWidget.data(), QString::fromLocal8Bit(report.c_str()));
}

void CUmxDialogCalcTime::OnExport()
{
    if (!m_pTiming)
        return;
    // This copy only serves to propose a file name. The timing data is fetched again after the
    // file dialog closes, so the saved report holds the times of that moment.
    const sCalcTimeData data = m_pTiming->GetCalcTimeData();
    const std::string proposed = CalcTimeReportFileName(data.taskPath, data.kernelIdent);
    CFileDialog dialog(FALSE, "txt", proposed.c_str(), 0, "Text files (*.txt)|*.txt|All files (*.*)|*.*||", this);
    if (dialog.DoModal() != IDOK)
        return;
    const std::string &path = dialog.GetPathName();
    const bool written = WriteCalcTimeReport(path, MakeCalcTimeReport(m_pTiming->GetCalcTimeData())) == 0;
    std::string message = written ? "Report saved:\n" : "Can't write file:\n";
    message += path;
    ShowKernelMessage(message.c_str());
}
