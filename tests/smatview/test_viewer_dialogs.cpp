// umxsmat's control-id table and its one-time registration.
#include "dialogregistry.h"
#include "viewerdialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(SMatrixControlTable, TheSharedTableWithThisViewersRowsInTheirPlaces)
{
    const ViewerControlTable table = SMatrixControlTable();
    // An assertion rather than an expectation, since the lookups below index up to element 213 and
    // would read past a shorter table.
    ASSERT_EQ(table.size(), 214u);
    EXPECT_EQ(DuplicateControlRow(table), "");
    const struct
    {
        // Places count from one, so place 6 is table[5] and place 214 is the last row.
        size_t place;
        unsigned id;
        const char *name;
    } rows[] = {{6, 8, "ID_DEFAULT_GRID_FORMAT"},   {15, 132, "IDD_DIALOGGRPARALL"},
                {22, 1006, "IDC_GRPAR_XUSERUNIT"},  {23, 1007, "IDC_GRPAR_XUSERAXIESNAME"},
                {24, 1008, "IDC_GRPAR_YFORMAT"},    {25, 1009, "IDC_GRPAR_XFORMAT"},
                {26, 1010, "IDC_GRPAR_POINTSIZE__"}, {35, 1036, "IDC_STATICLEVEL6"},
                {43, 1044, "IDC_STATICLEVEL13"},    {44, 1046, "IDC_STATICLEVEL14"},
                {105, 1109, "ID_ColorLevelAutoSet8"}, {204, 32808, "ID_VIEW_TRANSLATE_HOME"},
                {209, 32813, "ID_VIEW_TRANSLATE_END"}, {214, 2, "IDCANCEL"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.place);
        EXPECT_EQ(table[row.place - 1].id, row.id);
        EXPECT_EQ(table[row.place - 1].name, row.name);
    }
    for (unsigned gone : {137u, 1045u, 1047u, 1088u, 1130u, 1213u, 1217u, 32796u, 32825u, 32826u})
        for (const ViewerControlRow &row : table)
            EXPECT_NE(row.id, gone);
}

TEST(SMatrixControlTable, ASecondRegistrationChangesNothing)
{
    RegisterViewerDialogs();
    const UmxDialogLayoutBuilder form = FindDialogLayout(130);
    // A marker unlike the table's name: if the second registration wrote its rows again,
    // IDC_GRPAR_YFORMAT would come back and the check on 1008 would fail.
    RegisterControlName(1008, "changed meanwhile");
    RegisterViewerDialogs();
    EXPECT_EQ(FindDialogLayout(130), form);
    EXPECT_STREQ(FindControlName(1008), "changed meanwhile");
    // The registry outlives this test, so the table's name is put back for whatever runs next.
    RegisterControlName(1008, "IDC_GRPAR_YFORMAT");
    EXPECT_STREQ(FindControlName(32808), "ID_VIEW_TRANSLATE_HOME");
}

}  // namespace
