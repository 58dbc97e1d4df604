// "Block": one block of a step's #TOPOLOGY section, its limits with captions
// fitting its kind, its first ten vertices and the memory it took. Walked
// with Previous and Next by the statistics dialog; it changes no block.
#pragma once

#include "cdialog.h"

class CUmxQZH_BlockList;
class CUmxQZH_IndanParam;

class CUmxQZH_DialogBlock : public CDialog
{
public:
    static constexpr int kShownPoints = 10;

    explicit CUmxQZH_DialogBlock(CWnd *pParent = nullptr);
    ~CUmxQZH_DialogBlock() override;

    void UmxBuildMessageMap(MfcMessageMap &map) override;
    void DoDataExchange(CDataExchange *pDX) override;
    void OnOK() override;

    void FillBlock();
    void OnCancelButton();
    void OnNextBlock();
    void OnPrevBlock();

    const CUmxQZH_IndanParam *m_pParam = nullptr;
    const CUmxQZH_BlockList *m_pBlock = nullptr;
    int m_nIndex = 0;
    char *m_pPointText[2 * kShownPoints] = {};
    int m_nNumber = 0;
    int m_nType = 0;
    double m_dMemory = 0;
    int m_nPointCount = 0;
    char *m_pKeyword = nullptr;
    char *m_pText1 = nullptr;
    char *m_pText2 = nullptr;
    char *m_pText3 = nullptr;
    char *m_pMaterial = nullptr;
    double m_dX0 = 0;
    double m_dY0 = 0;
    char *m_pX[kShownPoints] = {};
    char *m_pY[kShownPoints] = {};
    char *m_pCaption[4] = {};
    double m_dLimit[4] = {};
    char *m_pLongUnitName = nullptr;

private:
    void FreeTexts();
    // The vertex pairs take the working texts again.
    void CopyPointTexts();
};
