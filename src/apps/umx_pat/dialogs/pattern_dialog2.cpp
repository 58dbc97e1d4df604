/*
 * Lays out the twenty-row curve-list form. One vector collects a description of each control at
 * fixed pixel positions, and a second vector lists control names in tab order; the builder
 * receives the first, then the second. The two are tied together only by the text of the names, so
 * a name spelled differently in one of them would not match the other. The generated names are
 * bare pointers into one local store, which therefore has to outlive both builder calls.
 */
#include "patternforms.h"

#include "viewerform.h"

#include <deque>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 20;

// Per row: the top of its fields, the top of its "Reduce" box.
struct RowPlace
{
    int y;
    int reduceY;
};
// Indexed by row minus one: row 1 has its fields at 68 and its box at 67. The steps alternate
// between 16 and 17 pixels, and the box sits one pixel higher in rows 1, 5, 9, 13 and 17, so no
// single pitch gives these values.
const RowPlace kPlaces[kRows] = {
    {68, 67},   {85, 85},   {101, 101}, {117, 117}, {133, 132}, {150, 150}, {166, 166},
    {182, 182}, {198, 197}, {215, 215}, {231, 231}, {247, 247}, {263, 262}, {280, 280},
    {296, 296}, {312, 312}, {328, 327}, {345, 345}, {361, 361}, {377, 377},
};

// Names made here live until the form is built; a deque never moves them.
class Names
{
public:
    // Stem "IDC_GREDIT_OUTFLAG" with 3 gives "IDC_GREDIT_OUTFLAG3". Each call stores a new string,
    // so the same name asked for twice has two addresses.
    const char *operator()(const char *stem, int number)
    {
        m_names.push_back(stem + std::to_string(number));
        return m_names.back().c_str();
    }

private:
    std::deque<std::string> m_names;
};

FormControl Check(const char *name, int x, int y)
{
    return {FormKind::CheckBox, name, x, y, 15, 16, "", 0, nullptr};
}

FormControl Edit(const char *name, int x, int y, unsigned flags = 0)
{
    return {FormKind::LineEdit, name, x, y, 60, 20, nullptr, flags, nullptr};
}

FormControl Box(const char *name, int x, int y, int w, int h, const char *caption)
{
    return {FormKind::GroupBox, name, x, y, w, h, caption, 0, nullptr};
}

FormControl Button(const char *name, int x, int y, int w, int h, const char *caption, unsigned flags = 0)
{
    return {FormKind::PushButton, name, x, y, w, h, caption, flags, nullptr};
}

}  // namespace

namespace umxpat {

void SetupLayout_IDD_DIALOG2(QWidget *dialog)
{
    Names name;
    // Row 1's "Reduce" box has a name of its own; the others skip 21.
    const auto reduceName = [&name](int r) {
        return r == 1 ? "IDC_EXPORT_CHARACTERISTICS" : name("IDC_GREDIT_OUTFLAG", 20 + r);
    };

    std::vector<FormControl> rows;
    rows.push_back(Box("IDC_STATIC_5", 236, 52, 51, 346, "Reduce"));
    // Rows go in from the bottom up; the order in which the user tabs through them is set apart,
    // in tabOrder.
    for (int r = kRows; r >= 1; --r)
        rows.push_back(Check(reduceName(r), 242, kPlaces[r - 1].reduceY));
    // A push button does not wrap: the captions break their lines themselves
    // to stay in the narrow column.
    rows.push_back(Button("IDC_GRPAR_XINHZ", 291, 258, 65, 65, "Calculate\nDirectional\nPattern\nDeviation"));
    rows.push_back(Button("IDC_GRPAR_XINKHZ", 291, 174, 65, 50, "Make\nDistribution\nDeviation"));
    rows.push_back(Box("IDC_STATIC_4", 8, 0, 290, 41, "File name for draw Pattern"));
    FormControl document = Edit("IDC_GREDIT_DOCFILENAME", 15, 16, FormDisabled);
    // Replaces the usual width of 60: the field then spans 15 to 291, inside its frame of 8 to
    // 298.
    document.w = 276;
    rows.push_back(document);
    rows.push_back(Box("IDC_STATIC_3", 182, 52, 51, 346, "Visible"));
    rows.push_back(Box("IDC_STATIC_2", 8, 52, 89, 346, "Data FileName"));
    for (int r = kRows; r >= 1; --r) {
        const int y = kPlaces[r - 1].y;
        rows.push_back(Check(name("IDC_GREDIT_OUTFLAG", r), 189, y));
        if (r == 18)
            rows.push_back(Box("IDC_STATIC", 107, 52, 74, 346, "GraphName"));
        rows.push_back(Edit(name("IDC_GREDIT_GRAPHNAME", r), 114, y));
        rows.push_back(Edit(name("IDC_GREDIT_SFILENAME", r), 15, y));
    }
    rows.push_back(Button("IDC_ADD_CHARACTERISTICS", 297, 117, 59, 23, "Add"));
    rows.push_back(Button("IDCANCEL", 297, 88, 59, 23, "Cancel"));
    rows.push_back(Button("IDOK", 297, 59, 59, 23, "OK", FormDefault));

    // Holds 86 names: 3 buttons, 3 fields for each of 20 rows, 3 fixed controls and 20 "Reduce"
    // boxes. The five group frames are left out. The "Reduce" column is a run of its own at the
    // end, not part of each row's run.
    std::vector<const char *> tabOrder = {"IDOK", "IDCANCEL", "IDC_ADD_CHARACTERISTICS"};
    for (int r = 1; r <= kRows; ++r) {
        tabOrder.push_back(name("IDC_GREDIT_SFILENAME", r));
        tabOrder.push_back(name("IDC_GREDIT_GRAPHNAME", r));
        tabOrder.push_back(name("IDC_GREDIT_OUTFLAG", r));
    }
    for (const char *fixed : {"IDC_GREDIT_DOCFILENAME", "IDC_GRPAR_XINKHZ", "IDC_GRPAR_XINHZ"})
        tabOrder.push_back(fixed);
    for (int r = 1; r <= kRows; ++r)
        tabOrder.push_back(reduceName(r));

    ViewerFormBuilder builder(dialog, "IDD_DIALOG2", "Characteristics", 363, 419);
    builder.add(rows);
    builder.finish(tabOrder);
}

}  // namespace umxpat
