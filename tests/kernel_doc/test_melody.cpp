// Melodies: the tones a stored melody plays, the notes and durations the
// setters keep, the 27-integer profile value in both directions.
#include "umxmelody.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Checks the stored melodies by swapping the beeper for a function that appends each tone and its
// duration to this list. The tests change notes or durations through the setters or the profile
// value, play a melody and compare the list. Melodies and beeper outlast a single test, so the
// fixture resets both before and after each one.
std::vector<std::pair<int, int>> g_played;

class MelodyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetMelodies();
        g_played.clear();
        SetMelodyBeeper([](int tone, int ms) { g_played.emplace_back(tone, ms); });
    }
    void TearDown() override
    {
        SetMelodyBeeper(nullptr);
        ResetMelodies();
    }
};

// Pairs each tone with the same duration, the form in which the beeper records a melody of even
// tempo.
std::vector<std::pair<int, int>> Tones(std::vector<int> tones, int ms)
{
    std::vector<std::pair<int, int>> result;
    for (int t : tones)
        result.emplace_back(t, ms);
    return result;
}

TEST_F(MelodyTest, InitialMelodiesPlayThirteenTonesUpAndTwelveDown)
{
    PlayStepFinishMelody(4);
    EXPECT_EQ(g_played, Tones({262, 277, 294, 311, 330, 349, 370, 392, 415, 440, 466, 494, 523}, 20));
    g_played.clear();
    PlayAllFinishMelody();
    EXPECT_EQ(g_played, Tones({494, 466, 440, 415, 392, 370, 349, 330, 311, 294, 277, 262}, 100));
}

TEST_F(MelodyTest, SettingAllTwelveNotesDropsTheThirteenthTone)
{
    // Notes 0 to 11 stand for 262 to 494 Hz. The initial melody holds these same twelve and then
    // 523, so only the last tone disappears.
    const int notes[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    SetStepFinishMelodyNotes(notes);
    PlayStoredMelody(0);
    EXPECT_EQ(g_played, Tones({262, 277, 294, 311, 330, 349, 370, 392, 415, 440, 466, 494}, 20));
}

TEST_F(MelodyTest, AnEndNoteStopsTheMelodyButLaterPositionsKeepTheirTones)
{
    // Note 12 ends the melody after the first tone. The 3s behind it are not stored: positions 2
    // to 11 read back as the initial 2 to 11.
    const int notes[12] = {0, 12, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    SetStepFinishMelodyNotes(notes);
    PlayStoredMelody(0);
    EXPECT_EQ(g_played, Tones({262}, 20));
    int got[12];
    GetStepFinishMelodyNotes(got);
    EXPECT_EQ(std::vector<int>(got, got + 12), (std::vector<int>{0, 12, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // A negative note ends the melody too and reads back as 12. Position 2 keeps its initial 9
    // instead of taking the 0 given here.
    const int negative[12] = {5, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    SetAllFinishMelodyNotes(negative);
    GetAllFinishMelodyNotes(got);
    EXPECT_EQ(got[0], 5);
    EXPECT_EQ(got[1], 12);
    EXPECT_EQ(got[2], 9);  // the earlier 440 Hz
}

TEST_F(MelodyTest, DurationsAreLimitedToOneMillisecondAndOneMinute)
{
    const struct
    {
        int given;
        int kept;
    } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {250, 250}, {60000, 60000}, {70000, 60000}};
    for (const auto &c : cases) {
        SetStepFinishMelodyDuration(c.given);
        SetAllFinishMelodyDuration(c.given);
        EXPECT_EQ(GetStepFinishMelodyDuration(), c.kept) << c.given;
        EXPECT_EQ(GetAllFinishMelodyDuration(), c.kept) << c.given;
    }
}

TEST_F(MelodyTest, PlayMelodyChangesDurationOnNegativeEntriesAndStopsAtZero)
{
    // A negative entry sets the duration of the tones after it: -30 gives 262 Hz 30 ms, and -40
    // holds for both 294 and 330. The 0 ends the list, so 440 is not played.
    const int list[] = {-30, 262, -40, 294, 330, 0, 440};
    PlayMelody(list);
    EXPECT_EQ(g_played, (std::vector<std::pair<int, int>>{{262, 30}, {294, 40}, {330, 40}}));
    g_played.clear();
    PlayMelody(nullptr);
    EXPECT_TRUE(g_played.empty());
}

TEST_F(MelodyTest, TheProfileValueRoundTripsAndAShortValueChangesNothing)
{
    // The order is flag, step duration, all-steps duration, twelve step notes, twelve all-steps
    // notes: 3 + 24 = 27 integers.
    EXPECT_EQ(FormatSoundEffectsValue(1), "1 20 100 0 1 2 3 4 5 6 7 8 9 10 11 11 10 9 8 7 6 5 4 3 2 1 0");

    int flag = -1;
    // One integer short, 26 of 27. The flag stays at -1 and the melodies format as before, so
    // nothing is taken over in part.
    EXPECT_FALSE(ApplySoundEffectsValue("0 50 60 1 1 1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 2 2 2 2 2", &flag));
    EXPECT_EQ(flag, -1);
    EXPECT_EQ(FormatSoundEffectsValue(1), "1 20 100 0 1 2 3 4 5 6 7 8 9 10 11 11 10 9 8 7 6 5 4 3 2 1 0");

    // The last note is 12, the end note, so the all-steps melody plays note 2, 294 Hz, eleven
    // times at the new 60 ms.
    ASSERT_TRUE(ApplySoundEffectsValue("0 50 60 1 1 1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 2 2 2 2 2 12", &flag));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(FormatSoundEffectsValue(0), "0 50 60 1 1 1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 2 2 2 2 2 12");
    PlayAllFinishMelody();
    EXPECT_EQ(g_played, Tones({294, 294, 294, 294, 294, 294, 294, 294, 294, 294, 294}, 60));
}

}  // namespace
