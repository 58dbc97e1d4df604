// The main frame the viewers share with the kernels writes its placement to
// the entry the program names; without a name it keeps the kernels' entry.
#include "cwinapp.h"
#include "mainfrm.h"
#include "profilestore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Stored(const char *section, const char *key)
{
    std::string value;
    ProfileLookup(section, key, value);
    return value;
}

void DestroyPlacedFrame()
{
    CMainFrame frame;
    frame.m_Placement.showCmd = 1;
    frame.m_Placement.left = 10;
    frame.m_Placement.top = 20;
    frame.m_Placement.right = 300;
    frame.m_Placement.bottom = 400;
    frame.OnDestroy();
}

TEST(SharedMainFrame, PlacementGoesToTheEntryTheProgramNames)
{
    AfxSetProfileName("graphframetest");
    DestroyPlacedFrame();
    EXPECT_EQ(Stored("Plavo_H Config", "MainFrameSizeAndPlace__1"), "10 300 20 400");

    SetMainFramePlacementKey("#UMXGROTS", "#INIWND");
    AfxGetApp()->WriteProfileString("Plavo_H Config", "MainFrameSizeAndPlace__1", "");
    DestroyPlacedFrame();
    EXPECT_EQ(Stored("#UMXGROTS", "#INIWND"), "10 300 20 400");
    EXPECT_EQ(Stored("Plavo_H Config", "MainFrameSizeAndPlace__1"), "");
    SetMainFramePlacementKey("Plavo_H Config", "MainFrameSizeAndPlace__1");
}

}  // namespace
