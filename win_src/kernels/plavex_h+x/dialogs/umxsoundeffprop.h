// "Sound Effects": the sheet of the two melody pages, the step melody first
// and the end-of-task melody second.
#pragma once

#include "cpropertysheet.h"
#include "umxsoundmel1.h"

#include <functional>

class CUmxSoundEffProp : public CPropertySheet
{
public:
    CUmxSoundEffProp(LPCTSTR pszCaption, CWnd *pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CUmxSoundEffProp() override;

    // The stored melodies into the pages, the sheet shown, and on OK the
    // pages' notes and durations back into the melodies (end-of-task melody
    // first, notes before duration), then save. IDOK or IDCANCEL.
    int EditMelodies(const std::function<void()> &saveSettings);

    CUmxSoundMel1 m_StepPage;
    CUmxSoundMel1 m_AllPage;
};
