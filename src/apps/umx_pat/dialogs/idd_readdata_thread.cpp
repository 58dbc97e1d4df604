/*
 * Lays out the progress window shown during a pattern calculation: read-only fields for counts and
 * elapsed time, two progress bars and a button to hide it. The rows and tab order are joined into
 * one form at program start, and the setup function applies it to the given widget.
 */
#include "patternforms.h"

#include "viewerform.h"

namespace {

constexpr FormKind Edit = FormKind::LineEdit;
constexpr FormKind Label = FormKind::Label;

// Each bar stands right of its own field: the fields end at 296 + 54 = 350 and the bars start at
// 356. Bars, rules and the button share the right edge 593, as in 356 + 237 and 518 + 75.
const FormControl kRows[] = {
    {Edit, "IDC_EDIT_NUMBEMITTERS", 230, 16, 51, 28, nullptr, FormReadOnly, nullptr},
    {Label, "IDC_STATIC_7", 153, 16, 66, 26, "Number of emitters", 0, nullptr},
    // "Диаграмма направленности" takes both lines.
    {Label, "IDC_STATIC_6", 17, 16, 68, 26, "Directional Pattern", FormWordWrap, nullptr},
    {Edit, "IDC_GRPAR_DATFILENAME", 138, 67, 36, 28, nullptr, FormReadOnly, nullptr},
    {Edit, "IDC_EDIT_CURDIRPAT", 98, 16, 42, 28, nullptr, FormReadOnly, nullptr},
    {Label, "IDC_STATIC_5", 17, 67, 108, 26, "Number of Directional Pattern", 0, nullptr},
    {Edit, "IDC_EDIT_TIMEELAPS", 128, 114, 116, 28, nullptr, FormReadOnly, nullptr},
    {Label, "IDC_STATIC_4", 17, 114, 89, 26, "Elaps. Time:", 0, nullptr},
    {Label, "IDC_STATIC_3", 198, 67, 72, 26, "Already calculate:", 0, nullptr},
    // Empty group boxes: the two rules across the dialog.
    {FormKind::GroupBox, "IDC_STATIC_2", 11, 93, 582, 15, "", 0, nullptr},
    {FormKind::GroupBox, "IDC_STATIC", 11, 41, 582, 15, "", 0, nullptr},
    {Edit, "IDC_EDIT2", 296, 67, 54, 28, nullptr, FormReadOnly, nullptr},
    {FormKind::ProgressBar, "IDC_PROGRESS2", 356, 68, 237, 23, nullptr, 0, nullptr},
    {Edit, "IDC_EDIT1", 296, 16, 54, 28, nullptr, FormReadOnly, nullptr},
    {FormKind::ProgressBar, "IDC_PROGRESS1", 356, 18, 237, 15, nullptr, 0, nullptr},
    {FormKind::PushButton, "IDCANCEL", 518, 117, 75, 23, "Hide", 0, nullptr},
};

// Holds the button and the six read-only fields; labels, rules and bars are left out.
const char *const kTabOrder[] = {"IDCANCEL",           "IDC_EDIT1",          "IDC_EDIT2",
                                 "IDC_EDIT_TIMEELAPS", "IDC_EDIT_CURDIRPAT", "IDC_GRPAR_DATFILENAME",
                                 "IDC_EDIT_NUMBEMITTERS"};

const ViewerForm kForm = MakeViewerForm("IDD_READDATA_THREAD", 605, 146,
                                        "PLEASE WAIT : Calculate data for draw directional pattern", kRows, kTabOrder);

}  // namespace

void SetupLayout_IDD_READDATA_THREAD(QWidget *dialog)
{
    BuildViewerForm(dialog, kForm);
}
