// The two melodies of a kernel: melody 0 when a step is finished, melody 1
// when the last step of the task is finished. Process-wide; written on the
// GUI thread, played on the calculation thread.
#pragma once

#include <string>

// Notes 0 .. 11 are C .. B of one octave; 12 (or any other index) ends a melody.
constexpr int kMelodyNoteCount = 12;
constexpr int kMelodyEndNote = 12;
int MelodyNoteTone(int note);

// Durations are kept in 1 .. 60000 ms.
void SetStepFinishMelodyDuration(int ms);
void SetAllFinishMelodyDuration(int ms);
int GetStepFinishMelodyDuration();
int GetAllFinishMelodyDuration();
// Twelve note indices; a note outside 0 .. 11 ends the melody there and the
// positions after it keep their tones. Null does nothing.
void SetStepFinishMelodyNotes(const int *notes);
void SetAllFinishMelodyNotes(const int *notes);
void GetStepFinishMelodyNotes(int *notes);
void GetAllFinishMelodyNotes(int *notes);

void PlayStepFinishMelody(int step);
void PlayAllFinishMelody();
void PlayStoredMelody(int melody);
// A 0-ended list: a negative entry sets the duration of the tones after it,
// a positive one is a tone in Hz.
void PlayMelody(const int *melody);
void BeepNote(int tone, int durationMs);

// The profile value: sound flag, the two durations, the notes of melody 0
// and of melody 1, 27 integers separated by blanks.
std::string FormatSoundEffectsValue(int soundFlag);
// Applies durations and notes only when all 27 integers are there; the
// sound flag is handed back for the document's switch.
bool ApplySoundEffectsValue(const char *text, int *soundFlag);

// The kernel core plays the melodies through these from now on.
void InstallFinishMelodies();
// Back to the melodies of program start.
void ResetMelodies();

// Where the tones go; null gives the layer's Beep back.
using UmxMelodyBeeper = void (*)(int tone, int durationMs);
void SetMelodyBeeper(UmxMelodyBeeper beeper);
