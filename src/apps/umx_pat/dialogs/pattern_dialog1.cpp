/*
 * Builds the graph parameters dialog for patterns by adapting the library's form instead of
 * describing a new one. The library rows are copied into a vector, unneeded choices are removed,
 * the remaining ones are moved and relabelled, and one check box is added. The builder then
 * creates the widgets and applies this file's tab order.
 */
#include "patternforms.h"

#include "idd_dialog1.h"
#include "viewerform.h"

#include <vector>

namespace {

const char *const kTabOrder[] = {
    "IDC_GRPAR_AXSFLAG", "IDC_GRPAR_XMAX",      "IDC_GRPAR_XMIN",        "IDC_GRPAR_AYSFLAG",
    "IDC_GRPAR_YMAX",    "IDC_GRPAR_YMIN",      "IDC_GRPAR_XINGHZ",      "IDC_GRPAR_XINMHZ",
    "IDC_GRPAR_POINTFLAG", "IDC_GRPAR_YSKSV1",  "IDC_GREDIT_SFILENAME6", "IDOK6",
    "IDOK4",             "IDOK5",               "IDOK3",                 "IDOK2",
    "IDOK",              "IDCANCEL",            "IDC_GRPAR_DATFILENAME", "IDC_GRPAR_XFORMAT",
    "IDC_GRPAR_YFORMAT", "ID_FORMATDEFAULTBUTTON", "IDC_GRPAR_POINTSIZE", "IDOK7",
    "IDC_GRPAR_POINTFLAG2", "IDC_STATICLEVEL1",
};

// A name without a row is skipped silently, so a misspelt one just leaves the library's placement
// and caption.
void Place(std::vector<FormControl> &rows, const char *name, int x, int y, int w, int h, const char *caption)
{
    if (FormControl *row = FindFormRow(rows, name)) {
        row->x = x;
        row->y = y;
        row->w = w;
        row->h = h;
        row->caption = caption;
    }
}

}  // namespace

namespace umxpat {

void SetupLayout_IDD_DIALOG1(QWidget *dialog)
{
    const ViewerForm &library = GraphParametersForm();
    // The changes go to this copy, so the library's own form stays as it is.
    std::vector<FormControl> rows = FormRows(library);
    // Two angle units and two pattern kinds instead of the library's six each.
    RemoveFormRows(rows, {"IDC_GRPAR_XINHZ3", "IDC_GRPAR_XINHZ2", "IDC_GRPAR_XINHZ", "IDC_GRPAR_XINKHZ",
                          "IDC_GREDIT_SFILENAME4", "IDC_GREDIT_SFILENAME3", "IDC_GREDIT_SFILENAME5",
                          "IDC_GREDIT_SFILENAME2"});
    Place(rows, "IDC_GRPAR_XINMHZ", 161, 67, 59, 16, "Degree");
    Place(rows, "IDC_GRPAR_XINGHZ", 161, 42, 59, 16, "Radian");
    Place(rows, "IDC_GREDIT_SFILENAME6", 239, 67, 74, 16, "Pattern dB");
    Place(rows, "IDC_GRPAR_YSKSV1", 239, 44, 59, 16, "Pattern");
    FindFormRow(rows, "IDC_STATIC_8")->h = 75;
    FindFormRow(rows, "IDC_STATIC_9")->h = 96;
    FindFormRow(rows, "IDC_STATIC")->caption = "DiagrPattern characteristics file name";
    // Inserting can move the rows in memory, so no pointer from FindFormRow may be kept across it.
    rows.insert(rows.begin(),
                FormControl{FormKind::CheckBox, "IDC_STATICLEVEL1", 228, 93, 83, 20, "Normirovka", 0, nullptr});

    // Name, title and size still come from the library, so the rows must fit its dimensions.
    ViewerFormBuilder builder(dialog, library.name, library.title, library.width, library.height);
    builder.add(rows);
    builder.finish(kTabOrder, sizeof kTabOrder / sizeof kTabOrder[0]);
}

}  // namespace umxpat
