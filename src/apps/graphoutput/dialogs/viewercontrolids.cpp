/*
 * Builds and edits the table that pairs control ids with object names. A compact list of runs is
 * expanded into one row per id; rows can then be inserted, renamed or removed, the result searched
 * for a duplicate, and the table registered. The editing functions do not look for duplicates
 * themselves, so that search belongs after the last change and before registering.
 */
#include "viewercontrolids.h"

#include <algorithm>
#include <set>

namespace {

// A run is a name, its first number, the first id and a count: {"IDC_GREDIT_SFILENAME", 2, 1049,
// 19} gives ids 1049 to 1067 to the numbers 2 to 20. A gap in the ids needs a new run, as between
// IDC_GREDIT_GRAPHNAME10 at 1162 and IDC_GREDIT_GRAPHNAME11 at 1164. A changed count shifts the
// rows below it, and with them the places that InsertControlRows counts.
const UmxControlNameRun kControlRuns[] = {
    {"IDOK", 2, 3, 5},
    {"ID_FORMATDEFAULTBUTTON", UmxPlainName, 8, 1},
    {"IDOK7", UmxPlainName, 9, 1},
    {"IDD_ABOUTBOX", UmxPlainName, 100, 1},
    {"IDC_UMX_DOCLINK", UmxPlainName, 3000, 1},
    {"IDD_DIALOGBARCOLORH", UmxPlainName, 107, 1},
    {"IDR_MAINFRAME", UmxPlainName, 128, 1},
    {"IDR_UMXGROTYPE", UmxPlainName, 129, 1},
    {"IDD_DIALOG", 1, 130, 3},
    {"IDD_DIALOGGRPARALL", UmxPlainName, 137, 1},
    {"IDC_GRPAR_XMIN", UmxPlainName, 1000, 1},
    {"IDC_GRPAR_XMAX", UmxPlainName, 1001, 1},
    {"IDC_GRPAR_YMIN", UmxPlainName, 1002, 1},
    {"IDC_GRPAR_YMAX", UmxPlainName, 1003, 1},
    {"IDC_GRPAR_AXSFLAG", UmxPlainName, 1004, 1},
    {"IDC_GRPAR_AYSFLAG", UmxPlainName, 1005, 1},
    {"IDC_GRPAR_XFORMAT", UmxPlainName, 1006, 1},
    {"IDC_GRPAR_YFORMAT", UmxPlainName, 1007, 1},
    {"IDC_GRPAR_POINTSIZE", UmxPlainName, 1008, 1},
    {"IDC_GRPAR_DATFILENAME", UmxPlainName, 1015, 1},
    {"IDC_GRPAR_POINTFLAG", UmxPlainName, 1029, 1},
    {"IDC_GRPAR_POINTFLAG2", UmxPlainName, 1030, 1},
    {"IDC_STATICLEVEL1", UmxPlainName, 1031, 1},
    {"IDC_GREDIT_SFILENAME1", UmxPlainName, 1032, 1},
    {"IDC_GREDIT_OUTFLAG1", UmxPlainName, 1033, 1},
    {"IDC_GREDIT_DOCFILENAME", UmxPlainName, 1034, 1},
    {"IDC_ADD_CHARACTERISTICS", UmxPlainName, 1035, 1},
    {"IDC_EXPORT_CHARACTERISTICS", UmxPlainName, 1036, 1},
    {"IDC_GREDIT_XVALUE", 2, 1037, 2},
    {"IDC_GRPAR_XINGHZ", UmxPlainName, 1039, 1},
    {"IDC_GRPAR_XINMHZ", UmxPlainName, 1040, 1},
    {"IDC_GRPAR_XINKHZ", UmxPlainName, 1041, 1},
    {"IDC_GRPAR_XINHZ", UmxPlainName, 1042, 1},
    {"IDC_GRPAR_XINHZ", 2, 1043, 2},
    {"IDC_GREDIT_XVALUE", 10, 1045, 3},
    {"IDC_GRPAR_YSKSV1", UmxPlainName, 1048, 1},
    {"IDC_GREDIT_SFILENAME", 2, 1049, 19},
    {"IDC_GREDIT_INP1_", 1, 1068, 20},
    {"IDC_INP1", UmxPlainName, 1088, 1},
    {"IDC_GREDIT_MOD1_", 1, 1089, 20},
    {"IDC_OUT11", UmxPlainName, 1109, 1},
    {"IDC_GREDIT_INP2_", 1, 1110, 20},
    {"IDC_RADIO2", UmxPlainName, 1130, 1},
    {"IDC_GREDIT_MOD2_", 1, 1131, 20},
    {"IDC_GREDIT_GRAPHNAME", 1, 1153, 10},
    {"IDC_GREDIT_GRAPHNAME", 11, 1164, 10},
    {"IDC_GREDIT_OUTFLAG", 2, 1174, 19},
    {"IDC_GREDIT_TMIN", UmxPlainName, 1213, 1},
    {"IDC_GREDIT_TMAX", UmxPlainName, 1214, 1},
    {"IDC_GREDIT_TUNIT", UmxPlainName, 1215, 1},
    {"IDC_GREDIT_XMIN", UmxPlainName, 1216, 1},
    {"IDC_GREDIT_DX", UmxPlainName, 1217, 1},
    {"ID_EDIT_EDIT", UmxPlainName, 32771, 1},
    {"ID_EDIT_GRAPHICSPARAMETERS", UmxPlainName, 32772, 1},
    {"ID_VIEW_GRAPHICS", UmxPlainName, 32773, 1},
    {"ID_EDIT_DOCUMENT", UmxPlainName, 32774, 1},
    {"ID_EDIT_ADDCHARACTERISTICS", UmxPlainName, 32775, 1},
    {"ID_VIEW_RESIZECTRLR", UmxPlainName, 32778, 1},
    {"ID_VIEW_RESIZEWINDOW", UmxPlainName, 32779, 1},
    {"ID_CONFIG_EDITOR", UmxPlainName, 32780, 1},
    {"ID_CONFIG_FONT", UmxPlainName, 32781, 1},
    {"ID_CONFIG_COLORPOINT", UmxPlainName, 32784, 1},
    {"ID_CONFIG_COLOR_AXIS", UmxPlainName, 32785, 1},
    {"ID_CONFIG_COLOR_GRID", UmxPlainName, 32786, 1},
    {"ID_CONFIG_COLOR_BACKGROUND", UmxPlainName, 32787, 1},
    {"ID_EDIT_TOSMATRIX", UmxPlainName, 32796, 1},
    {"ID_VIEW_CHANGEXMAXXMIN_DECRIMENT", UmxPlainName, 32798, 1},
    {"ID_VIEW_CHANGEXMAXXMIN_INCREMENT", UmxPlainName, 32799, 1},
    {"ID_VIEW_CHANGEYMAXYMIN_DECREMENT", UmxPlainName, 32800, 1},
    {"ID_VIEW_CHANGEYMAXYMIN_INCREMENT", UmxPlainName, 32801, 1},
    {"ID_VIEW_AUTOXSIZE", UmxPlainName, 32806, 1},
    {"ID_CONFIG_COLOR_GRAPHICS", UmxPlainName, 32807, 1},
    {"ID_VIEW_AUTOYSIZE", UmxPlainName, 32809, 1},
    {"ID_VIEW_ZOOM_ZOOM", UmxPlainName, 32810, 1},
    {"ID_VIEW_ZOOM_ZOOMX", UmxPlainName, 32811, 1},
    {"ID_VIEW_ZOOM_ZOOMY", UmxPlainName, 32812, 1},
    {"ID_VIEW_ZOOM_ZOOMP", UmxPlainName, 32822, 1},
    {"ID_VIEW_ZOOM_ZOOMXP", UmxPlainName, 32823, 1},
    {"ID_VIEW_ZOOM_ZOOMYP", UmxPlainName, 32824, 1},
    {"ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_HOME", UmxPlainName, 32825, 1},
    {"ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_END", UmxPlainName, 32826, 1},
    {"IDOK", UmxPlainName, 1, 1},
    {"IDCANCEL", UmxPlainName, 2, 1},
};

}  // namespace

