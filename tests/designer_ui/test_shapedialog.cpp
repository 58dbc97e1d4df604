/*
 * Drives the shape dialog through its widgets and checks the record it returns. A test builds a
 * tpl::Shape, opens the dialog on it, finds fields by their visible labels, edits them and reads
 * dialog->shape(); Apply is never clicked, only its enabled state is checked. The main rule under
 * test is that what the user did not touch comes back unchanged, apart from settings the chosen
 * kind of shape cannot have. Lookups use English labels, so the fixture sets the language before a
 * dialog is built. The last test saves screenshots in both languages.
 */
#include "canvasfixtures.h"
#include "designerscreens.h"
#include "formtesting.h"
#include "guitestenvironment.h"
#include "language.h"
#include "shapedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Compares the bytes, so 0.0 and -0.0 differ while a NaN equals its own copy; == would decide both
// the other way.
bool same(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every field of the record, doubles to the bit.
void expectIdentical(const tpl::Shape &a, const tpl::Shape &b)
{
    const std::pair<double, double> doubles[] = {
        {a.eps, b.eps}, {a.origin.x(), b.origin.x()}, {a.origin.y(), b.origin.y()}, {a.nValue, b.nValue},
        {a.bValue, b.bValue}, {a.yValue, b.yValue}, {a.sigmaValue, b.sigmaValue},
        {a.plasmaOrigin.x(), b.plasmaOrigin.x()}, {a.plasmaOrigin.y(), b.plasmaOrigin.y()}, {a.x1, b.x1},
        {a.x2, b.x2}, {a.y1, b.y1}, {a.y2, b.y2}, {a.centre.x(), b.centre.x()}, {a.centre.y(), b.centre.y()},
        {a.innerRadius, b.innerRadius}, {a.outerRadius, b.outerRadius}, {a.startAngle, b.startAngle},
        {a.endAngle, b.endAngle}, {a.vx, b.vx}, {a.vy, b.vy}};
    // The number in the message is the position in the list above, counted from 0: #0 is eps, #1
    // is origin.x(). Reordering the list changes what a failure message refers to.
    for (size_t i = 0; i < std::size(doubles); ++i)
        EXPECT_TRUE(same(doubles[i].first, doubles[i].second)) << "double #" << i << ": " << doubles[i].first
                                                               << " became " << doubles[i].second;
    const std::pair<QString, QString> texts[] = {
        {a.name, b.name}, {a.epsFormula, b.epsFormula}, {a.epsFile, b.epsFile}, {a.nFile, b.nFile},
        {a.bFile, b.bFile}, {a.yFile, b.yFile}, {a.nFormula, b.nFormula}, {a.bFormula, b.bFormula},
        {a.yFormula, b.yFormula}, {a.sigmaFormula, b.sigmaFormula}};
    for (const auto &t : texts)
        EXPECT_EQ(t.first, t.second);
    // Flags are widened to int so that they share one list with the numbers; #3, for example, is
    // epsProfile.
    const std::pair<int, int> ints[] = {
        {a.id, b.id}, {a.kind, b.kind}, {a.material, b.material}, {a.epsProfile, b.epsProfile},
        {a.epsFromFile, b.epsFromFile}, {a.ownOrigin, b.ownOrigin}, {a.nOn, b.nOn}, {a.bOn, b.bOn},
        {a.bExact, b.bExact}, {a.yOn, b.yOn}, {a.sigmaOn, b.sigmaOn}, {a.plasmaOwnOrigin, b.plasmaOwnOrigin}};
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(ints[i].first, ints[i].second) << "flag #" << i;
    // ASSERT leaves this function when the sizes differ, which keeps the loop below from reading
    // past the end of b.vertices. The sides are then not compared.
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (qsizetype i = 0; i < a.vertices.size(); ++i)
        EXPECT_TRUE(same(a.vertices[i].x(), b.vertices[i].x()) && same(a.vertices[i].y(), b.vertices[i].y()));
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(a.sides[i].present, b.sides[i].present);
        EXPECT_EQ(a.sides[i].ownMaterial, b.sides[i].ownMaterial);
        EXPECT_EQ(a.sides[i].material, b.sides[i].material);
    }
}

