// umx_pat's forms on real dialogs: the controls each form makes, what its
// ids find, and the 252-row control-id table registered once.
#include "cdialog.h"
#include "dialogregistry.h"
#include "graphdialogids.h"
#include "graphstylecontrols.h"
#include "graphstyleforms.h"
#include "idd_dialog3.h"
#include "modalanswer.h"
#include "threadcalcdirpat.h"
#include "viewerdialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

// The registered form of that id built on an empty dialog, as the layer
// hands it to the builder (before the layer fits it to the screen).
void WithDialog(UINT id, const std::function<void(QDialog *)> &check)
{
    // Called on every use so that each test can run alone; repeating it is harmless, as
    // SecondRegistrationChangesNothing checks.
    RegisterViewerDialogs();
    const UmxDialogLayoutBuilder build = FindDialogLayout(id);
    // A failed ASSERT leaves only this helper: the check is skipped, but the calling test is
    // marked as failed and goes on.
    ASSERT_NE(build, nullptr) << id;
    // The dialog owns the controls built on it and dies with this call, so a check must not keep
    // pointers to them.
    QDialog dialog;
    build(&dialog);
    check(&dialog);
}

int ControlCount(QWidget *dialog)
{
    // Only direct children count, so the inner widgets of a compound control don't raise the
    // number. Button groups are not widgets and are left out too.
    return static_cast<int>(dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size());
}

// The control Tab reaches next, passing over the inner parts of controls.
QWidget *NextControl(QWidget *control)
{
    // The focus chain is a ring, so the loop ends at the latest when it comes back to the control
    // itself. The control must not be null.
    QWidget *next = control->nextInFocusChain();
    while (next->parentWidget() != control->parentWidget())
        next = next->nextInFocusChain();
    return next;
}

TEST(PatternForms, EachFormMakesExactlyItsControls)
{
    const struct
    {
        UINT id;
        const char *name;
        int controls;
        const char *title;
    } forms[] = {
        {IDD_READDATA_THREAD, "IDD_READDATA_THREAD", 16, "PLEASE WAIT : Calculate data for draw directional pattern"},
        {IDD_DIALOGCALCDEVIAT, "IDD_DIALOGCALCDEVIAT", 11, "Calculate deviation directional pattern"},
        {IDD_DIALOGMAKEDEVIAT, "IDD_DIALOGMAKEDEVIAT", 17, "Make deviation form source file"},
        {IDD_DIALOG1, "IDD_DIALOG1", 40, "Viewport"},
        {IDD_DIALOG2, "IDD_DIALOG2", 91, "Characteristics"},
    };
    for (const auto &f : forms) {
        // The checks below share the same lines for all five forms, so the trace tells which form
        // failed.
        SCOPED_TRACE(f.name);
        WithDialog(f.id, [&](QDialog *dialog) {
            EXPECT_EQ(dialog->objectName(), f.name);
            EXPECT_EQ(ControlCount(dialog), f.controls);
            EXPECT_EQ(dialog->windowTitle(), f.title);
            EXPECT_EQ(dialog->font().pointSize(), 8);
        });
    }
}

TEST(PatternForms, ProgressFormHasOnlyAHideButtonAndItsFieldsOnlyWhileOpen)
{
    WithDialog(IDD_READDATA_THREAD, [](QDialog *dialog) {
        // This search goes through all levels, so a button nested inside another control would be
        // counted as well.
        const QList<QPushButton *> buttons = dialog->findChildren<QPushButton *>();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons[0]->objectName(), "IDCANCEL");
        EXPECT_EQ(buttons[0]->text(), "Hide");
        EXPECT_FALSE(buttons[0]->isDefault());
        // The cast gives null both for a missing control and for one of another type, so the
        // ASSERT below covers both before the pointer is used.
        auto *emitters = qobject_cast<QLineEdit *>(FindControlWidget(dialog, 1017));
        ASSERT_NE(emitters, nullptr);
        EXPECT_TRUE(emitters->isReadOnly());
        EXPECT_EQ(emitters->geometry(), QRect(230, 16, 51, 28));
        // A label's name has no id: only a search by name finds it.
        EXPECT_NE(dialog->findChild<QWidget *>("IDC_STATIC"), nullptr);
    });
    // The real dialog, laid out by the layer, while it is open.
    bool found = false;
    // The flag turns true only if the dialog really opened and the field was found in it. The
    // callback must also reject the dialog, or DoModal would go on waiting.
    ModalAnswer answer([&found](QWidget *modal) {
        found = qobject_cast<QLineEdit *>(FindControlWidget(modal, 1017)) != nullptr;
        qobject_cast<QDialog *>(modal)->reject();
    });
    CDialog(IDD_READDATA_THREAD).DoModal();
    EXPECT_TRUE(found);
    // The id is still registered here, but the lookup searches the given dialog only, so an empty
    // one gives null.
    QDialog other;
    EXPECT_EQ(FindControlWidget(&other, 1017), nullptr);
}

