/*
 * Turns the window's menu commands into calls on the task's document and keeps the settings in the
 * profile. UmxBuildMessageMap ties command ids to handlers and menu states to queries. A run goes
 * through StartRun: the document prepares, a calculation thread is created suspended, and only
 * then is it let go. The skip, back and restart commands stop first, choose the step, then read it
 * through ReadStepAndShow. m_bBusy marks the stretches where the window still answers in the
 * middle of a command. SaveSettings writes the same keys that ReadSettings loads.
 */
#include "plavo_hview.h"

#include "ccolordialog.h"
#include "cclientdc.h"
#include "ccmdui.h"
#include "cdc.h"
#include "cwinapp.h"
#include "cwinthread.h"
#include "fieldintegrated.h"
#include "mfcmessagemap.h"
#include "plavo_hdoc.h"
#include "kerneldialogtext.h"
#include "umxdialogstatistics.h"
#include "umxmelody.h"
#include "umxqzh_dialogformatoutfile.h"
#include "umxoutputformat.h"
#include "umxqzh_indanoutput.h"
#include "umxrunoptions.h"
#include "umxstatustext.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

const char kSection[] = "Plavo_H Config";

// The profile hands out a malloc'ed string, so it is copied and freed here. A null result becomes
// an empty string, and callers take empty as "not set" and keep their present value.
std::string ReadKey(const char *key)
{
    char *value = AfxGetApp()->GetProfileString(kSection, key, "");
    std::string text = value ? value : "";
    free(value);
    return text;
}

void WriteKey(const char *key, const std::string &value)
{
    AfxGetApp()->WriteProfileString(kSection, key, value.c_str());
}

std::string Decimal(long value) { return std::to_string(value); }

void PauseOneSecond()
{
    // sleep_for resumes after a signal.
    std::this_thread::sleep_for(std::chrono::seconds(1));
}

// Reads the document's step and status text without a lock, so call it while no calculation thread
// is rewriting them. A text over 1199 characters is cut by snprintf.
void PostStepInfo(CPlavo_HDoc *doc)
{
    char text[1200];
    std::snprintf(text, sizeof text, "Step:%d;%s", doc->GetStep(), doc->GetStatusText());
    ShowStatusMessage(text);
}

} // namespace

CPlavo_HView::CPlavo_HView() = default;

CPlavo_HView::~CPlavo_HView()
{
    m_bBusy = 0;
    // OnInitialUpdate may have registered this view for the field display; the pointer must not
    // outlive the view.
    SetFieldDisplayView(nullptr);
}

CPlavo_HDoc *CPlavo_HView::GetDocument() const { return static_cast<CPlavo_HDoc *>(m_pDocument); }

