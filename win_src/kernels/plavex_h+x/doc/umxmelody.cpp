/*
 * Keeps the two finish melodies in a process-wide table and plays them. A stored melody has the
 * same form as the list PlayMelody takes, so playing one means copying its record and walking
 * through it, with every tone going out through BeepNote. The setters translate note indices into
 * tones and the getters translate them back, which is also how the profile value is written and
 * read. The kernel core calls the play functions only after InstallFinishMelodies has registered
 * them.
 */
#include "umxmelody.h"

#include "beep.h"
#include "umxqzhrectnode.h"

#include <atomic>
#include <cstdio>

namespace {

// Tones in Hz by note index. GetNotes searches this table backwards from tone to index, so the
// values have to differ.
const int kTones[kMelodyNoteCount] = {262, 277, 294, 311, 330, 349, 370, 392, 415, 440, 466, 494};

// Position 0: minus the duration; 1 .. 12 tones; 13 the end (or the 13th
// tone of the initial melody 0); 14 always ends.
constexpr int kRecordSize = 15;
// Each entry is atomic by itself, as the GUI thread may write while the calculation thread reads;
// the record as a whole is not.
std::atomic<int> g_melodies[2][kRecordSize];
std::atomic<UmxMelodyBeeper> g_beeper{nullptr};

// The minus sign is what tells a duration from a tone in the list. The lower limit matters: a 0
// would be read as the end mark and silence the melody.
void SetDuration(int melody, int ms)
{
    if (ms < 1)
        ms = 1;
    if (ms > 60000)
        ms = 60000;
    g_melodies[melody][0] = -ms;
}

void SetNotes(int melody, const int *notes)
{
    if (!notes)
        return;
    for (int i = 0; i < kMelodyNoteCount; ++i) {
        const int note = notes[i];
        if (note < 0 || note >= kMelodyNoteCount) {
            g_melodies[melody][i + 1] = 0;
            return;
        }
        g_melodies[melody][i + 1] = kTones[note];
    }
    // With all twelve notes set the end moves to position 13, which also removes the extra high C
    // of the initial melody 0.
    g_melodies[melody][kMelodyNoteCount + 1] = 0;
}

void GetNotes(int melody, int *notes)
{
    if (!notes)
        return;
    for (int i = 0; i < kMelodyNoteCount; ++i) {
        const int tone = g_melodies[melody][i + 1];
        // An end mark or a tone outside the table reads back as 12. The loop does not stop there,
        // so notes kept behind an end mark are returned too.
        notes[i] = kMelodyEndNote;
        for (int k = 0; k < kMelodyNoteCount; ++k)
            if (kTones[k] == tone)
                notes[i] = k;
    }
}

struct InitialMelodies
{
    // Fills the table during static initialisation, so both melodies exist before main starts.
    InitialMelodies() { ResetMelodies(); }
};
const InitialMelodies g_initialMelodies;

}  // namespace

int MelodyNoteTone(int note)
{
    return note >= 0 && note < kMelodyNoteCount ? kTones[note] : 0;
}

void ResetMelodies()
{
    g_melodies[0][0] = -20;
    g_melodies[1][0] = -100;
    for (int i = 0; i < kMelodyNoteCount; ++i) {
        g_melodies[0][i + 1] = kTones[i];
        g_melodies[1][i + 1] = kTones[kMelodyNoteCount - 1 - i];
    }
    // Melody 0 climbs to the C an octave higher until notes are first set.
    g_melodies[0][13] = 523;
    g_melodies[1][13] = 0;
    g_melodies[0][14] = 0;
    g_melodies[1][14] = 0;
}

void SetStepFinishMelodyDuration(int ms) { SetDuration(0, ms); }
void SetAllFinishMelodyDuration(int ms) { SetDuration(1, ms); }
int GetStepFinishMelodyDuration() { return -g_melodies[0][0]; }
int GetAllFinishMelodyDuration() { return -g_melodies[1][0]; }
void SetStepFinishMelodyNotes(const int *notes) { SetNotes(0, notes); }
void SetAllFinishMelodyNotes(const int *notes) { SetNotes(1, notes); }
void GetStepFinishMelodyNotes(int *notes) { GetNotes(0, notes); }
void GetAllFinishMelodyNotes(int *notes) { GetNotes(1, notes); }

void PlayStepFinishMelody(int) { PlayStoredMelody(0); }
void PlayAllFinishMelody() { PlayStoredMelody(1); }

void PlayStoredMelody(int melody)
{
    if (melody != 0 && melody != 1)
        return;
    int copy[kRecordSize];
    for (int i = 0; i < kRecordSize; ++i)
        copy[i] = g_melodies[melody][i];
    // Guarantees an end mark inside the copy, without which PlayMelody could read past the array.
    copy[kRecordSize - 1] = 0;
    PlayMelody(copy);
}

void PlayMelody(const int *melody)
{
    if (!melody)
        return;
    int duration = 0;
    // The list -100, 262, 294, 0 plays two tones of 100 ms each.
    for (const int *entry = melody; *entry; ++entry) {
        if (*entry < 0)
            duration = -*entry;
        else
            BeepNote(*entry, duration);
    }
}

void BeepNote(int tone, int durationMs)
{
    if (tone == 0)
        return;
    // The pointer is loaded once, so the test and the call see the same beeper even if another
    // thread replaces it.
    if (const UmxMelodyBeeper beeper = g_beeper.load())
        beeper(tone, durationMs);
    else
        Beep(static_cast<DWORD>(tone), static_cast<DWORD>(durationMs));
}

std::string FormatSoundEffectsValue(int soundFlag)
{
    int notes[2][kMelodyNoteCount];
    GetStepFinishMelodyNotes(notes[0]);
    GetAllFinishMelodyNotes(notes[1]);
    std::string text = std::to_string(soundFlag) + " " + std::to_string(GetStepFinishMelodyDuration()) + " "
                     + std::to_string(GetAllFinishMelodyDuration());
    for (const auto &melody : notes)
        for (int note : melody)
            text += " " + std::to_string(note);
    return text;
}

bool ApplySoundEffectsValue(const char *text, int *soundFlag)
{
    if (!text)
        return false;
    // One flag, two durations and twice twelve notes: melody 0 starts at index 3, melody 1 at
    // index 15. Nothing is applied before the count has been checked, so a short value changes no
    // setting.
    int v[27];
    const int read = std::sscanf(text, "%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d",
                                 &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11],
                                 &v[12], &v[13], &v[14], &v[15], &v[16], &v[17], &v[18], &v[19], &v[20], &v[21],
                                 &v[22], &v[23], &v[24], &v[25], &v[26]);
    if (read != 27)
        return false;
    if (soundFlag)
        *soundFlag = v[0];
    SetStepFinishMelodyDuration(v[1]);
    SetAllFinishMelodyDuration(v[2]);
    SetStepFinishMelodyNotes(v + 3);
    SetAllFinishMelodyNotes(v + 15);
    return true;
}

void InstallFinishMelodies()
{
    SetFinishMelodies(&PlayStepFinishMelody, &PlayAllFinishMelody);
}

void SetMelodyBeeper(UmxMelodyBeeper beeper) { g_beeper = beeper; }
