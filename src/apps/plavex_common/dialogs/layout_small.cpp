// The layouts of the about box, the output formats, the melody page and the
// calculation time.
#include "app_info.h"
#include "kerneldialogs.h"
#include "kernellayout.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include <string>
#include <vector>

void SetupLayout_IDD_ABOUTBOX(QWidget *dialog)
{
    KernelLayout layout(dialog, "IDD_ABOUTBOX", 326, 137, "Plavex H analyzer");
    layout.label("IDC_STATIC_4", {60, 16, 179, 13}, appInfo().versionText);
    layout.label("IDC_UMX_DOCLINK", {60, 112, 240, 16}, "");
    layout.label("IDC_STATIC_3", {77, 81, 159, 13}, "UMX Suite");
    layout.edit("IDC_UMXBLOCKDX10", {62, 39, 243, 20});
    layout.button("IDOK", {267, 81, 48, 23}, "OK", true);
    layout.label("IDC_STATIC_2", {60, 63, 179, 13}, appInfo().noticeText);
    layout.label("IDC_STATIC", {17, 28, 30, 33}, "");
    layout.tabOrder({"IDOK", "IDC_UMXBLOCKDX10"});
    layout.finish();
}

void SetupLayout_IDD_UMX_CONFIG_OUTFFORMAT(QWidget *dialog)
{
    KernelLayout layout(dialog, "IDD_UMX_CONFIG_OUTFFORMAT", 554, 141, "Set format for output data file");
    layout.group("IDC_STATIC_6", {2, 2, 536, 75}, "Signal");
    layout.group("IDC_STATIC", {8, 18, 90, 49}, "Time discret - int");
    layout.edit("IDC_UMXSTATISTICSTOPOLOGYOUT", {15, 34, 75, 24}, false);
    layout.group("IDC_STATIC_2", {105, 18, 105, 49}, "Current time - double");
    layout.edit("IDC_UMXSTATISTICST2", {113, 34, 90, 24}, false);
    layout.group("IDC_STATIC_3", {218, 18, 75, 49}, "Block - int");
    layout.edit("IDC_UMXSTATISTICSWAVELENGHTDELT", {225, 34, 60, 24}, false);
    layout.group("IDC_STATIC_4", {300, 18, 113, 49}, "Falling - double");
    layout.edit("IDC_UMXBLOCKDX7", {308, 34, 98, 24}, false);
    layout.group("IDC_STATIC_5", {420, 18, 113, 49}, "Scattering - double");
    layout.edit("IDC_UMXBLOCKDX8", {428, 34, 98, 24}, false);
    layout.group("IDC_STATIC_7", {2, 83, 114, 47}, "Field");
    layout.edit("IDC_UMXBLOCKDX9", {11, 96, 96, 24}, false);
    layout.button("IDCANCEL", {338, 107, 93, 23}, "Set default");
    layout.button("IDOK", {443, 107, 90, 23}, "OK", true);
    layout.tabOrder({"IDC_UMXSTATISTICSTOPOLOGYOUT", "IDC_UMXSTATISTICST2", "IDC_UMXSTATISTICSWAVELENGHTDELT",
                     "IDC_UMXBLOCKDX7", "IDC_UMXBLOCKDX8", "IDOK", "IDCANCEL", "IDC_UMXBLOCKDX9"});
    layout.finish();
}

namespace {

const int kNoteColumnX[12] = {0, 44, 87, 131, 174, 218, 261, 305, 348, 392, 437, 480};
const int kNoteButtonX[12] = {8, 51, 95, 138, 182, 225, 269, 312, 356, 399, 444, 488};
const int kNoteRowY[13] = {29, 47, 65, 83, 101, 119, 137, 154, 172, 190, 208, 226, 244};
const int kFirstColumnRowY[13] = {31, 49, 67, 85, 102, 120, 138, 156, 174, 192, 210, 228, 245};
const char *const kNoteNames[13] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B", "End"};
const char *const kFirstColumnNames[13] = {
    "IDC_UMXBLOCKDX8", "IDC_UMXBLOCKXMINBTEXT", "IDC_UMXBLOCKDY2", "IDC_UMXBLOCKDY3", "IDC_UMXBLOCKDY4",
    "IDC_UMXBLOCKDY5", "IDC_UMXBLOCKDY6",       "IDC_UMXBLOCKDY7", "IDC_UMXBLOCKDY8", "IDC_UMXBLOCKDY9",
    "IDC_UMXBLOCKDY10", "IDC_UMXBLOCKNPOINTXY", "IDC_UmxSoundEffects_Sound97",
};

// The button of row j in note position k (1 .. 12) is named by a rule;
// the tab order walks the positions and, in each, C to End.
std::string MelodyButtonName(int position, int row)
{
    if (position == 1)
        return kFirstColumnNames[row];
    return "IDC_UmxSoundEffects_Sound" + std::to_string(98 + 13 * (position - 2) + row);
}

} // namespace

void SetupLayout_IDD_UMX_SOUND_MELODY1(QWidget *dialog)
{
    KernelLayout layout(dialog, "IDD_UMX_SOUND_MELODY1", 638, 271, "Melody");
    for (int k = 1; k <= 12; ++k) {
        const std::string boxName = "IDC_STATIC_" + std::to_string(k + 1);
        layout.group(boxName.c_str(), {kNoteColumnX[k - 1], 5, 45, 263}, "Note");
    }
    std::vector<std::string> tabs{"IDC_UMXBLOCKDX7"};
    for (int k = 1; k <= 12; ++k) {
        const std::string groupName = "buttonGroup_" + std::to_string(2 * k - 1);
        QButtonGroup *group = layout.buttonGroup(groupName.c_str());
        for (int row = 0; row < 13; ++row) {
            const std::string name = MelodyButtonName(k, row);
            const int y = k == 1 ? kFirstColumnRowY[row] : kNoteRowY[row];
            group->addButton(layout.radio(name.c_str(), {kNoteButtonX[k - 1], y, 32, 20}, kNoteNames[row]));
            tabs.push_back(name);
        }
    }
    tabs.push_back("IDC_UMXBLOCKDX9");
    layout.group("IDC_STATIC", {525, 219, 71, 49}, "Interval ms");
    layout.edit("IDC_UMXBLOCKDX7", {533, 239, 53, 23}, false);
    layout.edit("IDC_UMXBLOCKDX9", {531, 11, 96, 182})->setEnabled(false);
    std::vector<const char *> names;
    for (const std::string &name : tabs)
        names.push_back(name.c_str());
    layout.tabOrder(names.data(), static_cast<int>(names.size()));
    layout.finish();
}

void SetupLayout_IDD_UMX_CALCTIME(QWidget *dialog)
{
    KernelLayout layout(dialog, "IDD_UMX_CALCTIME", 810, 553, "Calculation time");
    layout.button("IDOK", {713, 520, 90, 23}, "Close", true);
    layout.button("IDC_UMXCALCTIMEEXPORT", {105, 520, 113, 23}, "Export to TXT...");
    layout.button("IDC_UMXCALCTIMEREFRESH", {8, 520, 90, 23}, "Refresh");
    layout.text("IDC_UMXCALCTIMETEXT", {8, 8, 795, 501});
    layout.tabOrder({"IDC_UMXCALCTIMETEXT", "IDC_UMXCALCTIMEREFRESH", "IDC_UMXCALCTIMEEXPORT", "IDOK"});
    layout.finish();
}
