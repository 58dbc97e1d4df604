// The layouts of the about box, the output formats, the melody page and the
// calculation time.
#include "app_info.h"
#include "dialogform.h"
#include "kerneldialogs.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QMetaObject>
#include <QRadioButton>
#include <QWidget>

#include <iterator>
#include <string>
#include <vector>

void SetupLayout_IDD_ABOUTBOX(QWidget *dialog)
{
    SetupDialogForm(dialog, "IDD_ABOUTBOX", "Plavex H analyzer", 326, 137);
    // The version and the notice come from appInfo(), so both kernel programs share this layout.
    // The window title is a fixed text and is the same in both.
    AddFormLabel(dialog, "IDC_STATIC_4", appInfo().versionText, 60, 16, 179, 13);
    AddFormLabel(dialog, "IDC_UMX_DOCLINK", "", 60, 112, 240, 16);
    AddFormLabel(dialog, "IDC_STATIC_3", "UMX Suite", 77, 81, 159, 13);
    AddFormEdit(dialog, "IDC_UMXBLOCKDX10", 62, 39, 243, 20, true);
    AddFormButton(dialog, "IDOK", "OK", 267, 81, 48, 23, true);
    AddFormLabel(dialog, "IDC_STATIC_2", appInfo().noticeText, 60, 63, 179, 13);
    AddFormLabel(dialog, "IDC_STATIC", "", 17, 28, 30, 33);
    const char *const tabs[] = {"IDOK", "IDC_UMXBLOCKDX10"};
    SetFormTabOrder(dialog, tabs, static_cast<int>(std::size(tabs)));
    QMetaObject::connectSlotsByName(dialog);
}

void SetupLayout_IDD_UMX_CONFIG_OUTFFORMAT(QWidget *dialog)
{
    SetupDialogForm(dialog, "IDD_UMX_CONFIG_OUTFFORMAT", "Set format for output data file", 554, 141);
    AddFormGroupBox(dialog, "IDC_STATIC_6", "Signal", 2, 2, 536, 75);
    AddFormGroupBox(dialog, "IDC_STATIC", "Time discret - int", 8, 18, 90, 49);
    // The control names are shared between dialogs and do not describe the field: this edit takes
    // the time step format, while in the statistics dialog the same name belongs to a check box.
    // Go by the surrounding group box.
    AddFormEdit(dialog, "IDC_UMXSTATISTICSTOPOLOGYOUT", 15, 34, 75, 24, false);
    AddFormGroupBox(dialog, "IDC_STATIC_2", "Current time - double", 105, 18, 105, 49);
    AddFormEdit(dialog, "IDC_UMXSTATISTICST2", 113, 34, 90, 24, false);
    AddFormGroupBox(dialog, "IDC_STATIC_3", "Block - int", 218, 18, 75, 49);
    AddFormEdit(dialog, "IDC_UMXSTATISTICSWAVELENGHTDELT", 225, 34, 60, 24, false);
    AddFormGroupBox(dialog, "IDC_STATIC_4", "Falling - double", 300, 18, 113, 49);
    AddFormEdit(dialog, "IDC_UMXBLOCKDX7", 308, 34, 98, 24, false);
    AddFormGroupBox(dialog, "IDC_STATIC_5", "Scattering - double", 420, 18, 113, 49);
    AddFormEdit(dialog, "IDC_UMXBLOCKDX8", 428, 34, 98, 24, false);
    AddFormGroupBox(dialog, "IDC_STATIC_7", "Field", 2, 83, 114, 47);
    AddFormEdit(dialog, "IDC_UMXBLOCKDX9", 11, 96, 96, 24, false);
    // IDCANCEL is captioned "Set default" here, so code that handles this id should not be read as
    // a plain cancel.
    AddFormButton(dialog, "IDCANCEL", "Set default", 338, 107, 93, 23);
    AddFormButton(dialog, "IDOK", "OK", 443, 107, 90, 23, true);
    const char *const tabs[] = {"IDC_UMXSTATISTICSTOPOLOGYOUT", "IDC_UMXSTATISTICST2", "IDC_UMXSTATISTICSWAVELENGHTDELT",
                                "IDC_UMXBLOCKDX7", "IDC_UMXBLOCKDX8", "IDOK", "IDCANCEL", "IDC_UMXBLOCKDX9"};
    SetFormTabOrder(dialog, tabs, static_cast<int>(std::size(tabs)));
    QMetaObject::connectSlotsByName(dialog);
}

