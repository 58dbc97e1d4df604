// The layouts of the statistics dialog and of its block dialog.
#include "dialogform.h"
#include "kerneldialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QWidget>

namespace {

// Left, top, width and height in the dialog's own coordinates, including for controls that appear
// inside a group box.
struct FormRect
{
    int x, y, w, h;
};

// A control with a fixed caption. The rectangle comes before the text here, while the AddForm
// calls take the text first, so the loops below pass the members in a different order.
struct Titled
{
    const char *name;
    FormRect r;
    const char *text;
};

// A control without a caption, whose content is filled in elsewhere.
struct Named
{
    const char *name;
    FormRect r;
};

// Enclosing frames are listed before the ones inside them, so that the inner ones are created
// later and lie on top. Positions are not relative to the enclosing frame: "Long" at 9,31 falls
// within "Unit", which starts at 6,16 and is 83 wide. The frame with the empty title surrounds the
// accuracy label and its edit.
const Titled kStatisticsGroups[] = {
    {"IDC_STATIC_10", {0, 0, 390, 325}, "Parameters"},
    {"IDC_STATIC_5", {6, 16, 83, 229}, "Unit"},
    {"IDC_STATIC_4", {9, 31, 75, 49}, "Long"},
    {"IDC_STATIC_7", {9, 85, 75, 49}, "Time"},
    {"IDC_STATIC_6", {9, 138, 75, 49}, "Frequence"},
    {"IDC_STATIC_20", {9, 192, 75, 49}, "Angle"},
    {"IDC_STATIC_9", {98, 16, 150, 41}, "Delta - space discr"},
    {"IDC_STATIC_3", {98, 57, 150, 37}, "t0 - time discr"},
    {"IDC_STATIC_8", {98, 98, 150, 42}, "Frequence"},
    {"IDC_STATIC_21", {98, 146, 150, 39}, "Wavelenght"},
    {"IDC_STATIC_33", {98, 185, 75, 41}, "NumNode"},
    {"IDC_STATIC_34", {173, 185, 75, 41}, "Memory   MB"},
    {"IDC_STATIC_39", {98, 228, 150, 33}, ""},
    {"IDC_STATIC_11", {255, 16, 128, 73}, "Time"},
    {"IDC_STATIC_14", {255, 98, 128, 73}, "X size"},
    {"IDC_STATIC_17", {255, 179, 128, 68}, "Y size"},
    {"IDC_STATIC_32", {0, 252, 390, 73}, "Calculated value"},
    {"IDC_STATIC_24", {0, 335, 510, 98}, "Output"},
    {"IDC_STATIC_36", {425, 395, 86, 37}, "Data Format"},
    {"IDC_STATIC_2", {398, 0, 203, 49}, "Step"},
    {"IDC_STATIC", {398, 55, 203, 197}, "Error message"},
    {"IDC_STATIC_22", {398, 260, 203, 49}, "Topology"},
};

// Captions for the read-only edits that follow. They are matched by position alone, so moving an
// edit means moving its label here too: "Wavelenght / Delta" at y 270 belongs to the edit at y
// 267.
const Titled kStatisticsLabels[] = {
    {"IDC_STATIC_38", {114, 239, 54, 16}, "Accuracy  :"},
    {"IDC_STATIC_12", {263, 34, 23, 16}, "min"},
    {"IDC_STATIC_13", {263, 60, 23, 16}, "max"},
    {"IDC_STATIC_15", {263, 117, 23, 16}, "min"},
    {"IDC_STATIC_16", {263, 141, 23, 16}, "max"},
    {"IDC_STATIC_18", {263, 198, 23, 16}, "min"},
    {"IDC_STATIC_19", {263, 221, 23, 16}, "max"},
    {"IDC_STATIC_26", {8, 270, 111, 16}, "Wavelenght / Delta"},
    {"IDC_STATIC_28", {8, 289, 111, 16}, "Xsize / Wavelenght"},
    {"IDC_STATIC_29", {8, 307, 111, 16}, "Ysize / Wavelenght"},
    {"IDC_STATIC_27", {240, 270, 41, 16}, "T / t0"},
    {"IDC_STATIC_30", {225, 288, 56, 16}, "Time / t0"},
    {"IDC_STATIC_31", {225, 309, 57, 16}, "Time / T"},
    {"IDC_STATIC_25", {8, 358, 42, 16}, "Signal"},
    {"IDC_STATIC_35", {8, 384, 42, 16}, "Field"},
    {"IDC_STATIC_37", {8, 410, 53, 16}, "Topology"},
    {"IDC_STATIC_23", {405, 281, 30, 16}, "Block"},
};

// Each box lies 8 pixels right of and 16 below the corner of its unit frame: "Long" at 9,31 gives
// 17,47 and "Angle" at 9,192 gives 17,208.
const Named kStatisticsUnitTexts[] = {
    {"IDC_UMXSTATISTICSLONGUNIT", {17, 47, 60, 24}},
    {"IDC_UMXSTATISTICSTIMEUNIT", {17, 101, 60, 24}},
    {"IDC_UMXSTATISTICSFREQUNIT", {17, 154, 60, 24}},
    {"IDC_UMXSTATISTICSANGLEUNIT", {17, 208, 60, 24}},
};

// Several names say nothing about the value shown, and the place decides. IDC_UMXBLOCKXMINBTEXT
// lies in the "NumNode" frame, IDC_UMXBLOCKDY2 under "Memory   MB" and IDC_UMXBLOCKDY6 beside
// "Accuracy". IDC_UMXBLOCKDX7 and IDC_UMXBLOCKDX8 show the X and Y size in wavelengths,
// IDC_UMXBLOCKDX9 and IDC_UMXBLOCKDX10 the time ratios.
const Named kStatisticsEdits[] = {
    {"IDC_UMXSTATISTICSDELTA", {105, 33, 135, 20}},
    {"IDC_UMXSTATISTICST0", {105, 73, 135, 20}},
    {"IDC_UMXSTATISTICSFREQ", {105, 114, 135, 20}},
    {"IDC_UMXSTATISTICSWAVELENGHT", {105, 163, 135, 20}},
    {"IDC_UMXBLOCKXMINBTEXT", {105, 202, 60, 20}},
    {"IDC_UMXBLOCKDY2", {180, 202, 60, 20}},
    {"IDC_UMXBLOCKDY6", {177, 241, 62, 20}},
    {"IDC_UMXSTATISTICSTMIN", {285, 33, 90, 24}},
    {"IDC_UMXSTATISTICSTMAX", {285, 57, 90, 24}},
    {"IDC_UMXSTATISTICSXMIN", {285, 114, 90, 24}},
    {"IDC_UMXSTATISTICSXMAX", {285, 138, 90, 24}},
    {"IDC_UMXSTATISTICSYMIN", {285, 195, 90, 24}},
    {"IDC_UMXSTATISTICSYMAX", {285, 219, 90, 24}},
    {"IDC_UMXSTATISTICSWAVELENGHTDELT", {122, 267, 96, 20}},
    {"IDC_UMXBLOCKDX7", {122, 286, 96, 20}},
    {"IDC_UMXBLOCKDX8", {122, 306, 96, 20}},
    {"IDC_UMXSTATISTICST2", {284, 265, 92, 20}},
    {"IDC_UMXBLOCKDX9", {284, 284, 92, 20}},
    {"IDC_UMXBLOCKDX10", {284, 304, 92, 20}},
    {"IDC_UMXSTATISTICSFILEOUT", {69, 351, 338, 24}},
    {"IDC_UMXBLOCKDY3", {69, 379, 338, 24}},
    {"IDC_UMXBLOCKDY5", {69, 406, 338, 24}},
};

// OK is missing from this table because it is the one button created as the default, which the
// loop's call does not ask for.
const Titled kStatisticsButtons[] = {
    {"IDC_UMXSTATISTICSPREVSTEP", {510, 16, 38, 23}, "Prev."},
    {"IDC_UMXSTATISTICSNEXTSTEP", {555, 16, 38, 23}, "Next"},
    {"IDC_UMXSTATISTICSVIEWBLOCKLIST2", {509, 280, 86, 23}, "View block list"},
    {"IDC_UMXSTATISTICSCALCTIME", {518, 346, 78, 23}, "Calc. time..."},
    {"IDCANCEL", {525, 382, 71, 23}, "Cancel"},
};

// The whole keyboard order of the dialog, independent of the order of creation. It begins with the
// buttons, and a control added to the tables above needs an entry here to get its place in the
// chain.
const char *const kStatisticsTabs[] = {
    "IDOK", "IDCANCEL", "IDC_UMXSTATISTICSPREVSTEP", "IDC_UMXSTATISTICSNEXTSTEP", "IDC_UMXSTATISTICSVIEWBLOCKLIST2",
    "IDC_UMXSTATISTICSCALCTIME", "IDC_UMXSTATISTICSLONGUNIT", "IDC_UMXSTATISTICSTIMEUNIT",
    "IDC_UMXSTATISTICSFREQUNIT", "IDC_UMXSTATISTICSANGLEUNIT", "IDC_UMXSTATISTICSDELTA", "IDC_UMXSTATISTICST0",
    "IDC_UMXSTATISTICSFREQ", "IDC_UMXSTATISTICSWAVELENGHT", "IDC_UMXSTATISTICSTMIN", "IDC_UMXSTATISTICSTMAX",
    "IDC_UMXSTATISTICSXMIN", "IDC_UMXSTATISTICSXMAX", "IDC_UMXSTATISTICSYMIN", "IDC_UMXSTATISTICSYMAX",
    "IDC_UMXSTATISTICSWAVELENGHTDELT", "IDC_UMXSTATISTICST2", "IDC_UMXSTATISTICSFILEOUT", "IDC_UMXSTATISTICSNSTEP",
    "IDC_UMXSTATISTICSERRORMESSAGE", "IDC_UMXSTATISTICSNBLOCK", "IDC_UMXSTATISTICSFIELDOUT",
    "IDC_UMXSTATISTICSTOPOLOGYOUT", "IDC_UMXBLOCKDX7", "IDC_UMXBLOCKDX8", "IDC_UMXBLOCKDX9", "IDC_UMXBLOCKDX10",
    "IDC_UMXBLOCKXMINBTEXT", "IDC_UMXBLOCKDY2", "IDC_UMXBLOCKDY3", "IDC_UMXBLOCKDY4", "IDC_UMXBLOCKDY5",
    "IDC_UMXBLOCKDY6",
};

// The IDC_STATIC names repeat those of the statistics dialog with other meanings, so they identify
// a frame only within one dialog. The four frames without a title get their captions from edits
// placed across their top edge, listed in kBlockEdits.
const Titled kBlockGroups[] = {
    {"IDC_STATIC_4", {8, 0, 135, 49}, "Number"},
    {"IDC_STATIC_5", {8, 57, 135, 114}, "Displacement"},
    {"IDC_STATIC_6", {9, 75, 128, 41}, "X0"},
    {"IDC_STATIC", {9, 124, 128, 41}, "Y0"},
    {"IDC_STATIC_3", {9, 174, 134, 41}, "LongUnit"},
    {"IDC_STATIC_2", {150, 0, 450, 284}, "Block"},
    {"IDC_STATIC_7", {159, 13, 134, 41}, "Type"},
    {"IDC_STATIC_21", {293, 13, 75, 41}, "Memory MB"},
    {"IDC_STATIC_8", {158, 57, 210, 41}, "Expression for eps"},
    {"IDC_STATIC_9", {158, 101, 210, 41}, "Linear speed"},
    {"IDC_STATIC_10", {158, 141, 105, 41}, "Angular speed"},
    {"IDC_STATIC_13", {263, 141, 53, 41}, "nPoint"},
    {"IDC_STATIC_14", {315, 141, 53, 41}, "nType"},
    {"IDC_STATIC_17", {158, 195, 105, 41}, ""},
    {"IDC_STATIC_20", {158, 241, 105, 41}, ""},
    {"IDC_STATIC_19", {263, 195, 105, 41}, ""},
    {"IDC_STATIC_18", {263, 241, 105, 41}, ""},
    {"IDC_STATIC_11", {375, 16, 113, 260}, "X"},
    {"IDC_STATIC_12", {488, 16, 105, 260}, "Y"},
};

// The names come from the statistics dialog and mislead here: IDC_UMXSTATISTICST0 lies in the
// "Number" frame, IDC_UMXSTATISTICSLONGUNIT under "X0", and IDC_UMXSTATISTICSYMIN and
// IDC_UMXSTATISTICSANGLEUNIT beside "Vx:" and "Vy:". The names ending in BTEXT are the captions of
// the untitled frames, each with its value 19 or 20 pixels below. For example,
// IDC_UMXBLOCKXMINBTEXT at y 190 heads IDC_UMXSTATISTICSTMIN at y 210.
const Named kBlockEdits[] = {
    {"IDC_UMXSTATISTICST0", {15, 16, 120, 24}},
    {"IDC_UMXSTATISTICSLONGUNIT", {15, 89, 113, 20}},
    {"IDC_UMXSTATISTICSFREQUNIT", {15, 138, 113, 20}},
    {"IDC_UMXSTATISTICSFREQ", {15, 190, 120, 20}},
    {"IDC_UMXSTATISTICSYMIN", {180, 115, 75, 20}},
    {"IDC_UMXSTATISTICSANGLEUNIT", {285, 115, 74, 20}},
    {"IDC_UMXSTATISTICSYMAX", {164, 156, 92, 20}},
    {"IDC_UMXBLOCKNPOINTXY", {270, 154, 38, 20}},
    {"IDC_UMXBLOCKNTYPE", {323, 154, 38, 20}},
    {"IDC_UMXBLOCKXMINBTEXT", {165, 190, 68, 20}},
    {"IDC_UMXSTATISTICSTMIN", {164, 210, 92, 20}},
    {"IDC_UMXBLOCKXMAXBTEXT", {165, 236, 68, 20}},
    {"IDC_UMXSTATISTICSTMAX", {164, 255, 92, 20}},
    {"IDC_UMXBLOCKYMINBTEXT", {278, 190, 68, 20}},
    {"IDC_UMXSTATISTICSXMIN", {276, 210, 84, 20}},
    {"IDC_UMXBLOCKYMAXBTEXT", {278, 236, 68, 20}},
    {"IDC_UMXSTATISTICSXMAX", {276, 255, 84, 20}},
};

const Named kBlockTexts[] = {
    {"IDC_UMXSTATISTICSTIMEUNIT", {165, 24, 120, 24}},
    {"IDC_UMXBLOCKMEMORY1", {300, 24, 60, 24}},
    {"IDC_UMXSTATISTICSDELTA", {165, 68, 197, 24}},
};

// The X column from top to bottom. Entry i shares a row with entry i of kBlockYNames and
// kBlockPointRows, so the three arrays must keep the same order and length. The names follow no
// single numbering, which is why they are written out.
const char *const kBlockXNames[] = {
    "IDC_UMXSTATISTICSWAVELENGHT",     "IDC_UMXSTATISTICSFILEOUT", "IDC_UMXSTATISTICSFIELDOUT",
    "IDC_UMXSTATISTICSTOPOLOGYOUT",    "IDC_UMXSTATISTICSWAVELENGHTDELT", "IDC_UMXSTATISTICST2",
    "IDC_UMXBLOCKDX7", "IDC_UMXBLOCKDX8", "IDC_UMXBLOCKDX9", "IDC_UMXBLOCKDX10",
};
// The Y column. It starts with IDC_UMXSTATISTICSNBLOCK because the DY names begin only at 2.
const char *const kBlockYNames[] = {
    "IDC_UMXSTATISTICSNBLOCK", "IDC_UMXBLOCKDY2", "IDC_UMXBLOCKDY3", "IDC_UMXBLOCKDY4", "IDC_UMXBLOCKDY5",
    "IDC_UMXBLOCKDY6",         "IDC_UMXBLOCKDY7", "IDC_UMXBLOCKDY8", "IDC_UMXBLOCKDY9", "IDC_UMXBLOCKDY10",
};
// Top edges of the ten point rows, 24 or 25 pixels apart. The last edit ends at 252 + 20 = 272,
// just inside the X and Y frames, whose lower edge is at 276.
const int kBlockPointRows[] = {33, 57, 81, 106, 130, 154, 179, 203, 228, 252};

const char *const kBlockTabs[] = {
    "IDOK", "ID_UMXBLOCKBUTTONNEXT2", "IDC_UMXSTATISTICST0", "IDC_UMXSTATISTICSLONGUNIT", "IDC_UMXSTATISTICSFREQUNIT",
    "IDC_UMXSTATISTICSFREQ", "IDC_UMXSTATISTICSTIMEUNIT", "IDC_UMXSTATISTICSVIEWBLOCKLIST2",
    "IDC_UMXSTATISTICSPREVSTEP", "IDC_UMXSTATISTICSDELTA", "IDC_UMXSTATISTICSTMIN", "IDC_UMXSTATISTICSTMAX",
    "IDC_UMXSTATISTICSXMIN", "IDC_UMXSTATISTICSXMAX", "IDC_UMXSTATISTICSYMIN", "IDC_UMXSTATISTICSYMAX",
    "IDC_UMXSTATISTICSANGLEUNIT", "IDC_UMXSTATISTICSWAVELENGHT", "IDC_UMXSTATISTICSNBLOCK",
    "IDC_UMXSTATISTICSFILEOUT", "IDC_UMXSTATISTICSFIELDOUT", "IDC_UMXSTATISTICSTOPOLOGYOUT",
    "IDC_UMXSTATISTICSWAVELENGHTDELT", "IDC_UMXSTATISTICST2", "IDC_UMXBLOCKDX7", "IDC_UMXBLOCKDX8",
    "IDC_UMXBLOCKDX9", "IDC_UMXBLOCKDX10", "IDC_UMXBLOCKDY2", "IDC_UMXBLOCKDY3", "IDC_UMXBLOCKDY4",
    "IDC_UMXBLOCKDY5", "IDC_UMXBLOCKDY6", "IDC_UMXBLOCKDY7", "IDC_UMXBLOCKDY8", "IDC_UMXBLOCKDY9",
    "IDC_UMXBLOCKDY10", "IDC_UMXBLOCKNPOINTXY", "IDC_UMXBLOCKNTYPE", "IDC_UMXBLOCKXMINBTEXT",
    "IDC_UMXBLOCKXMAXBTEXT", "IDC_UMXBLOCKYMINBTEXT", "IDC_UMXBLOCKYMAXBTEXT", "IDC_UMXBLOCKMEMORY1",
};

// Takes the array by reference, so passing a pointer fails to compile instead of giving a wrong
// count. The result is an int, as the tab order calls in the other layouts pass.
template <typename T, size_t N>
constexpr int countOf(const T (&)[N])
{
    return static_cast<int>(N);
}

} // namespace

