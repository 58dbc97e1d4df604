/*
 * Checks the table in which a material is chosen for each body of an imported model. Changing a
 * row's combo or permittivity stores the choice under the material's name, or the body's when the
 * file names no material, and changes which shapes the section passes on. A later dialog fills its
 * rows from the store first and from known names second. Combo indices run metal 0, magnetic 1,
 * absorber 2, dielectric 3, do not insert 4. Tests change a row, then look at the store, the
 * section result or a newly opened dialog.
 */
#include "dialogfixture.h"

namespace {

using BodiesTable = DialogFixture;

// Two boxes side by side along Y, each its own solid.
QByteArray twoSolids()
{
    // The boxes span 0 to 20 and 30 to 50 in Y; the gap of 10 keeps their outlines apart in a YZ
    // section.
    return asciiSolid("left", boxFacets(0, 0, 0, 10, 20, 30)) + asciiSolid("right", boxFacets(0, 30, 0, 10, 50, 30));
}

QString remembered(const QString &key)
{
    // A missing key reads as an empty string, so comparing with a value also proves that it was
    // stored.
    return QSettings().value(QStringLiteral("import3d/materials/") + key).toString();
}

TEST_F(BodiesTable, DielectricChoiceIsRememberedForTheNextImport)
{
    open(boxFile());
    clickPlane("planeXY");
    ASSERT_EQ(bodies()->rowCount(), 1);
    EXPECT_EQ(bodies()->item(0, 0)->text(), QStringLiteral("box"));
    materialCombo(0)->setCurrentIndex(3);
    EXPECT_TRUE(epsBox(0)->isEnabled());
    epsBox(0)->setValue(4.4);
    // Index 3 is the choice that carries a number, written after the colon. It is stored at once,
    // without applying the import.
    EXPECT_EQ(remembered(QStringLiteral("box")), QStringLiteral("dielectric:4.4"));
    ASSERT_EQ(dialog->sectionResult().shapes.size(), 1);
    EXPECT_EQ(dialog->sectionResult().shapes.first().material, 3);
    EXPECT_DOUBLE_EQ(dialog->sectionResult().shapes.first().eps, 4.4);

    // Replaces the dialog but leaves the settings, as the next import by a user would.
    open(boxFile());
    // A binary STL names no material: the label quotes the empty name.
    EXPECT_EQ(bodies()->item(0, 1)->text(), QStringLiteral(" (remembered)"));
    EXPECT_EQ(bodies()->item(0, 1)->toolTip(), QStringLiteral("Recognized by name"));
    EXPECT_EQ(materialCombo(0)->currentIndex(), 3);
    EXPECT_TRUE(epsBox(0)->isEnabled());
    EXPECT_DOUBLE_EQ(epsBox(0)->value(), 4.4);
}

// The key is the trimmed, lower-cased name, shared by every model.
TEST_F(BodiesTable, MaterialNameKeysAreCaseBlind)
{
    open(write(QStringLiteral("part.stl"), asciiSolid("Gizmo", boxFacets(0, 0, 0, 1, 1, 1))));
    materialCombo(0)->setCurrentIndex(2);
    EXPECT_EQ(remembered(QStringLiteral("gizmo")), QStringLiteral("absorber"));
    open(write(QStringLiteral("other.stl"), asciiSolid("GIZMO", boxFacets(0, 0, 0, 1, 1, 1))));
    // The label keeps the file's spelling, although the lookup used the lower-case key written for
    // the other file.
    EXPECT_EQ(bodies()->item(0, 1)->text(), QStringLiteral("GIZMO (remembered)"));
    EXPECT_EQ(materialCombo(0)->currentIndex(), 2);
}

TEST_F(BodiesTable, DoNotInsertDrawsTheBodyFaintAndLeavesNothingToApply)
{
    open(boxFile());
    clickPlane("planeXY");
    ASSERT_TRUE(applyEnabled());
    materialCombo(0)->setCurrentIndex(4);
    EXPECT_EQ(remembered(QStringLiteral("box")), QStringLiteral("skip"));
    EXPECT_FALSE(epsBox(0)->isEnabled());
    const QList<QColor> colors = dialog->bodyColors();
    ASSERT_EQ(colors.size(), 1);
    EXPECT_EQ(colors[0].alpha(), 50);
    // rgb() fills the top byte with 0xff whatever the alpha is, so it is masked off and the alpha
    // is checked by itself.
    EXPECT_EQ(colors[0].rgb() & 0xffffff, 0x9fb0c8u);
    EXPECT_FALSE(applyEnabled());
    EXPECT_TRUE(status().endsWith(QStringLiteral("-> 0 shapes go into the task."))) << status().toStdString();
    // Translucent bodies go behind every opaque one in the view's buffer.
    int opaque = -1;
    // The count starts at -1, so a 0 must have been written by the call.
    MeshView::vertexData(nullptr, colors, &opaque);
    EXPECT_EQ(opaque, 0);
}

TEST_F(BodiesTable, SkippingOneOfTwoBodiesKeepsTheOther)
{
    open(write(QStringLiteral("two.stl"), twoSolids()));
    clickPlane("planeYZ");
    ASSERT_EQ(dialog->sectionResult().shapes.size(), 2);
    materialCombo(0)->setCurrentIndex(4);
    // The section is worked out again on a combo change, with no need to pick the plane anew.
    EXPECT_EQ(dialog->sectionResult().shapes.size(), 1);
    EXPECT_TRUE(applyEnabled());
    materialCombo(1)->setCurrentIndex(4);
    EXPECT_FALSE(applyEnabled());
}

// What a remembered value puts into the row.
TEST_F(BodiesTable, RememberedValuesFillTheRow)
{
    // Stored values are matched by case, unlike the keys: "magnetic" gives 1, but "Magnetic" is
    // unknown and falls back to metal. A dielectric with an empty, unreadable or negative number
    // stays a dielectric and takes 2.0, with its box enabled.
    const struct {
        const char *value;
        int combo;
        double eps;
        bool epsEnabled;
    } cases[] = {
        {"skip", 4, 2.0, false},           {"dielectric:4.4", 3, 4.4, true}, {"dielectric:", 3, 2.0, true},
        {"dielectric:word", 3, 2.0, true}, {"dielectric:-1", 3, 2.0, true},  {"Metal", 0, 2.0, false},
        {"Magnetic", 0, 2.0, false},       {"magnetic", 1, 2.0, false},       {"absorber", 2, 2.0, false},
    };
    const QString path = write(QStringLiteral("widget.stl"), asciiSolid("Widget", boxFacets(0, 0, 0, 1, 1, 1)));
    for (const auto &c : cases) {
        // Has to come before open, because the row is filled while the new dialog loads the model.
        QSettings().setValue(QStringLiteral("import3d/materials/widget"), QString::fromLatin1(c.value));
        open(path);
        // Even a value that is not understood counts as remembered in the label.
        EXPECT_EQ(bodies()->item(0, 1)->text(), QStringLiteral("Widget (remembered)")) << c.value;
        EXPECT_EQ(materialCombo(0)->currentIndex(), c.combo) << c.value;
        EXPECT_DOUBLE_EQ(epsBox(0)->value(), c.eps) << c.value;
        EXPECT_EQ(epsBox(0)->isEnabled(), c.epsEnabled) << c.value;
    }
}

// Without a remembered value the name decides; what it does not know stays
// open, marked and as metal.
TEST_F(BodiesTable, RecognisedAndOpenBodies)
{
    // One name for each outcome: Copper is known as a metal and shown in lower case, air is known
    // as something not to insert, and gizmo is unknown.
    open(write(QStringLiteral("three.stl"), asciiSolid("Copper", boxFacets(0, 0, 0, 1, 1, 1))
                                                + asciiSolid("air", boxFacets(2, 0, 0, 3, 1, 1))
                                                + asciiSolid("gizmo", boxFacets(4, 0, 0, 5, 1, 1))));
    ASSERT_EQ(bodies()->rowCount(), 3);
    EXPECT_EQ(bodies()->item(0, 1)->text(), QStringLiteral("copper"));
    EXPECT_EQ(bodies()->item(0, 1)->foreground().color(), QColor(0x9f, 0xb0, 0xc8));
    EXPECT_EQ(materialCombo(0)->currentIndex(), 0);
    EXPECT_EQ(materialCombo(1)->currentIndex(), 4);
    EXPECT_EQ(bodies()->item(2, 1)->text(), QStringLiteral("? gizmo"));
    EXPECT_EQ(bodies()->item(2, 1)->foreground().color(), QColor(0xe3, 0xb3, 0x41));
    EXPECT_EQ(bodies()->item(2, 1)->toolTip(), QStringLiteral("Name not recognized: choose the material yourself"));
    EXPECT_EQ(materialCombo(2)->currentIndex(), 0);
    EXPECT_FALSE(epsBox(2)->isEnabled());
    EXPECT_DOUBLE_EQ(epsBox(2)->value(), 2.0);
    // The mask is zero when neither flag is set, so the label can be neither selected nor edited.
    EXPECT_FALSE(bodies()->item(2, 1)->flags() & (Qt::ItemIsSelectable | Qt::ItemIsEditable));
    // Nothing was stored by filling the table.
    EXPECT_TRUE(QSettings().childKeys().isEmpty() && QSettings().childGroups().isEmpty());
}

// Two bodies of one material share a key; the other row keeps its combo
// until the table is filled again.
TEST_F(BodiesTable, SharedKeyRefreshesOtherRowsOnlyOnTheNextFill)
{
    open(write(QStringLiteral("pair.stl"), asciiSolid("gizmo", boxFacets(0, 0, 0, 1, 1, 1))
                                               + asciiSolid("gizmo", boxFacets(2, 0, 0, 3, 1, 1))));
    materialCombo(0)->setCurrentIndex(1);
    EXPECT_EQ(remembered(QStringLiteral("gizmo")), QStringLiteral("magnetic"));
    EXPECT_EQ(materialCombo(1)->currentIndex(), 0);
    // Changing the units serves here just to fill the table again; row 1 then reads the "magnetic"
    // stored through row 0 and goes from 0 to 1.
    child<QComboBox>("import3dUnits")->setCurrentIndex(1);
    EXPECT_EQ(materialCombo(1)->currentIndex(), 1);
    // Own colours stay; without one a magnetic wall is violet.
    EXPECT_EQ(dialog->bodyColors()[1], QColor(0xb4, 0x8c, 0xff));
}

} // namespace