// The handlers capture the view and the document as plain pointers, so the map must not be used
// after either is gone. Without a document the commands are still registered, but no menu state
// is.
void CPlavo_HView::UmxBuildMessageMap(MfcMessageMap &map)
{
    map.commands[ID_RUN_RUN] = [this] { OnRunRun(); };
    map.commands[ID_RUN_STOP] = [this] { OnRunStop(); };
    map.commands[ID_RUN_SKIPSTEP] = [this] { OnRunSkipStep(); };
    map.commands[ID_RUN_BACKSTEP] = [this] { OnRunBackStep(); };
    map.commands[ID_RUN_RESTARTALL] = [this] { OnRunRestartAll(); };
    map.commands[ID_RUN_STARTSTEP] = [this] { OnRunStartStep(); };
    map.commands[ID_RUN_RESTARTSTEP] = [this] { OnRunRestartStep(); };
    map.commands[ID_VIEW_TOPOLOGY] = [this] { OnViewTopology(); };
    map.commands[ID_VIEW_FIELD] = [this] { OnViewField(); };
    map.commands[ID_CONFIG_SINCHRONIZATION] = [this] { OnConfigSinchronization(); };
    map.commands[ID_CONFIG_SOUND] = [this] { OnConfigSound(); };
    map.commands[ID_CONFIG_AUTORUN] = [this] { OnConfigAutorun(); };
    map.commands[ID_CONFIG_DIRECTIONALPATTERN] = [this] { OnConfigDirectionalPattern(); };
    map.commands[ID_FILE_SAVE_AS] = [this] { OnFileSaveAs(); };
    map.commands[ID_CONFIG_COLOR_BACKGROUND] = [this] { OnConfigColorBackground(); };
    map.commands[ID_EDIT_EDIT] = [this] { OnEditEdit(); };
    map.commands[ID_VIEW_OUTPUT] = [this] { OnViewOutput(); };
    map.commands[ID_VIEW_FIELD_1] = [this] { OnViewField1(); };
    map.commands[ID_CONFIG_SMATRIX] = [this] { OnConfigSmatrix(); };
    map.commands[ID_VIEW_DIRECTIONALPATTERN] = [this] { OnViewDirectionalPattern(); };
    map.commands[ID_CONFIG_EDITOR] = [this] { OnConfigEditor(); };
    map.commands[ID_CONFIG_VIEWER_OUTPUTSIGNAL] = [this] { OnConfigViewerOutputSignal(); };
    map.commands[ID_CONFIG_VIEWER_FIELD] = [this] { OnConfigViewerField(); };
    map.commands[ID_CONFIG_VIEWER_SMATRIX] = [this] { OnConfigViewerSmatrix(); };
    map.commands[ID_CONFIG_VIEWER_DIRECTIONALPATTERN] = [this] { OnConfigViewerDirectionalPattern(); };
    map.commands[ID_CONFIG_SETUP] = [this] { ResolveExternalPrograms(); };
    map.commands[ID_VIEW_STATISTICS] = [this] { OnViewStatistics(); };
    map.commands[ID_CONFIG_FORMAT_OUTPUTDATAFILE] = [this] { OnConfigFormatOutputDataFile(); };
    map.commands[ID_CONFIG_SOUND_MELODY] = [this] { OnConfigSoundMelody(); };

    CPlavo_HDoc *doc = GetDocument();
    if (!doc)
        return;
    // Copied into the handler of every id in the list below. It captures the document by value as
    // a pointer, since the local variable is gone when the menus ask.
    const auto whenIdle = [doc](CCmdUI *ui) { ui->Enable(doc->IsIdle()); };
    for (UINT id : std::initializer_list<UINT>{ID_RUN_RUN, ID_RUN_SKIPSTEP, ID_RUN_BACKSTEP, ID_RUN_RESTARTALL, ID_RUN_STARTSTEP,
                    ID_RUN_RESTARTSTEP, ID_FILE_CLOSE})
        map.updateHandlers[id] = whenIdle;
    map.updateHandlers[ID_RUN_STOP] = [doc](CCmdUI *ui) { ui->Enable(!doc->IsIdle()); };
    map.updateHandlers[ID_VIEW_TOPOLOGY] = [doc](CCmdUI *ui) { ui->SetCheck(doc->IsTopologyOutput()); };
    map.updateHandlers[ID_VIEW_FIELD] = [doc](CCmdUI *ui) { ui->SetCheck(doc->IsFieldOutput()); };
    map.updateHandlers[ID_VIEW_FIELD_1] = [doc](CCmdUI *ui) {
        ui->Enable(doc->IsFieldOutput() && doc->IsTopologyOutput());
    };
    map.updateHandlers[ID_CONFIG_SINCHRONIZATION] = [doc](CCmdUI *ui) {
        ui->Enable(doc->IsFieldOutput());
        ui->SetCheck(doc->IsSinchr());
    };
    map.updateHandlers[ID_CONFIG_SOUND] = [doc](CCmdUI *ui) { ui->SetCheck(doc->IsSound()); };
    map.updateHandlers[ID_CONFIG_AUTORUN] = [](CCmdUI *ui) { ui->SetCheck(IsAutoRun()); };
    // The export reads the sums a run is adding to and sets its status.
    map.updateHandlers[ID_CONFIG_DIRECTIONALPATTERN] = [doc](CCmdUI *ui) {
        ui->Enable(doc->IsIdle() && !doc->IsCalcThreadAlive());
    };
    map.updateHandlers[ID_VIEW_DIRECTIONALPATTERN] = [doc](CCmdUI *ui) {
        ui->Enable(doc->GetIndanOutput()->GetFieldIntegrated().IsActive());
    };
}

