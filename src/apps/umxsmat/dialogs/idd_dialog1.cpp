/*
 * Describes the graph-parameters form as two constant tables, one of controls and one of tab
 * order, tied together by the controls' names. MakeViewerForm joins them with the form's name,
 * size and title into a single record. SetupLayout_IDD_DIALOG1 builds the widgets on a given
 * dialog from that record, and SMatrixParametersForm hands out the same record, so both work from
 * identical data.
 */
#include "idd_dialog1.h"

#include "viewerform.h"

namespace {

using K = FormKind;

// The four numbers are left, top, width and height within the 480 by 273 form: Cancel starts at
// 398 and is 75 wide, so it ends at 473. Radio buttons with the same group name in the last column
// form one choice, which keeps the x units apart from the y kinds. Edit fields have no text of
// their own and pass null. The names are keys repeated in kTabOrder, so a control renamed here
// must be renamed there too.
const FormControl kControls[] = {
    {K::CheckBox, "IDC_GRPAR_POINTFLAG2", 281, 190, 50, 20, "Reduct", 0, nullptr},
    {K::PushButton, "IDOK7", 404, 119, 66, 21, "Graphics", 0, nullptr},
    {K::GroupBox, "IDC_STATIC_16", 201, 174, 137, 60, "Point", 0, nullptr},
    {K::Label, "IDC_STATIC_15", 218, 216, 53, 16, "PointSize", 0, nullptr},
    {K::LineEdit, "IDC_GRPAR_POINTSIZE__", 278, 213, 54, 20, nullptr, 0, nullptr},
    {K::PushButton, "ID_DEFAULT_GRID_FORMAT", 8, 197, 120, 21, "Default Grid Format", 0, nullptr},
    {K::Label, "IDC_STATIC_14", 14, 83, 41, 16, "Format", 0, nullptr},
    {K::LineEdit, "IDC_GRPAR_XFORMAT", 54, 81, 75, 20, nullptr, 0, nullptr},
    {K::Label, "IDC_STATIC_13", 14, 169, 41, 16, "Format", 0, nullptr},
    {K::LineEdit, "IDC_GRPAR_YFORMAT", 54, 167, 75, 20, nullptr, 0, nullptr},
    {K::Label, "IDC_STATIC_12", 150, 145, 32, 16, "Unit", 0, nullptr},
    {K::Label, "IDC_STATIC_11", 149, 125, 32, 16, "Name", 0, nullptr},
    {K::LineEdit, "IDC_GRPAR_XUSERAXIESNAME", 185, 122, 110, 20, nullptr, 0, nullptr},
    {K::LineEdit, "IDC_GRPAR_XUSERUNIT", 185, 145, 110, 20, nullptr, 0, nullptr},
    {K::PushButton, "IDCANCEL", 398, 234, 75, 23, "Cancel", 0, nullptr},
    {K::PushButton, "IDOK", 398, 206, 75, 23, "OK", FormDefault, nullptr},
    {K::PushButton, "IDOK2", 404, 153, 66, 21, "Font", 0, nullptr},
    {K::PushButton, "IDOK3", 404, 94, 66, 21, "Point", 0, nullptr},
    {K::PushButton, "IDOK5", 404, 70, 66, 21, "Axies", 0, nullptr},
    {K::PushButton, "IDOK4", 404, 46, 66, 21, "Grid", 0, nullptr},
    {K::PushButton, "IDOK6", 404, 23, 66, 21, "Background", 0, nullptr},
    {K::GroupBox, "IDC_STATIC_10", 399, 2, 74, 143, "Color", 0, nullptr},
    {K::TextBox, "IDC_GRPAR_DATFILENAME", 9, 241, 321, 21, nullptr, FormDisabled | FormNoWrap, nullptr},
    {K::GroupBox, "IDC_STATIC_9", 6, 226, 332, 41, "S-matrix output characteristics file name", 0, nullptr},
    {K::CheckBox, "IDC_GRPAR_POINTFLAG", 207, 190, 68, 20, "DrawPoint ", 0, nullptr},
    {K::RadioButton, "IDC_GREDIT_SFILENAME5", 303, 102, 83, 16, "Phase S grad", 0, "buttonGroup_2"},
    {K::RadioButton, "IDC_GREDIT_SFILENAME4", 303, 86, 83, 16, "Phase S rad", 0, "buttonGroup_2"},
    {K::RadioButton, "IDC_GREDIT_SFILENAME3", 303, 70, 60, 16, "|S|", 0, "buttonGroup_2"},
    {K::RadioButton, "IDC_GREDIT_SFILENAME2", 303, 54, 60, 16, "L dB", 0, "buttonGroup_2"},
    {K::RadioButton, "IDC_GRPAR_YSKSV1", 303, 37, 53, 16, "WSVR", 0, "buttonGroup_2"},
    {K::GroupBox, "IDC_STATIC_8", 299, 20, 90, 102, "Y-scale", 0, nullptr},
    {K::RadioButton, "IDC_GRPAR_XINHZ2", 209, 102, 45, 16, "User", 0, "buttonGroup_1"},
    {K::RadioButton, "IDC_GRPAR_XINHZ", 209, 86, 45, 16, "Hz", 0, "buttonGroup_1"},
    {K::RadioButton, "IDC_GRPAR_XINKHZ", 209, 70, 45, 16, "KHz", 0, "buttonGroup_1"},
    {K::RadioButton, "IDC_GRPAR_XINMHZ", 209, 54, 45, 16, "MHz", 0, "buttonGroup_1"},
    {K::RadioButton, "IDC_GRPAR_XINGHZ", 209, 37, 45, 16, "GHz", 0, "buttonGroup_1"},
    {K::GroupBox, "IDC_STATIC_7", 146, 20, 152, 151, "X-scale", 0, nullptr},
    {K::GroupBox, "IDC_STATIC_6", 138, 2, 254, 172, "Graphics type", 0, nullptr},
    {K::LineEdit, "IDC_GRPAR_YMIN", 83, 145, 47, 20, nullptr, 0, nullptr},
    {K::Label, "IDC_STATIC_5", 48, 146, 33, 16, "Y min", 0, nullptr},
    {K::LineEdit, "IDC_GRPAR_YMAX", 83, 125, 47, 20, nullptr, 0, nullptr},
    {K::Label, "IDC_STATIC_4", 47, 128, 33, 16, "Y max", 0, nullptr},
    {K::CheckBox, "IDC_GRPAR_AYSFLAG", 9, 106, 120, 21, "Automatic YSize Flag ", 0, nullptr},
    {K::LineEdit, "IDC_GRPAR_XMIN", 83, 59, 47, 20, nullptr, 0, nullptr},
    {K::Label, "IDC_STATIC_3", 48, 60, 33, 16, "X min", 0, nullptr},
    {K::LineEdit, "IDC_GRPAR_XMAX", 83, 39, 47, 20, nullptr, 0, nullptr},
    {K::Label, "IDC_STATIC_2", 48, 42, 33, 16, "X max", 0, nullptr},
    {K::CheckBox, "IDC_GRPAR_AXSFLAG", 9, 20, 120, 21, "Automatic XSize Flag ", 0, nullptr},
    {K::GroupBox, "IDC_STATIC", 5, 2, 129, 223, "Graphics window size", 0, nullptr},
};

// Also the order that numbers each radio group's buttons.
const char *const kTabOrder[] = {
    "IDC_GRPAR_AXSFLAG",     "IDC_GRPAR_XMAX",         "IDC_GRPAR_XMIN",           "IDC_GRPAR_AYSFLAG",
    "IDC_GRPAR_YMAX",        "IDC_GRPAR_YMIN",         "IDC_GRPAR_XINGHZ",         "IDC_GRPAR_XINMHZ",
    "IDC_GRPAR_XINKHZ",      "IDC_GRPAR_XINHZ",        "IDC_GRPAR_XINHZ2",         "IDC_GRPAR_YSKSV1",
    "IDC_GREDIT_SFILENAME2", "IDC_GREDIT_SFILENAME3",  "IDC_GREDIT_SFILENAME4",    "IDC_GREDIT_SFILENAME5",
    "IDC_GRPAR_POINTFLAG",   "IDC_GRPAR_DATFILENAME",  "IDOK6",                    "IDOK4",
    "IDOK5",                 "IDOK3",                  "IDOK2",                    "IDOK",
    "IDCANCEL",              "IDC_GRPAR_XUSERUNIT",    "IDC_GRPAR_XUSERAXIESNAME", "IDC_GRPAR_YFORMAT",
    "IDC_GRPAR_XFORMAT",     "ID_DEFAULT_GRID_FORMAT", "IDC_GRPAR_POINTSIZE__",    "IDOK7",
    "IDC_GRPAR_POINTFLAG2",
};

// The radio buttons stand in reverse in kControls, so their numbers come from kTabOrder instead.
// GHz gets 0, MHz 1, KHz 2, Hz 3 and User 4, the value of kUserAxisType; on the y side WSVR is 0,
// L dB 1, |S| 2, Phase S rad 3 and Phase S grad 4, matching the cases of SParameterY. Moving a
// radio name within the tab order therefore changes which unit or quantity its button selects.
const ViewerForm kForm = MakeViewerForm("IDD_DIALOG1", 480, 273, "Viewport", kControls, kTabOrder);

}  // namespace

// The record has static lifetime, so a caller may keep the reference and must not free it.
const ViewerForm &SMatrixParametersForm()
{
    return kForm;
}

void SetupLayout_IDD_DIALOG1(QWidget *dialog)
{
    BuildViewerForm(dialog, kForm);
}
