// How every viewer builds its forms and its control-id table: a small form
// built from rows shows each rule (naming, size, font, creation order, radio
// groups, properties, tab order, default button), and the table edits keep
// the shared table's order.
#include "viewercontrolids.h"
#include "viewerform.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

// The rows break the expected order on purpose: IDC_B stands before IDC_A and IDCANCEL before
// IDOK, so creation order, group order and tab order can be told apart.
const FormControl kRows[] = {
    {FormKind::LineEdit, "IDC_EDIT1", 10, 12, 50, 20, "ignored", FormReadOnly, nullptr},
    {FormKind::Label, "IDC_STATIC", 70, 12, 40, 20, "Right", FormAlignRight, nullptr},
    {FormKind::Label, "IDC_STATIC_2", 70, 40, 40, 20, "Left", 0, nullptr},
    {FormKind::RadioButton, "IDC_B", 10, 60, 40, 16, "B", 0, "buttonGroup_1"},
    {FormKind::RadioButton, "IDC_A", 10, 80, 40, 16, "A", 0, "buttonGroup_1"},
    {FormKind::GroupBox, "IDC_STATIC_3", 5, 50, 100, 50, "Kind", 0, nullptr},
    {FormKind::ProgressBar, "IDC_PROGRESS1", 120, 10, 100, 15, nullptr, 0, nullptr},
    {FormKind::TextBox, "IDC_TEXT", 120, 40, 100, 20, nullptr, FormDisabled | FormNoWrap, nullptr},
    {FormKind::CheckBox, "IDC_HIDDEN", 120, 70, 50, 16, "Hidden", FormHidden, nullptr},
    {FormKind::PushButton, "IDCANCEL", 150, 100, 60, 23, "Cancel", 0, nullptr},
    {FormKind::PushButton, "IDOK", 80, 100, 60, 23, "OK", FormDefault, nullptr},
};
// A different order from the rows, with one name that no row has. That name must be passed over
// without breaking the link between its neighbours.
const char *const kTabs[] = {"IDOK", "IDCANCEL", "IDC_A", "IDC_NOT_IN_FORM", "IDC_B", "IDC_EDIT1"};
const ViewerForm kForm = MakeViewerForm("IDD_SAMPLE", 230, 130, "Sample", kRows, kTabs);

// Gives null when the name is missing and also when the control has another type than T, so a
// successful lookup checks the widget class as well.
template <class T>
T *Child(QWidget *dialog, const char *name)
{
    return dialog->findChild<T *>(QString::fromLatin1(name));
}

// The next control of the form that Tab reaches; the window itself and the
// inner parts of a control are passed over.
QWidget *NextControl(QWidget *dialog, const char *name)
{
    QWidget *next = Child<QWidget>(dialog, name)->nextInFocusChain();
    // The focus chain is a ring that also holds the dialog and inner widgets such as the viewport
    // of a text box. Only direct children have the dialog as parent, and the loop ends at the
    // latest on the starting control, which is one itself.
    while (next->parentWidget() != dialog)
        next = next->nextInFocusChain();
    return next;
}

TEST(ViewerForms, BuildsEveryRowInOrderWithItsGeometryAndCaption)
{
    QDialog dialog;
    BuildViewerForm(&dialog, kForm);
    EXPECT_EQ(dialog.objectName(), "IDD_SAMPLE");
    EXPECT_EQ(dialog.windowTitle(), "Sample");
    EXPECT_EQ(dialog.size(), QSize(230, 130));
    // Equal minimum and maximum sizes mean that the user cannot resize the form.
    EXPECT_EQ(dialog.minimumSize(), QSize(230, 130));
    EXPECT_EQ(dialog.maximumSize(), QSize(230, 130));
    EXPECT_EQ(dialog.font().pointSize(), 8);

    // Direct children only, since inner widgets of the controls would upset the count. The button
    // group is not a widget and is left out too, so entry i belongs to row i. The size is asserted
    // before the loop uses that index.
    const QList<QWidget *> widgets = dialog.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(widgets.size(), static_cast<int>(std::size(kRows)));
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        SCOPED_TRACE(kRows[i].name);
        EXPECT_EQ(widgets[static_cast<int>(i)]->objectName(), kRows[i].name);
        EXPECT_EQ(widgets[static_cast<int>(i)]->geometry(), QRect(kRows[i].x, kRows[i].y, kRows[i].w, kRows[i].h));
    }
    // A line edit gets no text even where a row carries one.
    EXPECT_TRUE(Child<QLineEdit>(&dialog, "IDC_EDIT1")->text().isEmpty());
    EXPECT_EQ(Child<QGroupBox>(&dialog, "IDC_STATIC_3")->title(), "Kind");
    EXPECT_EQ(Child<QRadioButton>(&dialog, "IDC_A")->text(), "A");
    EXPECT_EQ(Child<QPushButton>(&dialog, "IDCANCEL")->text(), "Cancel");
}