TEST(PatternForms, DeviationFormsFindTheirFieldsById)
{
    WithDialog(IDD_DIALOGMAKEDEVIAT, [](QDialog *dialog) {
        // "From" is a line edit under the name of a radio button's id.
        auto *from = qobject_cast<QLineEdit *>(FindControlWidget(dialog, 1130));
        ASSERT_NE(from, nullptr);
        EXPECT_EQ(from->geometry(), QRect(8, 80, 363, 23));
        for (UINT id : {1131u, 1134u, 1137u, 1139u, 1140u})
            EXPECT_NE(qobject_cast<QLineEdit *>(FindControlWidget(dialog, id)), nullptr) << id;
        for (UINT id : {1132u, 1133u})
            EXPECT_NE(qobject_cast<QPushButton *>(FindControlWidget(dialog, id)), nullptr) << id;
        EXPECT_TRUE(qobject_cast<QPushButton *>(FindControlWidget(dialog, IDOK))->isDefault());
    });
    WithDialog(IDD_DIALOGCALCDEVIAT, [](QDialog *dialog) {
        for (UINT id : {1134u, 1136u, 1137u})
            EXPECT_NE(qobject_cast<QLineEdit *>(FindControlWidget(dialog, id)), nullptr) << id;
        // Ids are shared between forms with different meanings: 1139 is a push button here but a
        // line edit on the form above. A lookup is therefore only meaningful together with its
        // dialog.
        for (UINT id : {1135u, 1138u, 1139u})
            EXPECT_NE(qobject_cast<QPushButton *>(FindControlWidget(dialog, id)), nullptr) << id;
        // 1130 is the "From" field of the other deviation form and has no control on this one.
        EXPECT_EQ(FindControlWidget(dialog, 1130), nullptr);
    });
}

TEST(PatternForms, GraphParametersOfferTwoAngleUnitsAndTwoPatternKinds)
{
    WithDialog(IDD_DIALOG1, [](QDialog *dialog) {
        auto *units = dialog->findChild<QButtonGroup *>("buttonGroup_1");
        auto *kinds = dialog->findChild<QButtonGroup *>("buttonGroup_2");
        // Both groups are dereferenced next, so the test must stop here if either is missing.
        ASSERT_TRUE(units && kinds);
        ASSERT_EQ(units->buttons().size(), 2);
        ASSERT_EQ(kinds->buttons().size(), 2);
        EXPECT_EQ(units->buttons()[0]->text(), "Degree");
        EXPECT_EQ(kinds->buttons()[0]->text(), "Pattern dB");
        for (UINT id : {1041u, 1042u, 1043u, 1044u, 1049u, 1050u, 1051u, 1052u})
            EXPECT_EQ(FindControlWidget(dialog, id), nullptr) << id;
        // The data exchange counts a group in tab order from its first id.
        EXPECT_EQ(qobject_cast<QRadioButton *>(FindControlWidget(dialog, 1039))->text(), "Radian");
        // Adding a control between these two, or changing their tab order, would make the exchange
        // count the wrong buttons.
        EXPECT_EQ(NextControl(FindControlWidget(dialog, 1039)), FindControlWidget(dialog, 1040));
        // Ids 1049 to 1052 have no control on this form, as checked above, so tab order has to
        // step from 1048 straight to 1053. Following the ids by number would not find the next
        // control.
        EXPECT_EQ(NextControl(FindControlWidget(dialog, 1048)), FindControlWidget(dialog, 1053));
        auto *norm = qobject_cast<QCheckBox *>(FindControlWidget(dialog, 1031));
        ASSERT_NE(norm, nullptr);
        EXPECT_EQ(norm->text(), "Normirovka");
        EXPECT_EQ(NextControl(FindControlWidget(dialog, 1030)), norm);
        EXPECT_EQ(dialog->findChild<QWidget *>("IDC_STATIC_8")->height(), 75);
    });
}