// Holds one dialog at a time together with the lookups the tests use. The dialog is built but not
// shown, so widgets are driven and read without a visible window.
class Dialog : public ::testing::Test
{
protected:
    void SetUp() override { setEnglish(true); }
    void TearDown() override { setEnglish(false); }

    // Replaces and destroys the previous dialog, so widget pointers obtained before a second
    // open() must not be used after it.
    void open(const tpl::Shape &s, int mode = 1) { dialog = std::make_unique<ShapeDialog>(s, mode); }
    template <typename T>
    T *field(const char *label)
    {
        T *w = fieldByLabel<T>(dialog.get(), QString::fromUtf8(label));
        EXPECT_NE(w, nullptr) << label;
        return w;
    }
    QCheckBox *box(const char *text)
    {
        QCheckBox *b = buttonByText<QCheckBox>(dialog.get(), QString::fromUtf8(text));
        EXPECT_NE(b, nullptr) << text;
        return b;
    }
    // Notes are found by object name because their text is the very thing being checked.
    QString note(const char *name) { return dialog->findChild<QLabel *>(QLatin1String(name))->text(); }
    QPushButton *apply() { return buttonByText<QPushButton>(dialog.get(), QStringLiteral("Apply")); }

    std::unique_ptr<ShapeDialog> dialog;
};

// With x and y measured from the shape's centre, the 240 x 80 rectangle spans x from -120 to 120
// and y from -40 to 40. x/y therefore has no value along y = 0, and those are the 25 points
// counted; a negative minimum comes from the quarters where x and y differ in sign.
TEST_F(Dialog, FormulaCheckCountsThePointsWithoutANumber)
{
    tpl::Shape s = rectShape(1, "slab", 0, 0, 240, 80);
    s.material = 3;
    s.epsProfile = true;
    s.epsFormula = QStringLiteral("x/y");
    open(s);
    const QString text = note("profileNote");
    EXPECT_TRUE(text.startsWith(QStringLiteral("eps in the region: from -")));
    EXPECT_TRUE(text.contains(QStringLiteral(" At 25 points no number is obtained"))) << text.toStdString();

    // The note names freq alone, so f has to count as a known name.
    typeInto(field<QLineEdit>("eps(x, y) ="), QStringLiteral("2 + f*freq"));
    EXPECT_TRUE(note("profileNote").startsWith(QStringLiteral("Unknown names: freq.")));
    // 2 + x/100 with x from -120 to 120 gives 0.8 to 3.2. The text is set without typing, and the
    // note must follow that as well.
    field<QLineEdit>("eps(x, y) =")->setText(QStringLiteral("2 + x/100"));
    EXPECT_EQ(note("profileNote"), QStringLiteral("eps in the region: from 0.8 to 3.2."));
}

