// "Set format for output data file": the six printf formats of the result
// files as texts. "Set default" (id 2) ends with OK and asks the caller to
// restore the defaults; Escape and the close box cancel.
#pragma once

#include "cdialog.h"

#include <functional>

class CUmxQZH_DialogFormatOutFile : public CDialog
{
public:
    enum Format
    {
        FORMAT_NT,
        FORMAT_DT,
        FORMAT_NB,
        FORMAT_DINP,
        FORMAT_DOUT,
        FORMAT_DOUTFIELD,
        FORMAT_COUNT,
    };

    explicit CUmxQZH_DialogFormatOutFile(CWnd *pParent = nullptr);
    ~CUmxQZH_DialogFormatOutFile() override;

    void UmxBuildMessageMap(MfcMessageMap &map) override;
    void DoDataExchange(CDataExchange *pDX) override;

    void OnSetDefault();
    void SetFormat(Format which, const char *text);
    const char *GetFormat(Format which) const { return m_pFormat[which]; }

    int m_bDefaults = 0;
    // In the order of the enum; owned.
    char *m_pFormat[FORMAT_COUNT] = {};
};

// The view's command: the dialog on the current formats; OK stores the texts
// through the validating setters, tells the user when one was replaced, and
// saves the settings; "Set default" then restores the defaults, saves them
// too (so the profile never keeps what the running kernel dropped) and shows
// the dialog again.
void EditOutputFormats(const std::function<void()> &saveSettings);