// Stops the calculation before the window goes. The base class is not called, and the result is
// TRUE with or without a document.
BOOL CPlavo_HView::DestroyWindow()
{
    if (CPlavo_HDoc *doc = GetDocument())
        doc->Stop();
    return TRUE;
}

void CPlavo_HView::OnDraw(CDC *pDC)
{
    // The view shows nothing but its background; on paper that is the
    // paper itself, not a block of the screen's colour.
    if (!pDC || pDC->IsPrinting())
        return;
    RECT rect;
    GetClientRect(&rect);
    // A DC of the window is prepared with the view's mapping and scroll position only to convert
    // the client rectangle from pixels to logical units; the fill itself goes to pDC.
    CClientDC dc(this);
    OnPrepareDC(&dc);
    dc.DPtoLP(&rect);
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    // In MM_HIMETRIC y grows upwards, so an unscrolled client area from 0 down to its height
    // converts to top 0 and a negative bottom. The swap puts the smaller value first again.
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    pDC->FillSolidRect(&rect, m_BackgroundColor);
}

void CPlavo_HView::OnInitialUpdate()
{
    // MM_HIMETRIC counts hundredths of a millimetre, so the scroll area is 180 mm square.
    const SIZE size{18000, 18000};
    SetScrollSizes(MM_HIMETRIC, size, size, size);
    // Defaults go in first; ReadSettings then replaces only the names for which the profile holds
    // a value.
    ResolveExternalPrograms();
    ReadSettings();
    // An unattended run reads the task and its steps itself, where a Stop
    // ends the run as it ends the read.
    if (!IsAutoRun())
        ShowStepInfo();
    CPlavo_HDoc *doc = GetDocument();
    if (IsAutoFieldDisplay()) {
        ResolveExternalPrograms();
        SaveSettings();
        doc->SetFieldOutput(1);
    }
    if (IsAutoRun()) {
        // Not started by the user, so a refusal goes to the console and the status line without a
        // message box that would hold up an unattended run. The field output was switched on
        // above, before the thread can start.
        StartRun(true, false);
        if (IsAutoFieldDisplay()) {
            SetFieldDisplayView(this);
            doc->SetSinchr(1);
            PauseOneSecond();
        }
    }
    SaveSettings();
}

// Loads each key on its own: an empty or unreadable flag, name or format leaves what is already
// set, so a partly filled profile is accepted.
void CPlavo_HView::ReadSettings()
{
    CPlavo_HDoc *doc = GetDocument();
    const struct
    {
        const char *key;
        void (CPlavo_HDoc::*set)(std::string);
    } programs[] = {
        {"ExternEditorName", &CPlavo_HDoc::SetEditorName},
        {"ExternViewerName", &CPlavo_HDoc::SetSignalViewerName},
        {"ExternUmxFluxerName", &CPlavo_HDoc::SetFieldViewerName},
        {"ExternDirectPatViewerName", &CPlavo_HDoc::SetPatternViewerName},
        {"ExternSmatrixViewerName", &CPlavo_HDoc::SetSMatrixViewerName},
    };
    for (const auto &p : programs) {
        const std::string value = ReadKey(p.key);
        if (!value.empty())
            (doc->*p.set)(ProgramName(value.c_str()));
    }
    const std::string colour = ReadKey("BackGroundColor");
    // The colour is stored as the decimal value of the COLORREF: white, 255 in all three parts, is
    // 16777215. Text that is no number gives 0, which is black.
    if (!colour.empty())
        m_BackgroundColor = static_cast<COLORREF>(std::strtol(colour.c_str(), nullptr, 10));

    const struct
    {
        const char *key;
        void (*set)(const char *);
    } formats[] = {
        {"OutputFormatnT", &SetFormatnT},     {"OutputFormatdT", &SetFormatdT},
        {"OutputFormatnB", &SetFormatnB},     {"OutputFormatdInp", &SetFormatdInp},
        {"OutputFormatdOut", &SetFormatdOut}, {"OutputFormatdOutField", &SetFormatdOutField},
    };
    for (const auto &f : formats) {
        const std::string value = ReadKey(f.key);
        if (!value.empty())
            f.set(value.c_str());
    }
    int flag = 0;
    // sscanf returns EOF for an empty string and 0 for text without a number, so only a parsed
    // number reaches the document.
    if (std::sscanf(ReadKey("OutputSinchrFlagdOutField").c_str(), "%d", &flag) == 1)
        doc->SetSinchr(flag);
    if (std::sscanf(ReadKey("OutputFlagdOutField").c_str(), "%d", &flag) == 1)
        doc->SetFieldOutput(flag);
    const std::string sound = ReadKey("SoundEffectsFlag");
    int soundFlag = 0;
    if (!sound.empty() && ApplySoundEffectsValue(sound.c_str(), &soundFlag))
        doc->SetSound(soundFlag);
}