// What the designer's engine does not read (a statement program as the
// reader keeps it, an assignment, more brackets than the engine takes) is
// judged by the kernel's evaluator: the field shows the text as written,
// the note says what the kernel makes of it, and Apply keeps the text.
TEST_F(Dialog, FormulasPastTheDesignersEngineAreShownAsWrittenAndJudgedByTheKernel)
{
    const QString brackets(1000, QLatin1Char('('));
    const QString closing(1000, QLatin1Char(')'));
    // A case fills either sameNoteAs or the two note texts. With sameNoteAs the expected note is
    // taken from a dialog opened on that simpler formula; otherwise the text for the current
    // language is used.
    struct Case
    {
        const char *what;
        QString formula;
        QString sameNoteAs;  // a formula the engine reads to the same values
        QString english;
        QString russian;
    };
    // The first program sets g to 1, returns 1 + x/100 and adds 1, which equals 2+x/100. The
    // program returning 2*g never sets g itself, so no range can be given and the note says that
    // eps depends on other fields.
    const Case cases[] = {
        {"a statement program as read from a task", QStringLiteral("({g=1;return(g+x/100)})+1"),
         QStringLiteral("2+x/100"), {}, {}},
        {"an assignment", QStringLiteral("a=2+x/100"), QStringLiteral("2+x/100"), {}, {}},
        {"1,000 brackets", brackets + QStringLiteral("2+x/100") + closing, QStringLiteral("2+x/100"), {}, {}},
        {"a program that reads a variable of another field", QStringLiteral("({return(2*g)})+1"), {},
         QStringLiteral("eps here follows variables that other fields of the task set; the kernel computes it at "
                        "every node of the region."),
         QStringLiteral("eps здесь зависит от переменных, которые задают другие поля задания; ядро вычислит её в "
                        "каждом узле области.")},
        {"a program the kernel cannot read", QStringLiteral("({return(2+)})+1"), {},
         QStringLiteral("The formula could not be parsed; the kernel will not accept it either."),
         QStringLiteral("Формулу не удалось разобрать; ядро её тоже не примет.")},
    };
    for (const bool english : {true, false}) {
        // Set before open(), so that the dialog is built in the language whose note is expected.
        setEnglish(english);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (english ? " (English)" : " (Russian)"));
            tpl::Shape s = rectShape(1, "slab", 0, 0, 40, 20);
            s.material = 3;
            s.epsProfile = true;
            QString expected = english ? c.english : c.russian;
            if (!c.sameNoteAs.isEmpty()) {
                s.epsFormula = c.sameNoteAs;
                open(s);
                expected = note("profileNote");
                // Pins the reference note to a known text, or two equally wrong notes would pass
                // as equal. The rectangle is 40 wide, so x runs from -20 to 20 and eps from 1.8 to
                // 2.2.
                ASSERT_EQ(expected, english ? QStringLiteral("eps in the region: from 1.8 to 2.2.")
                                            : QStringLiteral("eps в области: от 1.8 до 2.2."));
            }
            s.epsFormula = c.formula;
            open(s);
            // This label is the same in both languages, so the lookup also works in the Russian
            // pass.
            EXPECT_EQ(field<QLineEdit>("eps(x, y) =")->text(), c.formula);
            EXPECT_EQ(note("profileNote"), expected);
            EXPECT_EQ(dialog->shape().epsFormula, c.formula);
        }
    }
}

// The record arrives with ownOrigin set. Opening the dialog is enough to drop it: the box is
// cleared and disabled, and shape() returns false although nothing was edited.
TEST_F(Dialog, CircleNeverKeepsAUserOrigin)
{
    tpl::Shape s = circleShape(2, "disc", QPointF(50, 40), 20);
    s.material = 3;
    s.epsProfile = true;
    s.epsFormula = QStringLiteral("2");
    s.ownOrigin = true;
    open(s);
    auto *origin = box("Measure x and y not from the shape center");
    EXPECT_FALSE(origin->isEnabled());
    EXPECT_FALSE(origin->isChecked());
    EXPECT_FALSE(field<QDoubleSpinBox>("Coordinate origin:")->isEnabled());
    EXPECT_FALSE(dialog->shape().ownOrigin);
}

// The numbers have more digits than a field has to show: 1.23456789 read back at six decimals
// would become 1.234568. Fields that were not edited must therefore return the stored value, not
// the displayed one. The name keeps its outer spaces, and nFile survives although a number is set
// for n too.
TEST_F(Dialog, ApplyWithoutChangesKeepsEveryBit)
{
    tpl::Shape rect = rectShape(3, " padded name ", 1.23456789, -0.1000000001, 20.98765432, 7.7777777);
    rect.material = 3;
    rect.eps = 2.345678912;
    rect.epsProfile = true;
    rect.epsFormula = QStringLiteral("2+x/3.3333333");
    rect.epsFile = QStringLiteral("prof");
    rect.ownOrigin = true;
    rect.origin = QPointF(0.123456789, 9.87654321);
    rect.nOn = true;
    rect.nValue = 1.23456789e17;
    rect.bOn = true;
    rect.bFormula = QStringLiteral("0.1*x");
    rect.nFile = QStringLiteral("dens");
    rect.vx = 0.000012345;
    rect.sides[1].present = false;
    tpl::Shape sector = circleShape(4, "sector", QPointF(5.55555, 6.66666), 9.87654321, 1.1111111, 0.3, 2 * M_PI - 0.1);
    const tpl::Shape polygon =
        polyShape(5, "poly", {{1.23456789, 2.3456789}, {10.000000001, 0}, {5, 7.123456789}}, true);
    for (const tpl::Shape &s : {rect, sector, polygon}) {
        // Both modes are tried, since values in a group that the mode disables must survive as
        // well.
        for (const int mode : {0, 1}) {
            open(s, mode);
            SCOPED_TRACE(s.name.toStdString());
            expectIdentical(s, dialog->shape());
        }
    }
}

