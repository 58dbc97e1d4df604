/*
 * Lays out the 632 by 440 form that exports time signals into an S-matrix file. The single
 * controls come first, one call each with fixed coordinates; a loop then adds the numbered rows of
 * file name, x value and tick. File names and ticks are named after the row number, while x values
 * need a table because their names follow no single series.
 */
#include "idd_dialog3.h"

#include "dialogform.h"
#include "graphdialogids.h"

#include <QLineEdit>

#include <string>

namespace {

// Per row: the top of its file name and tick, the x value's name and top.
struct Row
{
    int top;
    const char *xValue;
    int xTop;
};

// The rows step by 16 or 17 and an x value sits 0 to 2 lower than its file name, so positions are
// listed, not computed. Some names, such as IDC_GRPAR_XINGHZ, are radio buttons in IDD_DIALOG1 and
// edits here; the dialog they belong to tells them apart. A list shorter than kDialogRows would
// still compile and leave rows with a null name.
const Row kRows[kDialogRows] = {
    {60, "IDC_GREDIT_DOCFILENAME", 60}, {76, "IDC_GREDIT_XVALUE2", 76},  {93, "IDC_GREDIT_XVALUE3", 94},
    {109, "IDC_GRPAR_XINGHZ", 111},     {125, "IDC_GRPAR_XINMHZ", 127},  {141, "IDC_GRPAR_XINKHZ", 143},
    {158, "IDC_GRPAR_XINHZ", 159},      {174, "IDC_GRPAR_XINHZ2", 176},  {190, "IDC_GRPAR_XINHZ3", 192},
    {206, "IDC_GREDIT_XVALUE10", 208},  {223, "IDC_GREDIT_XVALUE11", 224}, {239, "IDC_GREDIT_XVALUE12", 241},
    {255, "IDC_GRPAR_YSKSV1", 257},     {271, "IDC_GREDIT_INP1_1", 271}, {288, "IDC_GREDIT_INP1_2", 288},
    {304, "IDC_GREDIT_INP1_3", 304},    {320, "IDC_GREDIT_INP1_4", 320}, {336, "IDC_GREDIT_INP1_5", 336},
    {353, "IDC_GREDIT_INP1_6", 353},    {369, "IDC_GREDIT_INP1_7", 369},
};

}  // namespace

void SetupLayout_IDD_DIALOG3(QWidget *dialog)
{
    SetupDialogForm(dialog, "IDD_DIALOG3", "Time signal export to S-matrix", 632, 440);
    AddFormGroupBox(dialog, "IDC_STATIC_3", "S-matrix file name", 11, 2, 614, 34);
    AddFormEdit(dialog, "IDC_GREDIT_MOD2_5", 15, 15, 489, 20, false);
    AddFormButton(dialog, "IDC_GREDIT_MOD2_6", "Change", 509, 13, 50, 21);
    AddFormButton(dialog, "IDC_GREDIT_MOD2_7", "Delete", 567, 13, 50, 21);
    AddFormGroupBox(dialog, "IDC_STATIC", "S FileName", 8, 44, 359, 346);
    AddFormGroupBox(dialog, "IDC_STATIC_7", "Value for X axies", 371, 44, 138, 346);
    AddFormGroupBox(dialog, "IDC_STATIC_2", "Export", 512, 44, 48, 346);
    AddFormGroupBox(dialog, "IDC_STATIC_8", "Xmin", 563, 44, 65, 34);
    AddFormEdit(dialog, "IDC_GREDIT_XMIN", 567, 57, 56, 20, false);
    AddFormGroupBox(dialog, "IDC_STATIC_9", "d X", 563, 80, 65, 34);
    AddFormEdit(dialog, "IDC_GREDIT_DX", 567, 93, 56, 20, false);
    // The IDC_GREDIT_INP1_ series goes on past the table: 1 to 7 are the x values of rows 14 to
    // 20, 8 is this button and 9 the wide edit at the bottom.
    AddFormButton(dialog, "IDC_GREDIT_INP1_8", "Fill X value", 567, 120, 57, 23);
    AddFormGroupBox(dialog, "IDC_STATIC_6", "Time unit", 563, 159, 65, 34);
    QLineEdit *unit = AddFormEdit(dialog, "IDC_GREDIT_TUNIT", 567, 172, 56, 20, true);
    unit->setAlignment(Qt::AlignCenter);
    AddFormGroupBox(dialog, "IDC_STATIC_4", "Tmin", 563, 195, 65, 34);
    AddFormEdit(dialog, "IDC_GREDIT_TMIN", 567, 208, 56, 20, false);
    AddFormGroupBox(dialog, "IDC_STATIC_5", "Tmax", 563, 231, 65, 34);
    AddFormEdit(dialog, "IDC_GREDIT_TMAX", 567, 244, 56, 20, false);
    AddFormButton(dialog, "IDC_EXPORT_CHARACTERISTICS", "Export to S", 567, 284, 57, 23);
    AddFormButton(dialog, "IDC_ADD_CHARACTERISTICS", "Add", 567, 312, 57, 23);
    AddFormButton(dialog, "IDOK", "OK", 567, 340, 57, 23, true);
    AddFormButton(dialog, "IDCANCEL", "Cancel", 567, 367, 57, 23);
    AddFormEdit(dialog, "IDC_GREDIT_INP1_9", 15, 400, 599, 20, true);

    // Object names count from 1, the table from 0: r = 4 takes kRows[3] and adds
    // IDC_GREDIT_SFILENAME4 at top 109, IDC_GRPAR_XINGHZ at 111 and IDC_GREDIT_OUTFLAG4 at 109.
    for (int r = 1; r <= kDialogRows; ++r) {
        const Row &row = kRows[r - 1];
        const std::string number = std::to_string(r);
        AddFormEdit(dialog, ("IDC_GREDIT_SFILENAME" + number).c_str(), 15, row.top, 347, 20, false);
        AddFormEdit(dialog, row.xValue, 375, row.xTop, 129, 20, false);
        AddFormCheck(dialog, ("IDC_GREDIT_OUTFLAG" + number).c_str(), "", 524, row.top, 15, 16);
    }
}