namespace {

// Left edges of the twelve group boxes; kNoteButtonX holds the radio buttons' left edges, seven or
// eight pixels further right. Both are indexed by position minus one.
const int kNoteColumnX[12] = {0, 44, 87, 131, 174, 218, 261, 305, 348, 392, 437, 480};
const int kNoteButtonX[12] = {8, 51, 95, 138, 182, 225, 269, 312, 356, 399, 444, 488};
const int kNoteRowY[13] = {29, 47, 65, 83, 101, 119, 137, 154, 172, 190, 208, 226, 244};
// The first column sits one or two pixels lower than the others, hence its own table. The row
// index is shared with kNoteRowY, kNoteNames and kFirstColumnNames, so these arrays have to keep
// the same length and order.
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
    // Position 1 does not follow the numbering rule except in its last row, whose suffix 97 comes
    // just before the rule's first number.
    if (position == 1)
        return kFirstColumnNames[row];
    // Thirteen numbers per position: position 2 runs from 98 to 110, position 3 starts at 111, and
    // position 12 with row 12 gives 98 + 130 + 12 = 240, the last name of the sound run in the
    // control table.
    return "IDC_UmxSoundEffects_Sound" + std::to_string(98 + 13 * (position - 2) + row);
}

} // namespace

void SetupLayout_IDD_UMX_SOUND_MELODY1(QWidget *dialog)
{
    SetupDialogForm(dialog, "IDD_UMX_SOUND_MELODY1", "Melody", 638, 271);
    for (int k = 1; k <= 12; ++k) {
        // Gives IDC_STATIC_2 to IDC_STATIC_13; the bare IDC_STATIC is left for the interval box.
        const std::string boxName = "IDC_STATIC_" + std::to_string(k + 1);
        AddFormGroupBox(dialog, boxName.c_str(), "Note", kNoteColumnX[k - 1], 5, 45, 263);
    }
    // Collects names only, so the interval edit can lead the tab order although it is created
    // after the buttons.
    std::vector<std::string> tabs{"IDC_UMXBLOCKDX7"};
    for (int k = 1; k <= 12; ++k) {
        const std::string groupName = "buttonGroup_" + std::to_string(2 * k - 1);
        // One group per column lets every position keep its own choice. As children of the same
        // dialog, ungrouped radio buttons would all exclude one another. The group names get odd
        // numbers, buttonGroup_1 to buttonGroup_23.
        QButtonGroup *group = AddFormButtonGroup(dialog, groupName.c_str());
        for (int row = 0; row < 13; ++row) {
            const std::string name = MelodyButtonName(k, row);
            const int y = k == 1 ? kFirstColumnRowY[row] : kNoteRowY[row];
            group->addButton(AddFormRadio(dialog, name.c_str(), kNoteNames[row], kNoteButtonX[k - 1], y, 32, 20));
            tabs.push_back(name);
        }
    }
    tabs.push_back("IDC_UMXBLOCKDX9");
    AddFormGroupBox(dialog, "IDC_STATIC", "Interval ms", 525, 219, 71, 49);
    AddFormEdit(dialog, "IDC_UMXBLOCKDX7", 533, 239, 53, 23, false);
    AddFormEdit(dialog, "IDC_UMXBLOCKDX9", 531, 11, 96, 182, true)->setEnabled(false);
    // These pointers refer to the strings inside tabs, so tabs must not be changed or destroyed
    // before SetFormTabOrder has run.
    std::vector<const char *> names;
    for (const std::string &name : tabs)
        names.push_back(name.c_str());
    SetFormTabOrder(dialog, names.data(), static_cast<int>(names.size()));
    QMetaObject::connectSlotsByName(dialog);
}

void SetupLayout_IDD_UMX_CALCTIME(QWidget *dialog)
{
    SetupDialogForm(dialog, "IDD_UMX_CALCTIME", "Calculation time", 810, 553);
    AddFormButton(dialog, "IDOK", "Close", 713, 520, 90, 23, true);
    AddFormButton(dialog, "IDC_UMXCALCTIMEEXPORT", "Export to TXT...", 105, 520, 113, 23);
    AddFormButton(dialog, "IDC_UMXCALCTIMEREFRESH", "Refresh", 8, 520, 90, 23);
    AddFormTextBox(dialog, "IDC_UMXCALCTIMETEXT", 8, 8, 795, 501);
    // The tab order starts at the text and ends at Close, unlike the order of creation, so it has
    // to be spelled out.
    const char *const tabs[] = {"IDC_UMXCALCTIMETEXT", "IDC_UMXCALCTIMEREFRESH", "IDC_UMXCALCTIMEEXPORT", "IDOK"};
    SetFormTabOrder(dialog, tabs, static_cast<int>(std::size(tabs)));
    QMetaObject::connectSlotsByName(dialog);
}