// Angles are stored in radians and edited in degrees, and here they exceed a full turn in both
// directions. The end angle is not edited, so it must match to the bit even though its neighbour
// changed; the typed start goes through a conversion and is compared with a small tolerance.
TEST_F(Dialog, SectorBeyondOneTurnSurvivesApply)
{
    const tpl::Shape s = circleShape(6, "wide", QPointF(0, 0), 10, 0, 300 * M_PI / 180, 600 * M_PI / 180);
    open(s);
    EXPECT_DOUBLE_EQ(field<QDoubleSpinBox>("Angle to:")->value(), 600.0);
    typeInto(field<QDoubleSpinBox>("Outer radius:"), QStringLiteral("12"));
    typeInto(field<QDoubleSpinBox>("Angle from:"), QStringLiteral("-700"));
    const tpl::Shape out = dialog->shape();
    EXPECT_EQ(out.outerRadius, 12.0);
    EXPECT_TRUE(same(out.endAngle, s.endAngle));
    EXPECT_DOUBLE_EQ(out.startAngle, -700 * M_PI / 180);
}

TEST_F(Dialog, TypedLengthsKeepSixDecimals)
{
    open(circleShape(6, "pin", QPointF(0, 0), 10, 0, 0, 2 * M_PI));
    typeInto(field<QDoubleSpinBox>("Outer radius:"), QStringLiteral("1.42875"));
    typeInto(field<QDoubleSpinBox>("Inner radius:"), QStringLiteral("0.29459"));
    // The text must show the typed digits without rounding and without zeros added at the end.
    EXPECT_EQ(field<QDoubleSpinBox>("Outer radius:")->text(), QStringLiteral("1.42875 mm"));
    const tpl::Shape out = dialog->shape();
    EXPECT_EQ(out.outerRadius, 1.42875);
    EXPECT_EQ(out.innerRadius, 0.29459);
}

// A row is a vertex, with x in column 0 and y in column 1. A comma or a point is accepted as the
// decimal separator, and spaces around the number are ignored.
TEST_F(Dialog, VertexCellsReadBothSeparatorsAndRefuseText)
{
    open(polyShape(7, "tri", {{0, 0}, {10, 0}, {5, 8}}, true));
    auto *table = dialog->findChild<QTableWidget *>();
    ASSERT_EQ(table->rowCount(), 3);
    table->item(1, 0)->setText(QStringLiteral("1,5"));
    table->item(2, 1)->setText(QStringLiteral(" 2.25 "));
    EXPECT_EQ(dialog->shape().vertices[1], QPointF(1.5, 0));
    EXPECT_EQ(dialog->shape().vertices[2], QPointF(5, 2.25));
    EXPECT_TRUE(apply()->isEnabled());

    // Text that is no number blocks Apply and brings up the note, while shape() goes on returning
    // the last good coordinate. A valid number in the same cell lifts the block.
    table->item(0, 1)->setText(QStringLiteral("abc"));
    EXPECT_FALSE(apply()->isEnabled());
    // isVisible() is false for every child of a dialog that was not shown; isVisibleTo() tells
    // whether the note would appear together with it.
    EXPECT_TRUE(dialog->findChild<QLabel *>(QStringLiteral("vertexNote"))->isVisibleTo(dialog.get()));
    EXPECT_EQ(dialog->shape().vertices[0], QPointF(0, 0)); // keeps its value
    table->item(0, 1)->setText(QStringLiteral("-3"));
    EXPECT_TRUE(apply()->isEnabled());
    EXPECT_EQ(dialog->shape().vertices[0], QPointF(0, -3));

    // The new vertex goes to the end of the list at (0, 0). The first vertex is at (0, -3) by now,
    // so this is not a copy of it.
    buttonByText<QPushButton>(dialog.get(), QStringLiteral("Add point"))->click();
    EXPECT_EQ(dialog->shape().vertices.size(), 4);
    EXPECT_EQ(dialog->shape().vertices.last(), QPointF(0, 0));
}