// Writes the whole set, whichever setting changed. A new setting needs its key both here and in
// ReadSettings, in the same format, or it will not survive a restart.
void CPlavo_HView::SaveSettings()
{
    CPlavo_HDoc *doc = GetDocument();
    if (!doc)
        return;
    WriteKey("ExternEditorName", ProgramName(doc->GetEditorName()));
    WriteKey("ExternViewerName", ProgramName(doc->GetSignalViewerName()));
    WriteKey("ExternUmxFluxerName", ProgramName(doc->GetFieldViewerName()));
    WriteKey("ExternDirectPatViewerName", ProgramName(doc->GetPatternViewerName()));
    WriteKey("ExternSmatrixViewerName", ProgramName(doc->GetSMatrixViewerName()));
    WriteKey("BackGroundColor", Decimal(static_cast<int>(m_BackgroundColor)));
    WriteKey("OutputSinchrFlagdOutField", Decimal(doc->IsSinchr()));
    WriteKey("OutputFlagdOutField", Decimal(doc->GetFieldOutputSetting()));
    WriteKey("OutputFormatnT", GetFormatnT());
    WriteKey("OutputFormatdT", GetFormatdT());
    WriteKey("OutputFormatnB", GetFormatnB());
    WriteKey("OutputFormatdInp", GetFormatdInp());
    WriteKey("OutputFormatdOut", GetFormatdOut());
    WriteKey("OutputFormatdOutField", GetFormatdOutField());
    WriteKey("SoundEffectsFlag", FormatSoundEffectsValue(doc->IsSound()));
}

void CPlavo_HView::ShowStepInfo()
{
    ReadStepAndShow(false);
}

void CPlavo_HView::ReadStepAndShow(bool next)
{
    CPlavo_HDoc *doc = GetDocument();
    if (!doc || !doc->IsIdle() || m_bBusy)
        return;
    // The read below lets the window handle further commands. While the flag stands, StartRun and
    // this method return at once.
    m_bBusy = 1;
    // The window answers while the task is read: Stop ends the read.
    doc->ReadStepBesideWindow(next);
    PostStepInfo(doc);
    m_bBusy = 0;
}

void CPlavo_HView::OnRunRun()
{
    StartRun(true, true);
}

void CPlavo_HView::OnRunStartStep()
{
    StartRun(false, true);
}