TEST(PatternForms, CurveListHasFourColumnsAndNoRadioButtons)
{
    WithDialog(IDD_DIALOG2, [](QDialog *dialog) {
        EXPECT_TRUE(dialog->findChildren<QRadioButton *>().isEmpty());
        EXPECT_TRUE(dialog->findChildren<QButtonGroup *>().isEmpty());
        EXPECT_FALSE(FindControlWidget(dialog, IDC_GREDIT_DOCFILENAME)->isEnabled());
        // Row 1's "Reduce" box, then rows 2 to 20 from 1193.
        const auto reduce = [dialog](int r) { return FindControlWidget(dialog, r == 1 ? 1036u : 1191u + r); };
        // Row 1 is the exception in the "Reduce" ids; from row 2 on they are 1191 + r, so row 2
        // has 1193 and row 20 has 1211.
        for (int r = 1; r <= kDialogRows; ++r) {
            SCOPED_TRACE(r);
            QWidget *file = FindControlWidget(dialog, RowFileNameId(r));
            // The ASSERTs in this loop come first because the position checks below dereference
            // the file field and the "Reduce" box.
            ASSERT_NE(qobject_cast<QLineEdit *>(file), nullptr);
            ASSERT_NE(qobject_cast<QLineEdit *>(FindControlWidget(dialog, RowGraphNameId(r))), nullptr);
            ASSERT_NE(qobject_cast<QCheckBox *>(FindControlWidget(dialog, RowFlagId(r))), nullptr);
            ASSERT_NE(qobject_cast<QCheckBox *>(reduce(r)), nullptr);
            EXPECT_EQ(reduce(r)->x(), 242);
            // Rows 1, 5, 9, 13 and 17 leave a remainder of 1 when divided by 4, and their boxes
            // sit one pixel above the file field; in the other rows the tops are level.
            EXPECT_EQ(reduce(r)->y(), file->y() - (r % 4 == 1 ? 1 : 0));
        }
        // The deviation captions break their lines instead of padding with blanks.
        EXPECT_EQ(qobject_cast<QPushButton *>(FindControlWidget(dialog, 1041))->text(),
                  "Make\nDistribution\nDeviation");
        EXPECT_EQ(qobject_cast<QPushButton *>(FindControlWidget(dialog, 1042))->text(),
                  "Calculate\nDirectional\nPattern\nDeviation");
    });
}

TEST(PatternForms, TableHas252UniqueRowsWithTheProgramsOwnInTheirPlaces)
{
    const ViewerControlTable table = PatternControlTable();
    // The size is asserted before the rows are read, since the last place below would otherwise
    // index past the end of a shorter table.
    ASSERT_EQ(table.size(), 252u);
    EXPECT_EQ(DuplicateControlRow(table), "");
    const struct
    {
        // Places count from 1, so place 252 is read as table[251]. An entry inserted in the middle
        // of the table shifts the places after it and fails here even if its id is unique.
        std::size_t place;
        unsigned id;
        const char *name;
    } rows[] = {{10, 104, "IDD_READDATA_THREAD"},   {18, 138, "IDD_DIALOGMAKEDEVIAT"},
                {19, 139, "IDD_DIALOGCALCDEVIAT"},  {29, 1011, "IDC_EDIT1"},
                {32, 1014, "IDC_EDIT_CURDIRPAT"},   {33, 1015, "IDC_GRPAR_DATFILENAME"},
                {34, 1017, "IDC_EDIT_NUMBEMITTERS"}, {36, 1021, "IDC_PROGRESS2"},
                {198, 1193, "IDC_GREDIT_OUTFLAG22"}, {216, 1211, "IDC_GREDIT_OUTFLAG40"},
                {252, 2, "IDCANCEL"}};
    for (const auto &row : rows) {
        EXPECT_EQ(table[row.place - 1].id, row.id) << row.place;
        EXPECT_EQ(table[row.place - 1].name, row.name) << row.place;
    }
}

TEST(PatternForms, SecondRegistrationChangesNothing)
{
    RegisterViewerDialogs();
    const UmxDialogLayoutBuilder progress = FindDialogLayout(IDD_READDATA_THREAD);
    ASSERT_NE(progress, nullptr);
    // The changed name serves as a marker: if the second registration wrote its names again, it
    // would put the old one back and the check below would fail.
    RegisterControlName(IDD_READDATA_THREAD, "CHANGED_AFTERWARDS");
    RegisterViewerDialogs();
    EXPECT_STREQ(FindControlName(IDD_READDATA_THREAD), "CHANGED_AFTERWARDS");
    // The registry outlives this test, so the real name is restored for the others. The check
    // above is an EXPECT, so this line runs even when it fails.
    RegisterControlName(IDD_READDATA_THREAD, "IDD_READDATA_THREAD");
    // The three library forms are the library's own.
    EXPECT_EQ(FindDialogLayout(IDD_DIALOG3), &SetupLayout_IDD_DIALOG3);
    // The addresses of the builder functions are compared, so a different builder would fail even
    // if it made an identical form.
    EXPECT_EQ(FindDialogLayout(IDD_DIALOGBARCOLORH), &SetupLayout_IDD_DIALOGBARCOLORH);
    EXPECT_EQ(FindDialogLayout(IDD_DIALOGGRPARALL), &SetupLayout_IDD_DIALOGGRPARALL);
}

}  // namespace