TEST_F(Dialog, FileModeAndKindChangesFollowTheRules)
{
    tpl::Shape s = rectShape(8, "map", 0, 0, 40, 20);
    s.material = 3;
    s.epsProfile = true;
    s.epsFromFile = true;
    s.epsFile = QStringLiteral("medium");
    s.nFile = QStringLiteral("dens");
    open(s);
    EXPECT_EQ(note("epsNote"), QStringLiteral("eps is taken from the ready file; neither the number above nor the "
                                              "formula is used."));
    EXPECT_TRUE(fieldByLabel<QLineEdit>(dialog.get(), QStringLiteral("Distribution file:")) != nullptr);
    auto *fromFile = box("Take a ready distribution from an .eps file");
    // Switching the formula off must not switch the file off: the file box stays checked but is
    // locked, and the record keeps epsFromFile without epsProfile.
    box("Set eps by formula (inhomogeneous medium)")->setChecked(false);
    EXPECT_TRUE(fromFile->isChecked());
    EXPECT_FALSE(fromFile->isEnabled());
    EXPECT_TRUE(note("epsNote").startsWith(QStringLiteral("eps is taken from the ready file")));
    EXPECT_FALSE(dialog->shape().epsProfile);
    EXPECT_TRUE(dialog->shape().epsFromFile);

    auto *kind = field<QComboBox>("Type:");
    // The kind is chosen by the item's data, which holds the number stored in the record, so the
    // order of the list does not matter.
    kind->setCurrentIndex(kind->findData(1));
    const tpl::Shape circle = dialog->shape();
    EXPECT_EQ(circle.kind, 1);
    // Changing to kind 1 clears both the eps file switch and the n file name that the rectangle
    // carried.
    EXPECT_FALSE(circle.epsFromFile);
    EXPECT_TRUE(circle.nFile.isEmpty());
}

TEST_F(Dialog, HModeKeepsPlasmaValuesAndDielectricPolylineStaysOpen)
{
    tpl::Shape s = polyShape(9, "wire", {{0, 0}, {10, 0}}, false);
    s.nOn = true;
    s.nFormula = QStringLiteral("[dens] 1e17");
    open(s, 0);
    // The group is picked by position among the dialog's group boxes, so a box added ahead of it
    // shifts the index. Mode 0 disables the group, yet nOn and nFormula must come back unchanged
    // below.
    EXPECT_FALSE(dialog->findChildren<QGroupBox *>().at(2)->isEnabled());
    auto *material = field<QComboBox>("Material:");
    // Choosing this material must leave the shape at kind 3 and not turn it into a closed polygon.
    material->setCurrentIndex(material->findData(3));
    const tpl::Shape out = dialog->shape();
    EXPECT_EQ(out.kind, 3);
    EXPECT_EQ(out.nFormula, QStringLiteral("[dens] 1e17"));
    EXPECT_TRUE(out.nOn);
}

using DialogScreens = DesignerScreens;

TEST_F(DialogScreens, ShapeDialogInBothLanguages)
{
    tpl::Shape s = rectShape(1, "Plasma column", 10, 10, 50, 40);
    s.material = 3;
    s.epsProfile = true;
    // eps falls from 4 at the centre towards 2 at the edges.
    s.epsFormula = QStringLiteral("2+2*exp(-(x*x+y*y)/400)");
    s.nOn = true;
    s.nValue = 1e18;
    // A statement program as the reader keeps it, and its note.
    tpl::Shape program = rectShape(2, "Graded slab", 0, 0, 40, 20);
    program.material = 3;
    program.epsProfile = true;
    program.epsFormula = QStringLiteral("({g=1;return(g+x/100)})+1");
    for (const auto &[shape, name] : {std::pair(s, "shapedialog"), std::pair(program, "shapedialog_program")}) {
        for (const bool russian : {true, false}) {
            setEnglish(!russian);
            ShapeDialog dialog(shape, 1);
            dialog.show();
            // Lets the layout and the first painting happen before the picture is taken.
            QCoreApplication::processEvents();
            saveScreenshot(&dialog, QString::fromLatin1(name) + (russian ? QStringLiteral("_ru.png") : QStringLiteral("_en.png")));
        }
    }
    // The loop ends in English, and this fixture is not the one above that restores the language.
    setEnglish(false);
}

} // namespace