// A single step is also refused while the document is busy; a run over all steps tests only
// IsRunning and the view's own flag. Every way out after the flag is set must clear it, or later
// runs would be turned away.
void CPlavo_HView::StartRun(bool allSteps, bool userStarted)
{
    CPlavo_HDoc *doc = GetDocument();
    if (m_bBusy || doc->IsRunning() || (!allSteps && doc->IsBusy()))
        return;
    m_bBusy = 1;
    std::string refusal;
    // The task is read for the files its steps write while the window
    // answers.
    if (!doc->BeginRunBesideWindow(&refusal, allSteps)) {
        // Refused before anything is written; the user who asked is told,
        // in a box of the program as its other messages. A program or task
        // that closes starts nothing and says nothing.
        if (refusal.empty()) {
            m_bBusy = 0;
            return;
        }
        ConsoleLog("ERROR: %s", refusal.c_str());
        ShowStatusMessage(refusal.c_str());
        if (userStarted)
            ShowKernelMessage(refusal.c_str());
        m_bBusy = 0;
        return;
    }
    // Created suspended so that the document holds the thread pointer before any of its code runs.
    CWinThread *thread = AfxBeginThread(allSteps ? &CPlavo_HDoc::CalcAllStepsThreadProc
                                                 : &CPlavo_HDoc::CalcOneStepThreadProc,
                                        doc, 0, 0, CREATE_SUSPENDED);
    if (thread) {
        doc->SetThread(thread);
        // Read while the thread still waits: once it runs it rewrites the
        // status text, and its own texts must come after this one.
        if (allSteps)
            PostStepInfo(doc);
        thread->ResumeThread();
    } else {
        // The document has already begun the run, and no thread will come to end it, so it has to
        // be told here.
        doc->AbandonRun();
        ShowStatusMessage("Can't open thread for read data");
    }
    m_bBusy = 0;
}

// Also the first half of the skip, back and restart commands. Clearing the flag lets the read that
// follows pass the check in ReadStepAndShow.
void CPlavo_HView::OnRunStop()
{
    GetDocument()->Stop();
    m_bBusy = 0;
}

void CPlavo_HView::OnRunSkipStep()
{
    if (GetDocument()->IsBusy())
        return;
    OnRunStop();
    ReadStepAndShow(true);
}

// PrevStep moves the position first, then the step now current is read. Skipping forward needs no
// such move, because the read itself is asked for the next step.
void CPlavo_HView::OnRunBackStep()
{
    if (GetDocument()->IsBusy())
        return;
    OnRunStop();
    GetDocument()->PrevStep();
    ShowStepInfo();
}

// Unlike skip and back this does not turn away when the document is busy, so it also stops a
// calculation under way. The read at the end takes place only if the document is idle by then.
void CPlavo_HView::OnRunRestartAll()
{
    OnRunStop();
    PauseOneSecond();
    GetDocument()->ResetStep();
    ShowStepInfo();
}

// The position is not moved: the same step is read from the task again.
void CPlavo_HView::OnRunRestartStep()
{
    OnRunStop();
    ShowStepInfo();
}

void CPlavo_HView::OnViewTopology()
{
    if (GetDocument()->IsBusy()) {
        ShowKernelMessage("The topology file is written when the calculation is stopped or finished.");
        return;
    }
    GetDocument()->SwitchTopology();
    SaveSettings();
}

// Allowed during a calculation, unlike the topology switch.
void CPlavo_HView::OnViewField()
{
    GetDocument()->SwitchFieldOutput();
    SaveSettings();
}

void CPlavo_HView::OnConfigSinchronization()
{
    GetDocument()->SwitchSinchr();
    SaveSettings();
}

void CPlavo_HView::OnConfigSound()
{
    GetDocument()->SwitchSound();
    SaveSettings();
}

void CPlavo_HView::OnConfigAutorun() { ToggleAutoRun(); }

void CPlavo_HView::OnConfigDirectionalPattern()
{
    CPlavo_HDoc *doc = GetDocument();
    // The same test as in the menu's update handler, made again when the command arrives, because
    // the menu state may be older than the run's.
    if (doc->IsIdle() && !doc->IsCalcThreadAlive())
        doc->ExportToDirectionalPattern();
}

void CPlavo_HView::OnConfigColorBackground()
{
    CColorDialog dialog(m_BackgroundColor);
    if (dialog.DoModal() != IDOK)
        return;
    m_BackgroundColor = dialog.GetColor();
    SaveSettings();
    // Invalidate only marks the window for repainting; UpdateWindow has it drawn at once in the
    // new colour.
    Invalidate();
    UpdateWindow();
}

