// One melody page of the sound sheet: twelve note positions, each a column
// of radio buttons C .. B and End, and the duration of every note.
#pragma once

#include "cpropertypage.h"
#include "umxmelody.h"

class CUmxSoundMel1 : public CPropertyPage
{
public:
    CUmxSoundMel1();
    ~CUmxSoundMel1() override;

    void DoDataExchange(CDataExchange *pDX) override;

    void SetCaption(const char *text);

    // Owned; which melody the page edits.
    char *m_pCaption = nullptr;
    // Milliseconds.
    int m_nInterval = 1;
    // 0 C .. 11 B, 12 End, -1 when no button of the column is selected.
    int m_nNotes[kMelodyNoteCount];
};