// Expands the runs anew on each call, so a viewer can change its result without touching
// another's.
ViewerControlTable SharedViewerControlTable()
{
    return ExpandControlNameRuns(kControlRuns);
}

ViewerControlTable ExpandControlNameRuns(const UmxControlNameRun *runs, std::size_t runCount)
{
    ViewerControlTable table;
    for (std::size_t r = 0; r < runCount; ++r) {
        const UmxControlNameRun &run = runs[r];
        // Id and number rise together. A plain run puts the bare name in each of its rows, so its
        // count has to be 1, or several ids would share one name.
        for (unsigned i = 0; i < run.count; ++i)
            table.push_back({run.firstId + i, run.firstNumber == UmxPlainName
                                                  ? std::string(run.name)
                                                  : run.name + std::to_string(run.firstNumber + static_cast<int>(i))});
    }
    return table;
}

void InsertControlRows(ViewerControlTable &table, std::size_t place, const ViewerControlTable &rows)
{
    // Place 1 is index 0, and place 0 is treated alike. In a table of 223 rows, place 224 and
    // anything beyond it give index 223, the end.
    const std::size_t at = std::min(place > 0 ? place - 1 : 0, table.size());
    // The rows must come from another vector, since insert does not accept a range out of the
    // vector it is growing.
    table.insert(table.begin() + static_cast<std::ptrdiff_t>(at), rows.begin(), rows.end());
}

// The row keeps its id and its place. The text is copied, so name may be a temporary, but it must
// not be null.
bool RenameControlRow(ViewerControlTable &table, unsigned id, const char *name)
{
    const auto row = std::find_if(table.begin(), table.end(), [id](const ViewerControlRow &r) { return r.id == id; });
    if (row == table.end())
        return false;
    row->name = name;
    return true;
}

// The rows below the removed one move up, so their places drop by one for a later insertion.
bool RemoveControlRow(ViewerControlTable &table, unsigned id)
{
    const auto row = std::find_if(table.begin(), table.end(), [id](const ViewerControlRow &r) { return r.id == id; });
    if (row == table.end())
        return false;
    table.erase(row);
    return true;
}

// Stops at the first row that repeats an earlier one and tests the id before the name: a second
// row with id 1049 gives "id 1049" even if its name is taken as well.
std::string DuplicateControlRow(const ViewerControlTable &table)
{
    std::set<unsigned> ids;
    std::set<std::string> names;
    for (const ViewerControlRow &row : table) {
        // The second part of what insert returns is false when the value was already in the set,
        // so one call both tests and records it.
        if (!ids.insert(row.id).second)
            return "id " + std::to_string(row.id);
        if (!names.insert(row.name).second)
            return "name " + row.name;
    }
    return {};
}

// Each name is passed as a pointer into its row, which holds only while the table lives and stays
// unchanged.
void RegisterControlTable(const ViewerControlTable &table)
{
    for (const ViewerControlRow &row : table)
        RegisterControlName(row.id, row.name.c_str());
}