void SetupLayout_IDD_UMX_STATISTICS(QWidget *dialog)
{
    SetupDialogForm(dialog, "IDD_UMX_STATISTICS", "Statistics", 606, 444);
    // The frames are created first: a later sibling lies above an earlier one in Qt, so the labels
    // and edits stay visible and reachable within their frames.
    for (const Titled &g : kStatisticsGroups)
        AddFormGroupBox(dialog, g.name, g.text, g.r.x, g.r.y, g.r.w, g.r.h);
    for (const Titled &l : kStatisticsLabels)
        AddFormLabel(dialog, l.name, l.text, l.r.x, l.r.y, l.r.w, l.r.h);
    for (const Named &t : kStatisticsUnitTexts)
        AddFormTextBox(dialog, t.name, t.r.x, t.r.y, t.r.w, t.r.h);
    for (const Named &e : kStatisticsEdits)
        AddFormEdit(dialog, e.name, e.r.x, e.r.y, e.r.w, e.r.h, true);
    // Both boxes only show a state. Being disabled, they cannot be toggled and are passed over by
    // the Tab key although they stand in the tab list.
    AddFormCheck(dialog, "IDC_UMXSTATISTICSFIELDOUT", "Field", 428, 359, 53, 16)->setEnabled(false);
    AddFormCheck(dialog, "IDC_UMXSTATISTICSTOPOLOGYOUT", "Topology", 428, 379, 68, 16)->setEnabled(false);
    // Created singly because it is one pixel taller than the edits around it; it fills the "Data
    // Format" frame.
    AddFormEdit(dialog, "IDC_UMXBLOCKDY4", 434, 410, 68, 21, true);
    AddFormEdit(dialog, "IDC_UMXSTATISTICSNSTEP", 405, 18, 90, 20, true);
    AddFormTextBox(dialog, "IDC_UMXSTATISTICSERRORMESSAGE", 405, 73, 188, 171);
    AddFormEdit(dialog, "IDC_UMXSTATISTICSNBLOCK", 438, 280, 60, 24, true);
    for (const Titled &b : kStatisticsButtons)
        AddFormButton(dialog, b.name, b.text, b.r.x, b.r.y, b.r.w, b.r.h);
    AddFormButton(dialog, "IDOK", "OK", 525, 410, 71, 23, true);
    // Comes after the last control, since the names in the list have to belong to existing
    // children.
    SetFormTabOrder(dialog, kStatisticsTabs, countOf(kStatisticsTabs));
    QMetaObject::connectSlotsByName(dialog);
}

