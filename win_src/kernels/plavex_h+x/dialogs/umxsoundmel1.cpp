/*
 * Keeps one melody in page members and exchanges it with the controls.
 */
#include "umxsoundmel1.h"

#include "ddx.h"
#include "kerneldialogids.h"
#include "kerneldialogtext.h"

CUmxSoundMel1::CUmxSoundMel1() : CPropertyPage(IDD_UMX_SOUND_MELODY1)
{
    for (int &note : m_nNotes)
        note = kMelodyEndNote;
    ReplaceOwnedText(m_pCaption, "");
}

CUmxSoundMel1::~CUmxSoundMel1()
{
    FreeOwnedText(m_pCaption);
}

void CUmxSoundMel1::SetCaption(const char *text)
{
    ReplaceOwnedText(m_pCaption, text);
}

void CUmxSoundMel1::DoDataExchange(CDataExchange *pDX)
{
    DDX_Text(pDX, IDC_UMXBLOCKDX7, m_nInterval);
    // Not enforced here: the melody clamps the duration when it is applied.
    DDV_MinMaxInt(pDX, m_nInterval, 1, 60000);
    DDX_Radio(pDX, IDC_UMXBLOCKDX8, m_nNotes[0]);
    // Columns lie 13 ids apart, one id for each of the notes C to B and End. Loop index 2 starts
    // at the base id plus 26 and fills m_nNotes[3].
    for (int i = 0; i < kMelodyNoteCount - 1; ++i)
        DDX_Radio(pDX, IDC_UmxSoundEffects_Sound98 + 13 * i, m_nNotes[i + 1]);
    ExchangeOwnedText(pDX, IDC_UMXBLOCKDX9, m_pCaption);
}
