// The view of one kernel task: draws its background and carries every task
// command of the window (runs, steps, output switches, Save As, the editor
// and the viewers) and the kernel's settings in the private profile.
#pragma once

#include "afxcommandids.h"
#include "cscrollview.h"
#include "gditypes.h"
#include "mfctypes.h"
#include "umxsoundeffprop.h"

#include <string>

class CPlavo_HDoc;

// Kernel command ids.
enum
{
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_EDIT = 32771,
    ID_RUN_RUN = 32773,
    ID_RUN_STOP = 32774,
    ID_CONFIG_EDITOR = 32775,
    ID_RUN_SKIPSTEP = 32776,
    ID_RUN_BACKSTEP = 32777,
    ID_RUN_RESTARTALL = 32778,
    ID_RUN_STARTSTEP = 32779,
    ID_RUN_RESTARTSTEP = 32780,
    ID_VIEW_STATISTICS = 32781,
    ID_VIEW_TOPOLOGY = 32783,
    ID_VIEW_FIELD = 32784,
    ID_VIEW_OUTPUT = 32785,
    ID_CONFIG_COLOR_BACKGROUND = 32793,
    ID_CONFIG_FORMAT_OUTPUTDATAFILE = 32794,
    ID_CONFIG_VIEWER_OUTPUTSIGNAL = 32796,
    ID_VIEW_FIELD_1 = 32802,
    ID_CONFIG_VIEWER_FIELD = 32803,
    ID_CONFIG_SINCHRONIZATION = 32804,
    ID_CONFIG_SOUND = 32808,
    ID_CONFIG_SOUND_MELODY = 32810,
    ID_CONFIG_SMATRIX = 32813,
    ID_CONFIG_VIEWER_SMATRIX = 32814,
    ID_CONFIG_AUTORUN = 32815,
    ID_CONFIG_SETUP = 32817,
    ID_VIEW_DIRECTIONALPATTERN = 32818,
    ID_CONFIG_VIEWER_DIRECTIONALPATTERN = 32820,
    ID_CONFIG_DIRECTIONALPATTERN = 32821,
};

class UmxPlavoScrollView : public CScrollView
{
};

class CPlavo_HView : public UmxPlavoScrollView
{
public:
    CPlavo_HView();
    ~CPlavo_HView() override;
    CPlavo_HView(const CPlavo_HView &) = delete;
    CPlavo_HView &operator=(const CPlavo_HView &) = delete;

    CPlavo_HDoc *GetDocument() const;

    void UmxBuildMessageMap(MfcMessageMap &map) override;
    void OnDestroy() override {}
    BOOL DestroyWindow() override;
    void OnDraw(CDC *pDC) override;
    void OnInitialUpdate() override;

    void OnRunRun();
    void OnRunStop();
    void OnRunSkipStep();
    void OnRunBackStep();
    void OnRunRestartAll();
    void OnRunStartStep();
    void OnRunRestartStep();
    void OnViewTopology();
    void OnViewField();
    void OnConfigSinchronization();
    void OnConfigSound();
    void OnConfigAutorun();
    void OnConfigDirectionalPattern();
    void OnFileSaveAs();
    void OnConfigColorBackground();

    // The editor and the viewers: start the program of the purpose; when it
    // cannot start, say so and let the user choose it (not started again).
    void OnEditEdit();
    void OnViewOutput();
    void OnViewField1();
    void OnConfigSmatrix();
    void OnViewDirectionalPattern();
    // Choose the program of a purpose with a file dialog.
    void OnConfigEditor();
    void OnConfigViewerOutputSignal();
    void OnConfigViewerField();
    void OnConfigViewerSmatrix();
    void OnConfigViewerDirectionalPattern();
    // Every empty program name gets its default.
    void ResolveExternalPrograms();

    void OnViewStatistics();
    void OnConfigFormatOutputDataFile();
    void OnConfigSoundMelody();

    // The statistics of the current step; the step choice made in it
    // (-1 previous, +1 next), 0 after OK or Cancel.
    int ShowStatistics();

    // Copies the task file to target and makes target the document's file.
    // False, with the old name kept, when both name one file or the copy
    // fails; the target is never left half written.
    bool SaveTaskCopy(const std::string &target);

    void SaveSettings();
    void ReadSettings();
    void ShowStepInfo();

    COLORREF GetBackgroundColor() const { return m_BackgroundColor; }

    CUmxSoundEffProp m_SoundProp{"Sound Effects"};

private:
    enum ExternalPurpose
    {
        PURPOSE_EDITOR,
        PURPOSE_SIGNAL_VIEWER,
        PURPOSE_FIELD_VIEWER,
        PURPOSE_SMATRIX_VIEWER,
        PURPOSE_PATTERN_VIEWER,
    };
    // Longer names do not fit the profile key; they are cut rather than refused.
    static std::string ProgramName(const char *name);
    void StartExternal(ExternalPurpose purpose);
    // Run (all steps) or Run Step; a run refused because another window
    // writes the task's files says why, with a box when the user asked.
    void StartRun(bool allSteps, bool userStarted);
    // Reads the current step (the next one: `next`) while the window answers
    // and shows its state.
    void ReadStepAndShow(bool next);
    void ChooseExternal(ExternalPurpose purpose);

    COLORREF m_BackgroundColor = 0;
    int m_bBusy = 0;
};
