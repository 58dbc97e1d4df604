/*
 * Describes the two deviation dialogs as tables and builds their widgets from them. Each dialog
 * has a row table for kind, id, place, size and caption, and a separate list for the tab order;
 * both are joined into one form object when the program starts. The setup functions then apply
 * that form to the widget they are given. Controls are tied to the dialog classes by id name, so a
 * renamed row must be renamed in its tab list too.
 */
#include "patternforms.h"

#include "viewerform.h"

namespace {

constexpr FormKind Edit = FormKind::LineEdit;
constexpr FormKind Button = FormKind::PushButton;
constexpr FormKind Box = FormKind::GroupBox;
constexpr FormKind Label = FormKind::Label;

// Three boxes of height 55 start at 0, 59 and 117, and each field and button sits 21 below its
// box's top: 59 + 21 = 80, 117 + 21 = 138. Move a box together with its contents.
const FormControl kCalcRows[] = {
    {Button, "IDC_GREDIT_MOD2_5", 374, 21, 54, 23, "Change", 0, nullptr},
    {Edit, "IDC_GREDIT_MOD2_4", 8, 21, 363, 23, nullptr, 0, nullptr},
    {Box, "IDC_STATIC_3", 0, 0, 429, 55, "File with Distribution Amplitude and Faza", 0, nullptr},
    {Button, "IDC_GREDIT_MOD2_9", 374, 138, 54, 23, "Change", 0, nullptr},
    {Button, "IDC_GREDIT_MOD2_8", 374, 80, 54, 23, "Change", 0, nullptr},
    {Edit, "IDC_GREDIT_MOD2_7", 8, 138, 363, 23, nullptr, 0, nullptr},
    {Box, "IDC_STATIC_2", 0, 117, 429, 55, "File name for save Deviation Directional Pattern", 0, nullptr},
    {Edit, "IDC_GREDIT_MOD2_6", 8, 80, 363, 23, nullptr, 0, nullptr},
    {Box, "IDC_STATIC", 0, 59, 429, 55, "File with requred Directional Pattern", 0, nullptr},
    {Button, "IDCANCEL", 240, 182, 75, 23, "Cancel", 0, nullptr},
    {Button, "IDOK", 147, 182, 75, 23, "OK", FormDefault, nullptr},
};
// Starts at the buttons and lists the fields and buttons only; the group boxes take no part.
const char *const kCalcTabOrder[] = {"IDOK",
                                     "IDCANCEL",
                                     "IDC_GREDIT_MOD2_6",
                                     "IDC_GREDIT_MOD2_7",
                                     "IDC_GREDIT_MOD2_8",
                                     "IDC_GREDIT_MOD2_9",
                                     "IDC_GREDIT_MOD2_4",
                                     "IDC_GREDIT_MOD2_5"};

// The lower two boxes and the OK and Cancel buttons use the same places as in the other form. The
// top box holds four label and field pairs instead, for example the amplitude label ending at 207
// + 51 = 258 with its field at 263.
const FormControl kMakeRows[] = {
    {Edit, "IDC_GREDIT_MOD2_10", 371, 18, 48, 24, nullptr, 0, nullptr},
    {Label, "IDC_STATIC_7", 314, 15, 51, 33, "Faza degree", FormAlignRight, nullptr},
    {Edit, "IDC_GREDIT_MOD2_9", 263, 18, 48, 24, nullptr, 0, nullptr},
    {Label, "IDC_STATIC_6", 207, 15, 51, 33, "Amplitude %", FormAlignRight, nullptr},
    {Edit, "IDC_GREDIT_MOD2_7", 152, 18, 48, 24, nullptr, 0, nullptr},
    {Label, "IDC_STATIC_5", 113, 20, 35, 20, "Y mm", 0, nullptr},
    {Edit, "IDC_GREDIT_MOD2_4", 47, 18, 48, 24, nullptr, 0, nullptr},
    {Label, "IDC_STATIC_4", 9, 20, 35, 20, "X mm", 0, nullptr},
    {Box, "IDC_STATIC_3", 0, 0, 429, 55, "Deviation", 0, nullptr},
    {Button, "IDC_GREDIT_MOD2_3", 374, 138, 54, 23, "Change", 0, nullptr},
    {Button, "IDC_GREDIT_MOD2_2", 374, 80, 54, 23, "Change", 0, nullptr},
    {Edit, "IDC_GREDIT_MOD2_1", 8, 138, 363, 23, nullptr, 0, nullptr},
    {Box, "IDC_STATIC_2", 0, 117, 429, 55, "To", 0, nullptr},
    // The source file's field carries the name of the id the dialog uses.
    {Edit, "IDC_RADIO2", 8, 80, 363, 23, nullptr, 0, nullptr},
    {Box, "IDC_STATIC", 0, 59, 429, 55, "From", 0, nullptr},
    {Button, "IDCANCEL", 240, 182, 75, 23, "Cancel", 0, nullptr},
    {Button, "IDOK", 147, 182, 75, 23, "OK", FormDefault, nullptr},
};
// Follows the id numbers rather than the screen: phase, id 10, comes last, after amplitude, id 9,
// as on the form, while both file names come before the bounds.
const char *const kMakeTabOrder[] = {"IDOK",
                                     "IDCANCEL",
                                     "IDC_RADIO2",
                                     "IDC_GREDIT_MOD2_1",
                                     "IDC_GREDIT_MOD2_2",
                                     "IDC_GREDIT_MOD2_3",
                                     "IDC_GREDIT_MOD2_4",
                                     "IDC_GREDIT_MOD2_7",
                                     "IDC_GREDIT_MOD2_9",
                                     "IDC_GREDIT_MOD2_10"};

const ViewerForm kCalcForm = MakeViewerForm("IDD_DIALOGCALCDEVIAT", 440, 218,
                                            "Calculate deviation directional pattern", kCalcRows, kCalcTabOrder);
const ViewerForm kMakeForm =
    MakeViewerForm("IDD_DIALOGMAKEDEVIAT", 440, 218, "Make deviation form source file", kMakeRows, kMakeTabOrder);

}  // namespace

void SetupLayout_IDD_DIALOGCALCDEVIAT(QWidget *dialog)
{
    BuildViewerForm(dialog, kCalcForm);
}

void SetupLayout_IDD_DIALOGMAKEDEVIAT(QWidget *dialog)
{
    BuildViewerForm(dialog, kMakeForm);
}
