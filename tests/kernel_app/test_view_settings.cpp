// The view's settings in the private profile: what a fresh view takes from
// stored values, what it leaves alone when a value is malformed, and that
// what it writes reads back the same.
#include "cwinapp.h"
#include "plavo_hdoc.h"
#include "plavo_hview.h"
#include "profilestore.h"
#include "umxoutputformat.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <string>

namespace {

// Stores settings in a profile under a temporary home, lets a view read them into its document,
// and compares what document, view and profile hold afterwards. The order is the same throughout:
// write the values, attach the document to the view, call ReadSettings, then check. The output
// formats belong to the process and not to a document, so the fixture resets them before and after
// each test.
const char kSection[] = "Plavo_H Config";

class ViewSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        qputenv("HOME", m_home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + "/.config").toLocal8Bit());
        // The counter is raised before use, so the tests of one process get umxkviewtest1,
        // umxkviewtest2 and so on, and none reads what another stored.
        AfxSetProfileName(("umxkviewtest" + std::to_string(++s_profile)).c_str());
        ResetOutputFormats();
    }
    void TearDown() override { ResetOutputFormats(); }

    static void Write(const char *key, const char *value) { AfxGetApp()->WriteProfileString(kSection, key, value); }
    static std::string Read(const char *key)
    {
        char *value = AfxGetApp()->GetProfileString(kSection, key, "");
        // The buffer is the caller's to free, so its text is copied first; a std::string must not
        // be built from a null pointer.
        std::string text = value ? value : "";
        free(value);
        return text;
    }

    QTemporaryDir m_home;
    static int s_profile;
};
int ViewSettingsTest::s_profile = 0;

TEST_F(ViewSettingsTest, StoredValuesAreAppliedAndMalformedOnesLeaveTheDocumentAlone)
{
    const struct
    {
        const char *name;
        const char *sinchr;
        const char *field;
        const char *colour;
        int sinchrOn;
        int fieldOn;
        unsigned long colourValue;
    } cases[] = {
        {"numbers", "1", "1", "255", 1, 1, 255},
        {"not numbers", "yes", "on", "blue", 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Write("OutputSinchrFlagdOutField", c.sinchr);
        Write("OutputFlagdOutField", c.field);
        Write("BackGroundColor", c.colour);
        // The name is sound in both rows, so the second row also shows that malformed neighbours
        // do not stop it from being applied.
        Write("ExternViewerName", "mysig");
        CPlavo_HDoc doc;
        doc.SetSinchr(0);
        doc.SetFieldOutput(0);
        CPlavo_HView view;
        view.m_pDocument = &doc;
        view.ReadSettings();
        EXPECT_EQ(doc.IsSinchr(), c.sinchrOn);
        EXPECT_EQ(doc.IsFieldOutput(), c.fieldOn);
        EXPECT_EQ(view.GetBackgroundColor(), c.colourValue);
        EXPECT_STREQ(doc.GetSignalViewerName(), "mysig");
        view.m_pDocument = nullptr;
    }
}

TEST_F(ViewSettingsTest, SoundValueWithTooFewNumbersChangesNothingAndAFullOneReadsBack)
{
    // Sound flag, the two durations, then twelve note indices of each melody.
    std::string full = "1 150 200";
    // The first melody runs 0, 5, 10, 3, 8 and so on, the second from 11 down to 0, so swapped or
    // shifted notes would show.
    for (int i = 0; i < 24; ++i)
        full += " " + std::to_string(i < 12 ? (i * 5) % 12 : 23 - i);
    // Cutting at the last space drops the final note, leaving 26 of the 27 numbers.
    const std::string shortValue = full.substr(0, full.rfind(' '));
    {
        Write("SoundEffectsFlag", shortValue.c_str());
        CPlavo_HDoc doc;
        const int before = doc.IsSound();
        CPlavo_HView view;
        view.m_pDocument = &doc;
        view.ReadSettings();
        EXPECT_EQ(doc.IsSound(), before);
        view.m_pDocument = nullptr;
    }
    Write("SoundEffectsFlag", full.c_str());
    Write("OutputFormatdOut", "%8.3f");
    CPlavo_HDoc doc;
    CPlavo_HView view;
    view.m_pDocument = &doc;
    view.ReadSettings();
    EXPECT_EQ(doc.IsSound(), 1);
    EXPECT_STREQ(GetFormatdOut(), "%8.3f");
    // Blanked so that the reads below can find only what SaveSettings wrote.
    Write("SoundEffectsFlag", "");
    Write("OutputFormatdOut", "");
    view.SaveSettings();
    EXPECT_EQ(Read("SoundEffectsFlag"), full);
    EXPECT_EQ(Read("OutputFormatdOut"), "%8.3f");
    view.m_pDocument = nullptr;
}

} // namespace