void SetupLayout_IDD_UMX_QZH_TOPBLOCK(QWidget *dialog)
{
    SetupDialogForm(dialog, "IDD_UMX_QZH_TOPBLOCK", "Block", 606, 293);
    for (const Titled &g : kBlockGroups)
        AddFormGroupBox(dialog, g.name, g.text, g.r.x, g.r.y, g.r.w, g.r.h);
    for (const Named &e : kBlockEdits)
        AddFormEdit(dialog, e.name, e.r.x, e.r.y, e.r.w, e.r.h, true);
    for (const Named &t : kBlockTexts)
        AddFormTextBox(dialog, t.name, t.r.x, t.r.y, t.r.w, t.r.h);
    // The labels are 18 pixels wide and end exactly where their edits begin: 162 + 18 = 180 for
    // Vx, 267 + 18 = 285 for Vy.
    AddFormLabel(dialog, "IDC_STATIC_15", "Vx:", 162, 119, 18, 16);
    AddFormLabel(dialog, "IDC_STATIC_16", "Vy:", 267, 119, 18, 16);
    // The bound is written out as 10 and does not follow the arrays. Adding a point row means
    // changing the loop, both name lists and the row positions together.
    for (int i = 0; i < 10; ++i) {
        AddFormEdit(dialog, kBlockXNames[i], 383, kBlockPointRows[i], 99, 20, true);
        AddFormEdit(dialog, kBlockYNames[i], 495, kBlockPointRows[i], 92, 20, true);
    }
    // The ids do not match the captions: the id of the statistics dialog's block list button is
    // "Previous" here, and the one called PREVSTEP is "Next". Handlers have to be read with this
    // layout in view.
    AddFormButton(dialog, "IDC_UMXSTATISTICSVIEWBLOCKLIST2", "Previous", 8, 228, 63, 23);
    AddFormButton(dialog, "IDC_UMXSTATISTICSPREVSTEP", "Next", 75, 228, 63, 23);
    // Cancel has an id of its own rather than IDCANCEL, so a handler bound to IDCANCEL is not
    // reached through this button's name.
    AddFormButton(dialog, "ID_UMXBLOCKBUTTONNEXT2", "Cancel", 8, 260, 63, 23);
    AddFormButton(dialog, "IDOK", "OK", 75, 260, 63, 23, true);
    SetFormTabOrder(dialog, kBlockTabs, countOf(kBlockTabs));
    QMetaObject::connectSlotsByName(dialog);
}