TEST(ViewerForms, PropertiesOfTheRowsReachTheControls)
{
    QDialog dialog;
    BuildViewerForm(&dialog, kForm);
    EXPECT_TRUE(Child<QLineEdit>(&dialog, "IDC_EDIT1")->isReadOnly());
    // Both labels are centred vertically; the row's flag changes only the horizontal side.
    EXPECT_EQ(Child<QLabel>(&dialog, "IDC_STATIC")->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(Child<QLabel>(&dialog, "IDC_STATIC_2")->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    auto *text = Child<QPlainTextEdit>(&dialog, "IDC_TEXT");
    // The row joins two flags, and both must arrive: the box is disabled and does not wrap.
    EXPECT_FALSE(text->isEnabled());
    EXPECT_EQ(text->lineWrapMode(), QPlainTextEdit::NoWrap);
    // A child does not count as visible until its window is shown, so without this call the hidden
    // control would pass whatever its flag did.
    dialog.show();
    EXPECT_FALSE(Child<QWidget>(&dialog, "IDC_HIDDEN")->isVisible());
    EXPECT_TRUE(Child<QWidget>(&dialog, "IDC_EDIT1")->isVisible());
    // The progress bar keeps Qt's own range.
    EXPECT_EQ(Child<QProgressBar>(&dialog, "IDC_PROGRESS1")->maximum(), 100);
    // Only the named button is the default; none turns default by focus.
    EXPECT_TRUE(Child<QPushButton>(&dialog, "IDOK")->isDefault());
    EXPECT_FALSE(Child<QPushButton>(&dialog, "IDCANCEL")->isDefault());
    // Qt turns autoDefault on for push buttons inside a dialog, so false here means that the
    // builder switched it off.
    EXPECT_FALSE(Child<QPushButton>(&dialog, "IDCANCEL")->autoDefault());
}

TEST(ViewerForms, RadioGroupIsMadeAtItsFirstMemberAndKeepsTheOrderOfAddition)
{
    QDialog dialog;
    BuildViewerForm(&dialog, kForm);
    // The plain object list is needed because the group is a QObject and not a widget. It stands
    // among the controls in the order of creation.
    const QObjectList children = dialog.children();
    const auto at = [&children](const QString &name) {
        for (int i = 0; i < children.size(); ++i)
            if (children[i]->objectName() == name)
                return i;
        return -1;
    };
    auto *group = dialog.findChild<QButtonGroup *>("buttonGroup_1");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(dialog.findChildren<QButtonGroup *>().size(), 1);
    // The group comes directly after IDC_B, the first row that names it, and so before IDC_A.
    EXPECT_EQ(at("buttonGroup_1"), at("IDC_B") + 1);
    ASSERT_EQ(group->buttons().size(), 2);
    EXPECT_EQ(group->buttons()[0]->objectName(), "IDC_B");
    EXPECT_EQ(group->buttons()[1]->objectName(), "IDC_A");
    // Id -1 on addition: the group numbers its buttons itself.
    EXPECT_EQ(group->id(group->buttons()[0]), -2);
    EXPECT_EQ(group->id(group->buttons()[1]), -3);
}

TEST(ViewerForms, TabOrderFollowsThePairsAndSkipsNamesTheFormLacks)
{
    QDialog dialog;
    BuildViewerForm(&dialog, kForm);
    // The tab list without the name the form lacks: IDC_A must lead straight to IDC_B.
    const char *const chain[] = {"IDOK", "IDCANCEL", "IDC_A", "IDC_B", "IDC_EDIT1"};
    // Five names give four pairs. Where Tab goes after IDC_EDIT1 is not checked.
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
        EXPECT_EQ(NextControl(&dialog, chain[i]), Child<QWidget>(&dialog, chain[i + 1])) << chain[i];
}

TEST(ViewerForms, ANameGivenBeforeStays)
{
    QDialog dialog;
    // Set before the build, because the builder puts in the form's own name where the dialog has
    // none, as the first test shows.
    dialog.setObjectName("ChosenByCaller");
    BuildViewerForm(&dialog, kForm);
    EXPECT_EQ(dialog.objectName(), "ChosenByCaller");
}

TEST(ViewerForms, ViewerVersionEditsTheSharedRows)
{
    // The edits below work on this vector, and kForm stays as it is for the other tests.
    std::vector<FormControl> rows = FormRows(kForm);
    // The result counts the rows that were really removed, so the unknown third name adds nothing
    // and is no error.
    EXPECT_EQ(RemoveFormRows(rows, {"IDC_A", "IDC_B", "IDC_MISSING"}), 2u);
    // Points into the vector, so it may only be used until rows are added or removed.
    FormControl *box = FindFormRow(rows, "IDC_STATIC_3");
    ASSERT_NE(box, nullptr);
    box->caption = "Other";
    EXPECT_EQ(FindFormRow(rows, "IDC_A"), nullptr);

    QDialog dialog;
    ViewerFormBuilder builder(&dialog, kForm.name, kForm.title, kForm.width, kForm.height);
    builder.add(rows);
    // Comes after all rows are added, since the tab order can only link controls that exist.
    builder.finish(kTabs, std::size(kTabs));
    // Eleven rows less the two radio buttons leave nine controls.
    EXPECT_EQ(builder.controls().size(), std::size(kRows) - 2);
    EXPECT_EQ(Child<QGroupBox>(&dialog, "IDC_STATIC_3")->title(), "Other");
    // With both radio rows gone, no row names a group, and none is made.
    EXPECT_EQ(dialog.findChild<QButtonGroup *>(), nullptr);
    // Three names in a row are now skipped, IDC_A, the unknown one and IDC_B, so IDCANCEL leads to
    // IDC_EDIT1.
    EXPECT_EQ(NextControl(&dialog, "IDCANCEL"), Child<QWidget>(&dialog, "IDC_EDIT1"));
}

TEST(ViewerControlTables, SharedTableHasUniqueRowsFromOkToCancel)
{
    const ViewerControlTable shared = SharedViewerControlTable();
    ASSERT_EQ(shared.size(), 223u);
    // An empty string means that no id and no name occurs twice.
    EXPECT_EQ(DuplicateControlRow(shared), "");
    EXPECT_EQ(shared.front().id, 3u);
    EXPECT_EQ(shared.front().name, "IDOK2");
    EXPECT_EQ(shared.back().name, "IDCANCEL");
    // Runs number their names: 1049 starts IDC_GREDIT_SFILENAME at 2.
    const auto row = std::find_if(shared.begin(), shared.end(), [](const ViewerControlRow &r) { return r.id == 1050; });
    ASSERT_NE(row, shared.end());
    EXPECT_EQ(row->name, "IDC_GREDIT_SFILENAME3");
}

TEST(ViewerControlTables, EditsKeepTheOrderAndDuplicatesAreFound)
{
    // The ids go from 1, 2, 3 to 1, 10, 11, 2, 3 when two rows are put before id 2. Id 99 is not
    // in the table, so the last row goes to the end and the ids become 1, 10, 11, 2, 3, 12.
    ViewerControlTable table = {{1, "IDOK"}, {2, "IDCANCEL"}, {3, "IDOK2"}};
    InsertControlRows(table, 2, {{10, "A"}, {11, "B"}});
    InsertControlRows(table, 99, {{12, "C"}});
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table[1].name, "A");
    EXPECT_EQ(table[2].name, "B");
    EXPECT_EQ(table[3].name, "IDCANCEL");
    EXPECT_EQ(table[5].name, "C");
    // Rows are found by id, and the result tells whether there was one. A rename leaves the row in
    // its place.
    EXPECT_TRUE(RenameControlRow(table, 2, "IDNO"));
    EXPECT_FALSE(RenameControlRow(table, 77, "X"));
    // The second removal of the same id finds nothing and returns false. The ids left are 1, 10,
    // 11, 2, 12, so the renamed row is still at index 3.
    EXPECT_TRUE(RemoveControlRow(table, 3));
    EXPECT_FALSE(RemoveControlRow(table, 3));
    EXPECT_EQ(table[3].name, "IDNO");
    EXPECT_EQ(DuplicateControlRow(table), "");
    // Repeats an id under a new name. The next change does the opposite, a new id with a used
    // name, and the result says which of the two is doubled.
    table.push_back({10, "D"});
    EXPECT_EQ(DuplicateControlRow(table), "id 10");
    table.back() = {13, "A"};
    EXPECT_EQ(DuplicateControlRow(table), "name A");
}

TEST(ViewerControlTables, RegisteredRowsFindTheirControls)
{
    // The call names no dialog: the ids are registered apart from any form, and the lookup below
    // joins them to this dialog's controls by name.
    RegisterControlTable({{91001, "IDC_EDIT1"}, {91002, "IDC_PROGRESS1"}});
    QDialog dialog;
    BuildViewerForm(&dialog, kForm);
    EXPECT_EQ(FindControlWidget(&dialog, 91001), Child<QWidget>(&dialog, "IDC_EDIT1"));
    EXPECT_EQ(FindControlWidget(&dialog, 91002), Child<QWidget>(&dialog, "IDC_PROGRESS1"));
    // An id without a registered row gives null.
    EXPECT_EQ(FindControlWidget(&dialog, 91003), nullptr);
}

}  // namespace
