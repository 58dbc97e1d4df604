/*
 * Describes the "Viewport" form of 425 by 297 as data and builds it into a dialog. The control
 * rows and the tab order are two constant tables, joined into one const form object that is either
 * laid out in a dialog or handed out by reference as the basis of another form. Control names tie
 * the pieces together: the tab order refers to rows by name, and a dialog reaches a control by the
 * name registered for its id.
 */
#include "idd_dialog1.h"

#include "viewerform.h"

namespace {

// Short names for the kinds that fill the table; TextBox has a single row and is written out in
// full there.
constexpr FormKind Check = FormKind::CheckBox;
constexpr FormKind Button = FormKind::PushButton;
constexpr FormKind Box = FormKind::GroupBox;
constexpr FormKind Label = FormKind::Label;
constexpr FormKind Edit = FormKind::LineEdit;
constexpr FormKind Radio = FormKind::RadioButton;

// A row holds kind, object name, left, top, width, height, text, flags and, for a radio button,
// its group. Positions count from the dialog's corner even inside a box: the X-scale box starts at
// 155, 24 and its top button "nT" at 161, 42, not at 6, 18. Edits pass null as text. A name must
// stay equal to the one in the control id table, or a lookup by id no longer finds the control.
const FormControl kRows[] = {
    {Check, "IDC_GRPAR_POINTFLAG2", 278, 200, 54, 20, "Reduct", 0, nullptr},
    {Button, "IDOK7", 348, 119, 66, 21, "Graphics", 0, nullptr},
    {Box, "IDC_STATIC_14", 198, 180, 138, 75, "Point", 0, nullptr},
    {Label, "IDC_STATIC_13", 216, 231, 47, 16, "Point Size", 0, nullptr},
    {Edit, "IDC_GRPAR_POINTSIZE", 267, 229, 47, 20, nullptr, 0, nullptr},
    {Button, "ID_FORMATDEFAULTBUTTON", 11, 198, 119, 21, "Default Grid Format", 0, nullptr},
    {Label, "IDC_STATIC_12", 14, 172, 41, 16, "Format", 0, nullptr},
    {Edit, "IDC_GRPAR_YFORMAT", 54, 171, 75, 20, nullptr, 0, nullptr},
    {Label, "IDC_STATIC_11", 14, 83, 41, 16, "Format", 0, nullptr},
    {Edit, "IDC_GRPAR_XFORMAT", 54, 81, 75, 20, nullptr, 0, nullptr},
    {Box, "IDC_STATIC_10", 344, 2, 74, 143, "Color", 0, nullptr},
    {Box, "IDC_STATIC_9", 221, 24, 98, 122, "Y-scale", 0, nullptr},
    {Box, "IDC_STATIC_8", 155, 24, 68, 122, "X-scale", 0, nullptr},
    {Box, "IDC_STATIC_7", 138, 2, 194, 167, "Graphics type", 0, nullptr},
    {Label, "IDC_STATIC_6", 48, 150, 33, 16, "Y min", 0, nullptr},
    {Label, "IDC_STATIC_5", 47, 132, 33, 16, "Y max", 0, nullptr},
    {Label, "IDC_STATIC_4", 48, 60, 33, 16, "X min", 0, nullptr},
    {Label, "IDC_STATIC_3", 48, 42, 33, 16, "X max", 0, nullptr},
    {Box, "IDC_STATIC_2", 5, 3, 129, 223, "Graphics window size", 0, nullptr},
    {Box, "IDC_STATIC", 6, 247, 330, 41, "S-matrix output characteristics file name", 0, nullptr},
    {FormKind::TextBox, "IDC_GRPAR_DATFILENAME", 9, 263, 321, 21, nullptr, FormReadOnly | FormNoWrap | FormDisabled,
     nullptr},
    {Button, "IDCANCEL", 342, 273, 75, 23, "Cancel", 0, nullptr},
    {Button, "IDOK", 342, 242, 75, 23, "OK", FormDefault, nullptr},
    {Button, "IDOK2", 348, 151, 66, 21, "Font", 0, nullptr},
    {Button, "IDOK3", 348, 94, 66, 21, "Point", 0, nullptr},
    {Button, "IDOK5", 348, 70, 66, 21, "Axies", 0, nullptr},
    {Button, "IDOK4", 348, 46, 66, 21, "Grid", 0, nullptr},
    {Button, "IDOK6", 348, 23, 66, 21, "Background", 0, nullptr},
    // Bottom to top: each group counts its buttons from the top one.
    {Radio, "IDC_GREDIT_SFILENAME6", 227, 127, 66, 16, "L dB", 0, "buttonGroup_2"},
    {Radio, "IDC_GREDIT_SFILENAME4", 227, 111, 66, 16, "WSVR", 0, "buttonGroup_2"},
    {Radio, "IDC_GREDIT_SFILENAME3", 227, 93, 86, 16, "Phase gradus", 0, "buttonGroup_2"},
    {Radio, "IDC_GREDIT_SFILENAME5", 227, 75, 83, 16, "Phase rad", 0, "buttonGroup_2"},
    {Radio, "IDC_GREDIT_SFILENAME2", 227, 57, 72, 16, "Amplitude ", 0, "buttonGroup_2"},
    {Radio, "IDC_GRPAR_YSKSV1", 227, 41, 53, 16, "Signal", 0, "buttonGroup_2"},
    {Check, "IDC_GRPAR_POINTFLAG", 203, 200, 68, 20, "DrawPoint ", 0, nullptr},
    {Radio, "IDC_GRPAR_XINHZ3", 161, 122, 45, 16, "sec", 0, "buttonGroup_1"},
    {Radio, "IDC_GRPAR_XINHZ2", 161, 106, 45, 16, "msec", 0, "buttonGroup_1"},
    {Radio, "IDC_GRPAR_XINHZ", 161, 91, 45, 16, "mksec", 0, "buttonGroup_1"},
    {Radio, "IDC_GRPAR_XINKHZ", 161, 75, 45, 16, "nsec", 0, "buttonGroup_1"},
    {Radio, "IDC_GRPAR_XINMHZ", 161, 59, 47, 16, "psec", 0, "buttonGroup_1"},
    {Radio, "IDC_GRPAR_XINGHZ", 161, 42, 45, 16, "nT", 0, "buttonGroup_1"},
    {Edit, "IDC_GRPAR_YMIN", 83, 148, 47, 20, nullptr, 0, nullptr},
    {Edit, "IDC_GRPAR_YMAX", 83, 128, 47, 20, nullptr, 0, nullptr},
    {Check, "IDC_GRPAR_AYSFLAG", 9, 109, 120, 21, "Automatic YSize Flag ", 0, nullptr},
    {Edit, "IDC_GRPAR_XMIN", 83, 59, 47, 20, nullptr, 0, nullptr},
    {Edit, "IDC_GRPAR_XMAX", 83, 39, 47, 20, nullptr, 0, nullptr},
    {Check, "IDC_GRPAR_AXSFLAG", 9, 20, 120, 21, "Automatic XSize Flag ", 0, nullptr},
};

// The order that numbers the radio buttons of each group.
const char *const kTabOrder[] = {
    "IDC_GRPAR_AXSFLAG", "IDC_GRPAR_XMAX", "IDC_GRPAR_XMIN", "IDC_GRPAR_AYSFLAG", "IDC_GRPAR_YMAX",
    "IDC_GRPAR_YMIN", "IDC_GRPAR_XINGHZ", "IDC_GRPAR_XINMHZ", "IDC_GRPAR_XINKHZ", "IDC_GRPAR_XINHZ",
    "IDC_GRPAR_XINHZ2", "IDC_GRPAR_XINHZ3", "IDC_GRPAR_POINTFLAG", "IDC_GRPAR_YSKSV1", "IDC_GREDIT_SFILENAME2",
    "IDC_GREDIT_SFILENAME5", "IDC_GREDIT_SFILENAME3", "IDC_GREDIT_SFILENAME4", "IDC_GREDIT_SFILENAME6", "IDOK6",
    "IDOK4", "IDOK5", "IDOK3", "IDOK2", "IDOK", "IDCANCEL", "IDC_GRPAR_DATFILENAME", "IDC_GRPAR_XFORMAT",
    "IDC_GRPAR_YFORMAT", "ID_FORMATDEFAULTBUTTON", "IDC_GRPAR_POINTSIZE", "IDOK7", "IDC_GRPAR_POINTFLAG2",
};

// Has to stand below both tables, since the objects of one file are initialised from top to
// bottom. Within the radio groups the tab order runs against the rows: "sec" is the first row of
// buttonGroup_1 but the last of its six in the tab order, so it gets index 5 and "nT" gets 0.
const ViewerForm kForm = MakeViewerForm("IDD_DIALOG1", 425, 297, "Viewport", kRows, kTabOrder);

}  // namespace

// Hands out the object itself and not a copy. It is const, so a viewer that wants other rows
// changes a copy of its own.
const ViewerForm &GraphParametersForm()
{
    return kForm;
}

void SetupLayout_IDD_DIALOG1(QWidget *dialog)
{
    BuildViewerForm(dialog, kForm);
}
