// "Calculate deviation directional pattern": the pattern of an emitter file
// at the angles of a required pattern, written beside the required values.
#pragma once

#include "cdialog.h"

class CDeviatDirPat : public CDialog
{
public:
    explicit CDeviatDirPat(CWnd *pParent = nullptr);
    ~CDeviatDirPat() override;

    void UmxBuildMessageMap(MfcMessageMap &map) override;
    void DoDataExchange(CDataExchange *pDX) override;
    // Stays open when the table cannot be made.
    void OnOK() override;
    void OnChangeDatFile();
    void OnChangeOptFile();
    // A chosen table name is calculated at once.
    void OnChangeDevFile();
    // The arrays' error, if any, is shown; true when the table was written.
    bool CalculateDeviation();

    char *m_sDeviation = nullptr;
    char *m_sEmitters = nullptr;
    char *m_sRequired = nullptr;
};
