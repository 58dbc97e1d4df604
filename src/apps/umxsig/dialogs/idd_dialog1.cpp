/*
 * Builds the graph-parameters form with its controls at fixed positions. Two tables describe the
 * radio buttons of the X and Y scales, and loops create them and put each set into its own button
 * group. A third table lists the input controls by name and is applied as the last step, once they
 * all exist. A control's name therefore has to match between the place where it is created and the
 * tab order table.
 */
#include "idd_dialog1.h"

#include "dialogform.h"

#include <QButtonGroup>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <iterator>

namespace {

// One radio button of a scale. The height is not stored, because both loops pass 16.
struct Radio
{
    // The same name must stand in kTabOrder, which refers to the button by it.
    const char *name;
    const char *text;
    int x, y, w;
};

// In creation order, bottom to top.
const Radio kYRadios[] = {
    {"IDC_GREDIT_SFILENAME6", "L dB", 227, 127, 66},     {"IDC_GREDIT_SFILENAME4", "WSVR", 227, 111, 66},
    {"IDC_GREDIT_SFILENAME3", "Phase gradus", 227, 93, 86}, {"IDC_GREDIT_SFILENAME5", "Phase rad", 227, 75, 83},
    {"IDC_GREDIT_SFILENAME2", "Amplitude ", 227, 57, 72}, {"IDC_GRPAR_YSKSV1", "Signal", 227, 41, 53},
};
// Also bottom to top: y falls from 122 for "sec" to 42 for "nT". kTabOrder names these buttons in
// exactly the reverse order, so a unit added here needs its place there too.
const Radio kXRadios[] = {
    {"IDC_GRPAR_XINHZ3", "sec", 161, 122, 45},  {"IDC_GRPAR_XINHZ2", "msec", 161, 106, 45},
    {"IDC_GRPAR_XINHZ", "mksec", 161, 91, 45},  {"IDC_GRPAR_XINKHZ", "nsec", 161, 75, 45},
    {"IDC_GRPAR_XINMHZ", "psec", 161, 59, 47},  {"IDC_GRPAR_XINGHZ", "nT", 161, 42, 45},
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

}  // namespace

void SetupLayout_IDD_DIALOG1(QWidget *dialog)
{
    SetupDialogForm(dialog, "IDD_DIALOG1", "Viewport", 425, 297);
    // Each scale needs a group of its own: radio buttons with a common parent and no group exclude
    // one another, so picking an X unit would clear the Y choice.
    QButtonGroup *xScale = AddFormButtonGroup(dialog, "buttonGroup_1");
    QButtonGroup *yScale = AddFormButtonGroup(dialog, "buttonGroup_2");

    AddFormCheck(dialog, "IDC_GRPAR_POINTFLAG2", "Reduct", 278, 200, 54, 20);
    AddFormButton(dialog, "IDOK7", "Graphics", 348, 119, 66, 21);
    AddFormGroupBox(dialog, "IDC_STATIC_14", "Point", 198, 180, 138, 75);
    AddFormLabel(dialog, "IDC_STATIC_13", "Point Size", 216, 231, 47, 16);
    AddFormEdit(dialog, "IDC_GRPAR_POINTSIZE", 267, 229, 47, 20, false);
    AddFormButton(dialog, "ID_FORMATDEFAULTBUTTON", "Default Grid Format", 11, 198, 119, 21);
    AddFormLabel(dialog, "IDC_STATIC_12", "Format", 14, 172, 41, 16);
    AddFormEdit(dialog, "IDC_GRPAR_YFORMAT", 54, 171, 75, 20, false);
    AddFormLabel(dialog, "IDC_STATIC_11", "Format", 14, 83, 41, 16);
    AddFormEdit(dialog, "IDC_GRPAR_XFORMAT", 54, 81, 75, 20, false);
    AddFormGroupBox(dialog, "IDC_STATIC_10", "Color", 344, 2, 74, 143);
    AddFormGroupBox(dialog, "IDC_STATIC_9", "Y-scale", 221, 24, 98, 122);
    AddFormGroupBox(dialog, "IDC_STATIC_8", "X-scale", 155, 24, 68, 122);
    AddFormGroupBox(dialog, "IDC_STATIC_7", "Graphics type", 138, 2, 194, 167);
    AddFormLabel(dialog, "IDC_STATIC_6", "Y min", 48, 150, 33, 16);
    AddFormLabel(dialog, "IDC_STATIC_5", "Y max", 47, 132, 33, 16);
    AddFormLabel(dialog, "IDC_STATIC_4", "X min", 48, 60, 33, 16);
    AddFormLabel(dialog, "IDC_STATIC_3", "X max", 48, 42, 33, 16);
    AddFormGroupBox(dialog, "IDC_STATIC_2", "Graphics window size", 5, 3, 129, 223);
    AddFormGroupBox(dialog, "IDC_STATIC", "S-matrix output characteristics file name", 6, 247, 330, 41);
    // Disabled, so the user can't type in it, though code can still set its text.
    AddFormTextBox(dialog, "IDC_GRPAR_DATFILENAME", 9, 263, 321, 21)->setEnabled(false);
    AddFormButton(dialog, "IDCANCEL", "Cancel", 342, 273, 75, 23);
    AddFormButton(dialog, "IDOK", "OK", 342, 242, 75, 23, true);
    AddFormButton(dialog, "IDOK2", "Font", 348, 151, 66, 21);
    AddFormButton(dialog, "IDOK3", "Point", 348, 94, 66, 21);
    AddFormButton(dialog, "IDOK5", "Axies", 348, 70, 66, 21);
    AddFormButton(dialog, "IDOK4", "Grid", 348, 46, 66, 21);
    AddFormButton(dialog, "IDOK6", "Background", 348, 23, 66, 21);
    // The buttons join without an explicit id, and QButtonGroup then gives them negative ids of
    // its own, starting at -2. Those follow the order of adding, so they don't match the order
    // from top to bottom.
    for (const Radio &r : kYRadios)
        yScale->addButton(AddFormRadio(dialog, r.name, r.text, r.x, r.y, r.w, 16));
    AddFormCheck(dialog, "IDC_GRPAR_POINTFLAG", "DrawPoint ", 203, 200, 68, 20);
    for (const Radio &r : kXRadios)
        xScale->addButton(AddFormRadio(dialog, r.name, r.text, r.x, r.y, r.w, 16));
    AddFormEdit(dialog, "IDC_GRPAR_YMIN", 83, 148, 47, 20, false);
    AddFormEdit(dialog, "IDC_GRPAR_YMAX", 83, 128, 47, 20, false);
    AddFormCheck(dialog, "IDC_GRPAR_AYSFLAG", "Automatic YSize Flag ", 9, 109, 120, 21);
    AddFormEdit(dialog, "IDC_GRPAR_XMIN", 83, 59, 47, 20, false);
    AddFormEdit(dialog, "IDC_GRPAR_XMAX", 83, 39, 47, 20, false);
    AddFormCheck(dialog, "IDC_GRPAR_AXSFLAG", "Automatic XSize Flag ", 9, 20, 120, 21);
    // Stays last, since the table names controls created throughout this function, down to the
    // check box just above. Labels and group boxes are not in it. The count is taken from the
    // array, so a new entry needs no change here.
    SetFormTabOrder(dialog, kTabOrder, static_cast<int>(std::size(kTabOrder)));
}
