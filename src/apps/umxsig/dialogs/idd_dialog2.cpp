/*
 * Builds the characteristics form: fixed frames, headings and buttons first, then kDialogRows rows
 * of edits, a radio pair and a check box. Positions and radio names come from a table, because
 * neither follows a regular step, while the other names are made from a prefix and the row number.
 * Code that looks up a row's controls has to use the same numbering, which starts at 1 for the
 * edits and check boxes but at 0 for the button groups.
 */
#include "idd_dialog2.h"

#include "dialogform.h"
#include "graphdialogids.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>

#include <string>

namespace {

// Per row: the top of its edits and check box, the top of its radio
// buttons, and the radio buttons' names (falling, scattering).
struct Row
{
    int top;
    // Kept apart from top because the offset varies: 2 in the first row, 0 in the third, 4 in the
    // thirteenth (263 against 267).
    int radioTop;
    const char *falling;
    const char *scattering;
};

// The names break their own pattern, as with "IDC_INP1" in the first row and "IDC_OUT11" in the
// eleventh, so they are listed rather than computed. If kDialogRows grows, entries must be added,
// or the new rows get null names and zero positions.
const Row kRows[kDialogRows] = {
    {68, 70, "IDC_INP1", "IDC_GREDIT_MOD1_1"},
    {85, 86, "IDC_GREDIT_MOD1_2", "IDC_GREDIT_MOD1_3"},
    {101, 101, "IDC_GREDIT_MOD1_4", "IDC_GREDIT_MOD1_5"},
    {117, 117, "IDC_GREDIT_MOD1_6", "IDC_GREDIT_MOD1_7"},
    {133, 133, "IDC_GREDIT_MOD1_8", "IDC_GREDIT_MOD1_9"},
    {150, 150, "IDC_GREDIT_MOD1_10", "IDC_GREDIT_MOD1_11"},
    {166, 166, "IDC_GREDIT_MOD1_12", "IDC_GREDIT_MOD1_13"},
    {182, 182, "IDC_GREDIT_MOD1_14", "IDC_GREDIT_MOD1_15"},
    {198, 198, "IDC_GREDIT_MOD1_16", "IDC_GREDIT_MOD1_17"},
    {215, 216, "IDC_GREDIT_MOD1_18", "IDC_GREDIT_MOD1_19"},
    {231, 232, "IDC_GREDIT_MOD1_20", "IDC_OUT11"},
    {247, 250, "IDC_GREDIT_INP2_1", "IDC_GREDIT_INP2_2"},
    {263, 267, "IDC_GREDIT_INP2_3", "IDC_GREDIT_INP2_4"},
    {280, 283, "IDC_GREDIT_INP2_5", "IDC_GREDIT_INP2_6"},
    {296, 299, "IDC_GREDIT_INP2_7", "IDC_GREDIT_INP2_8"},
    {312, 314, "IDC_GREDIT_INP2_9", "IDC_GREDIT_INP2_10"},
    {328, 330, "IDC_GREDIT_INP2_11", "IDC_GREDIT_INP2_12"},
    {345, 345, "IDC_GREDIT_INP2_13", "IDC_GREDIT_INP2_14"},
    {361, 361, "IDC_GREDIT_INP2_15", "IDC_GREDIT_INP2_16"},
    {377, 377, "IDC_GREDIT_INP2_17", "IDC_GREDIT_INP2_18"},
};

// Numbered("IDC_GREDIT_INP1_", 3) gives "IDC_GREDIT_INP1_3".
std::string Numbered(const char *name, int r)
{
    return name + std::to_string(r);
}

}  // namespace

void SetupLayout_IDD_DIALOG2(QWidget *dialog)
{
    SetupDialogForm(dialog, "IDD_DIALOG2", "Characteristics", 459, 418);
    AddFormGroupBox(dialog, "IDC_STATIC_6", "File name for draw Time Output Signal ", 8, 0, 437, 41);
    AddFormEdit(dialog, "IDC_GREDIT_DOCFILENAME", 15, 16, 423, 20, false)->setEnabled(false);
    AddFormGroupBox(dialog, "IDC_STATIC_2", "S FileName", 8, 52, 74, 346);
    AddFormGroupBox(dialog, "IDC_STATIC_3", "Input", 90, 52, 38, 346);
    AddFormGroupBox(dialog, "IDC_STATIC_4", "Falling or Scattering", 135, 52, 110, 346);
    AddFormGroupBox(dialog, "IDC_STATIC_7", "", 140, 62, 96, 23);
    AddFormGroupBox(dialog, "IDC_STATIC_8", "", 140, 76, 96, 23);
    AddFormGroupBox(dialog, "IDC_STATIC_9", "", 140, 91, 96, 23);
    AddFormGroupBox(dialog, "IDC_STATIC_10", "", 140, 106, 96, 23);
    AddFormGroupBox(dialog, "IDC_STATIC", "GraphName", 249, 52, 74, 346);
    AddFormGroupBox(dialog, "IDC_STATIC_5", "Visible", 324, 52, 51, 346);
    AddFormButton(dialog, "IDOK", "OK", 386, 62, 59, 23, true);
    AddFormButton(dialog, "IDCANCEL", "Cancel", 386, 91, 59, 23);
    AddFormButton(dialog, "IDC_ADD_CHARACTERISTICS", "Add", 386, 120, 59, 23);

    for (int r = 1; r <= kDialogRows; ++r) {
        // Rows count from 1 to suit the control names, the table from 0.
        const Row &row = kRows[r - 1];
        // The temporary string lives until the end of the statement, so c_str() is valid during
        // the call but must not be kept in a variable.
        AddFormEdit(dialog, Numbered("IDC_GREDIT_SFILENAME", r).c_str(), 15, row.top, 60, 20, false);
        AddFormEdit(dialog, Numbered("IDC_GREDIT_INP1_", r).c_str(), 98, row.top, 23, 20, false);
        // One group per row keeps the pairs independent; row 1 gets "buttonGroup_0".
        QButtonGroup *wave = AddFormButtonGroup(dialog, Numbered("buttonGroup_", r - 1).c_str());
        // The right button first, as the group numbers them from the left.
        wave->addButton(AddFormRadio(dialog, row.scattering, "", 203, row.radioTop, r == 1 ? 15 : 20, 18));
        wave->addButton(AddFormRadio(dialog, row.falling, "", 153, row.radioTop, r == 1 ? 17 : 18, r == 1 ? 16 : 18));
        AddFormEdit(dialog, Numbered("IDC_GREDIT_GRAPHNAME", r).c_str(), 257, row.top, 60, 20, false);
        AddFormCheck(dialog, Numbered("IDC_GREDIT_OUTFLAG", r).c_str(), "", 332, row.top, 15, 16);
    }
}
