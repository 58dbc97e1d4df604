/*
 * Connects the two melody pages with the stored melodies. EditMelodies works on copies in the page
 * members, so a cancelled sheet leaves the stored melodies unchanged.
 */
#include "umxsoundeffprop.h"

CUmxSoundEffProp::CUmxSoundEffProp(LPCTSTR pszCaption, CWnd *pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
    // The sheet keeps pointers to its pages, which is why they are members that live as long as it
    // does. The order of the calls is the order of the tabs.
    AddPage(&m_StepPage);
    AddPage(&m_AllPage);
    m_StepPage.SetCaption("Step finish calculation");
    m_AllPage.SetCaption("All finish calculation");
}

CUmxSoundEffProp::~CUmxSoundEffProp() = default;

int CUmxSoundEffProp::EditMelodies(const std::function<void()> &saveSettings)
{
    m_StepPage.m_nInterval = GetStepFinishMelodyDuration();
    GetStepFinishMelodyNotes(m_StepPage.m_nNotes);
    m_AllPage.m_nInterval = GetAllFinishMelodyDuration();
    GetAllFinishMelodyNotes(m_AllPage.m_nNotes);
    const int result = DoModal();
    if (result != IDOK)
        return result;
    SetAllFinishMelodyNotes(m_AllPage.m_nNotes);
    SetAllFinishMelodyDuration(m_AllPage.m_nInterval);
    SetStepFinishMelodyNotes(m_StepPage.m_nNotes);
    SetStepFinishMelodyDuration(m_StepPage.m_nInterval);
    if (saveSettings)
        saveSettings();
    return result;
}