void CPlavo_HView::OnFileSaveAs()
{
    const QString chosen = QFileDialog::getSaveFileName(nullptr, QString(), QStringLiteral("*.tpl"),
                                                        QStringLiteral("*.tpl"));
    if (chosen.isEmpty())
        return;
    QString target = chosen;
    // Only a name without a suffix gets one: "task" becomes "task.tpl", while "task.txt" stays as
    // typed.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".tpl");
    SaveTaskCopy(target.toLocal8Bit().toStdString());
}

// Copies into a temporary file beside the target and renames it over the target at the end, so
// readers see the old file or the complete new one.
bool CPlavo_HView::SaveTaskCopy(const std::string &target)
{
    namespace fs = std::filesystem;
    CPlavo_HDoc *doc = GetDocument();
    const std::string source = doc->m_strPathName;
    std::error_code error;
    // Writing a file onto itself would empty it before it is read.
    if (fs::equivalent(source, target, error))
        return false;
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return false;
    // Same directory as the target, because a rename works only within one file system. mkstemp
    // replaces the X's in the string itself, so temp then holds the real name.
    std::string temp = target + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    // Only the reserved name is needed; the stream below opens the file again by that name.
    close(fd);
    bool ok;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << in.rdbuf();
        // An empty task gives nothing to stream, which is not a failure.
        ok = out.good() || (in.peek() == EOF && out.is_open());
        out.close();
        ok = ok && !out.fail();
    }
    if (ok) {
        // mkstemp creates the file for its owner alone. The usual read rights are given before the
        // rename, so the target never appears without them; the rename's result then replaces this
        // call's error.
        fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::others_read, error);
        fs::rename(temp, target, error);
        ok = !error;
    }
    if (!ok) {
        fs::remove(temp, error);
        return false;
    }
    // Changed last, so that after any failure the document still names its old file.
    doc->m_strPathName = target;
    return true;
}

// Parameters and topology are copied into the dialog, but output and timing are shared by pointer,
// so no calculation may change them while the dialog is open. Everything is filled in before
// CalcStatistics works on it.
int CPlavo_HView::ShowStatistics()
{
    CPlavo_HDoc *doc = GetDocument();
    CUmxDialogStatistics dialog;
    dialog.m_nStep = doc->GetStep();
    ReplaceOwnedText(dialog.m_pErrorText, doc->GetStatusText());
    dialog.m_Param = *doc->GetIndanParam();
    dialog.m_Topology = *doc->GetIndanTopology();
    dialog.m_pOutput = doc->GetIndanOutput();
    dialog.m_pTiming = doc->GetComputation();
    dialog.CalcStatistics();
    if (dialog.DoModal() != IDOK)
        return 0;
    return dialog.m_nDirection;
}

void CPlavo_HView::OnViewStatistics()
{
    CPlavo_HDoc *doc = GetDocument();
    // Between two steps of a run its thread reads the next step into what
    // the statistics would copy.
    if (!doc->IsIdle() || doc->IsCalcThreadAlive()) {
        ShowKernelMessage("Statistics is shown when the calculation is stopped or finished.");
        return;
    }
    // When the first dialog closes without a step choice, nothing was read and the status line
    // needs no update.
    int direction = ShowStatistics();
    if (direction != -1 && direction != 1)
        return;
    // Each dialog's answer picks the next step to show. After -1, PrevStep moves and the read
    // takes the current step; after +1 the read itself advances. A 0 ends the loop, and the status
    // line then shows the step reached.
    while (direction == -1 || direction == 1) {
        if (direction < 0)
            doc->PrevStep();
        // Read while the window answers; a read stopped shows no statistics.
        if (!doc->ReadStepBesideWindow(direction > 0))
            break;
        direction = ShowStatistics();
    }
    PostStepInfo(doc);
}

void CPlavo_HView::OnConfigFormatOutputDataFile()
{
    // Saving is passed in as a callback, so the dialog code needs no knowledge of the profile. It
    // captures this view, which must exist as long as the callback can be called.
    EditOutputFormats([this] { SaveSettings(); });
}

void CPlavo_HView::OnConfigSoundMelody()
{
    m_SoundProp.EditMelodies([this] { SaveSettings(); });
}
