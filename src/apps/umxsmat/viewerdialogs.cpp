/*
 * Registers umxsmat's dialog layouts, curve-style ids and control names in one call that takes
 * effect once. The two style forms come from shared builders and get their controls renamed before
 * they are built onto a dialog. The control table starts as a copy of the shared one and is
 * renamed, trimmed and extended. Six ids, such as 1036 with IDC_STATICLEVEL6, get their new name
 * in both lists, so a change to one list must be made in the other.
 */
#include "viewerdialogs.h"

#include "graphdialogids.h"
#include "graphstyleforms.h"
#include "graphstylecontrols.h"
#include "idd_dialog1.h"
#include "idd_dialog2.h"
#include "smatrixids.h"

#include <mutex>

namespace {

// umxsmat has no signal export: its curve-style form takes that form's id.
constexpr unsigned kCurveStyleDialog = 132;

struct Rename
{
    unsigned id;
    const char *from;
    const char *to;
};

// The style forms' controls named by umxsmat's table (same ids).
const Rename kStyleNames[] = {
    {1129, "IDC_GREDIT_INP2_20", "IDC_GREDIT_SFILENAME5"},
    {1130, "IDC_RADIO2", "IDC_GREDIT_SFILENAME6"},
    {1131, "IDC_GREDIT_MOD2_1", "IDC_GREDIT_SFILENAME7"},
    {1132, "IDC_GREDIT_MOD2_2", "IDC_GREDIT_SFILENAME8"},
    {1036, "IDC_EXPORT_CHARACTERISTICS", "IDC_STATICLEVEL6"},
    {1037, "IDC_GREDIT_XVALUE2", "IDC_STATICLEVEL7"},
    {1038, "IDC_GREDIT_XVALUE3", "IDC_STATICLEVEL8"},
    {1044, "IDC_GRPAR_XINHZ3", "IDC_STATICLEVEL13"},
    {1046, "IDC_GREDIT_XVALUE11", "IDC_STATICLEVEL14"},
    {1109, "IDC_OUT11", "ID_ColorLevelAutoSet8"},
};

// Takes the form by value and returns the changed one; controls are found by their old name, not
// by id.
StyleForm WithOwnNames(StyleForm form)
{
    for (const Rename &rename : kStyleNames)
        form.Rename(rename.from, rename.to);
    return form;
}

}  // namespace

void SetupLayout_SMatrixCurveStyle(QWidget *dialog)
{
    WithOwnNames(CurveStyleForm()).Build(dialog);
}

void SetupLayout_SMatrixStyleList(QWidget *dialog)
{
    WithOwnNames(StyleListForm()).Build(dialog);
}

ViewerControlTable SMatrixControlTable()
{
    ViewerControlTable table = SharedViewerControlTable();
    const struct
    {
        unsigned id;
        const char *name;
    } renamed[] = {{8, "ID_DEFAULT_GRID_FORMAT"},
                   {132, "IDD_DIALOGGRPARALL"},
                   {1006, "IDC_GRPAR_XUSERUNIT"},
                   {1007, "IDC_GRPAR_XUSERAXIESNAME"},
                   {1008, "IDC_GRPAR_YFORMAT"},
                   {1036, "IDC_STATICLEVEL6"},
                   {1037, "IDC_STATICLEVEL7"},
                   {1038, "IDC_STATICLEVEL8"},
                   {1044, "IDC_STATICLEVEL13"},
                   {1046, "IDC_STATICLEVEL14"},
                   {1109, "ID_ColorLevelAutoSet8"}};
    for (const auto &row : renamed)
        RenameControlRow(table, row.id, row.name);
    // Rows go before any are inserted, because the places below count the rows of the finished
    // table.
    for (unsigned id : {137u, 1045u, 1047u, 1088u, 1130u, 1213u, 1214u, 1215u, 1216u, 1217u, 32796u, 32825u, 32826u})
        RemoveControlRow(table, id);
    // Places in umxsmat's table, in rising order.
    InsertControlRows(table, 25, {{IDC_SMAT_GRPAR_XFORMAT, "IDC_GRPAR_XFORMAT"}});
    // Place 26 counts the row just inserted at 25, so these calls cannot change order freely.
    InsertControlRows(table, 26, {{IDC_GRPAR_POINTSIZE__, "IDC_GRPAR_POINTSIZE__"}});
    InsertControlRows(table, 204, {{ID_VIEW_TRANSLATE_HOME, "ID_VIEW_TRANSLATE_HOME"}});
    InsertControlRows(table, 209, {{ID_VIEW_TRANSLATE_END, "ID_VIEW_TRANSLATE_END"}});
    return table;
}

// Repeated calls, also from several threads, register just once; call_once makes later callers
// wait until the first has finished.
void RegisterViewerDialogs()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterDialogLayout(IDD_DIALOG1, SetupLayout_IDD_DIALOG1);
        RegisterDialogLayout(IDD_DIALOG2, SetupLayout_IDD_DIALOG2);
        RegisterDialogLayout(IDD_DIALOGBARCOLORH, SetupLayout_SMatrixStyleList);
        RegisterDialogLayout(kCurveStyleDialog, SetupLayout_SMatrixCurveStyle);
        SetCurveStyleIds({kCurveStyleDialog, {1052, 1053, 1054, 1055, 1056}});
        RegisterControlTable(SMatrixControlTable());
    });
}
