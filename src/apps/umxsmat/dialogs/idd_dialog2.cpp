/*
 * Builds the curve-list form from generated tables, because its rows repeat the same seven
 * controls. Names() makes the numbered control names once; the control list and the tab order both
 * point into those strings and are themselves built on first use and then kept.
 * SetupLayout_IDD_DIALOG2 adds the controls first and finishes with the tab order, which refers to
 * them by name.
 */
#include "idd_dialog2.h"

#include "graphdialogids.h"

#include <string>

namespace {

using K = FormKind;

// Top edge of each row. The step is 16 or 17 pixels (73 to 89, then 89 to 106), so the positions
// are listed and not computed. The last row ends at 366 + 20 = 386, just inside the column frames,
// which end at 41 + 346 = 387.
const int kRowY[kDialogRows] = {57, 73, 89, 106, 122, 138, 154, 171, 187, 203,
                                219, 236, 252, 268, 284, 301, 317, 333, 349, 366};

// The row controls' names, made once and kept for the process.
struct RowNames
{
    std::string file, input1, mode1, input2, mode2, graph, visible;
};

const std::vector<RowNames> &Names()
{
    // Static because the tables below keep c_str() pointers into these strings. The vector is
    // complete before a pointer is taken; a later push_back could move the strings and leave those
    // pointers dangling.
    static const std::vector<RowNames> names = [] {
        std::vector<RowNames> rows;
        for (int r = 1; r <= kDialogRows; ++r) {
            const std::string n = std::to_string(r);
            rows.push_back({"IDC_GREDIT_SFILENAME" + n, "IDC_GREDIT_INP1_" + n, "IDC_GREDIT_MOD1_" + n,
                            "IDC_GREDIT_INP2_" + n, "IDC_GREDIT_MOD2_" + n, "IDC_GREDIT_GRAPHNAME" + n,
                            "IDC_GREDIT_OUTFLAG" + n});
        }
        return rows;
    }();
    return names;
}

}  // namespace

const std::vector<FormControl> &SMatrixCurveListRows()
{
    // Comes to 152 controls: 10 fixed ones, 7 for each of the 20 rows, then Cancel and OK.
    static const std::vector<FormControl> rows = [] {
        std::vector<FormControl> controls = {
            {K::PushButton, "IDC_ADD_CHARACTERISTICS", 513, 104, 77, 23, "Add", 0, nullptr},
            {K::GroupBox, "IDC_STATIC_8", 8, 0, 582, 41, "S-matrix output characteristics file name", 0, nullptr},
            {K::LineEdit, "IDC_GREDIT_DOCFILENAME", 15, 16, 566, 20, nullptr, FormDisabled, nullptr},
            {K::GroupBox, "IDC_STATIC_7", 453, 41, 56, 346, "Visible", 0, nullptr},
            {K::GroupBox, "IDC_STATIC_6", 378, 41, 74, 346, "GraphName", 0, nullptr},
            {K::GroupBox, "IDC_STATIC_5", 333, 41, 38, 346, "Mod 2", 0, nullptr},
            {K::GroupBox, "IDC_STATIC_4", 288, 41, 38, 346, "Input 2", 0, nullptr},
            {K::GroupBox, "IDC_STATIC_3", 243, 41, 38, 346, "Mod 1", 0, nullptr},
            {K::GroupBox, "IDC_STATIC_2", 198, 41, 38, 346, "Input 1", 0, nullptr},
            {K::GroupBox, "IDC_STATIC", 8, 41, 186, 346, "S FileName or expression", 0, nullptr},
        };
        // Bottom row first, each from its right end.
        for (int r = kDialogRows; r >= 1; --r) {
            // Rows count from 1 in the control names and from 0 in the vectors, hence r - 1.
            const RowNames &n = Names()[static_cast<size_t>(r - 1)];
            const int y = kRowY[r - 1];
            controls.push_back({K::CheckBox, n.visible.c_str(), 461, y, 15, 16, "", 0, nullptr});
            controls.push_back({K::LineEdit, n.graph.c_str(), 386, y, 60, 20, nullptr, 0, nullptr});
            controls.push_back({K::LineEdit, n.mode2.c_str(), 341, y, 23, 20, nullptr, 0, nullptr});
            controls.push_back({K::LineEdit, n.input2.c_str(), 296, y, 23, 20, nullptr, 0, nullptr});
            controls.push_back({K::LineEdit, n.mode1.c_str(), 251, y, 23, 20, nullptr, 0, nullptr});
            controls.push_back({K::LineEdit, n.input1.c_str(), 206, y, 23, 20, nullptr, 0, nullptr});
            controls.push_back({K::LineEdit, n.file.c_str(), 15, y, 176, 20, nullptr, 0, nullptr});
        }
        controls.push_back({K::PushButton, "IDCANCEL", 513, 75, 77, 23, "Cancel", 0, nullptr});
        controls.push_back({K::PushButton, "IDOK", 513, 47, 77, 23, "OK", FormDefault, nullptr});
        return controls;
    }();
    return rows;
}

const std::vector<const char *> &SMatrixCurveListTabOrder()
{
    // Runs top row first and left to right, the reverse of creation order. The eight group boxes
    // are left out, which gives 2 + 140 + 2 = 144 names.
    static const std::vector<const char *> order = [] {
        std::vector<const char *> names = {"IDOK", "IDCANCEL"};
        for (const RowNames &n : Names())
            for (const std::string *name : {&n.file, &n.input1, &n.mode1, &n.input2, &n.mode2, &n.graph, &n.visible})
                names.push_back(name->c_str());
        names.push_back("IDC_GREDIT_DOCFILENAME");
        names.push_back("IDC_ADD_CHARACTERISTICS");
        return names;
    }();
    return order;
}

void SetupLayout_IDD_DIALOG2(QWidget *dialog)
{
    ViewerFormBuilder builder(dialog, "IDD_DIALOG2", "Characteristics", 600, 406);
    builder.add(SMatrixCurveListRows());
    builder.finish(SMatrixCurveListTabOrder());
}
