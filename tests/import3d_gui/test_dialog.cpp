/*
 * Drives the import dialog through its own widgets and checks what the user would read or get
 * back: the model line, the status text, the offset range and the resulting section. A test
 * normally starts with open(), then chooses a plane, and only then is there a section and an
 * enabled Apply button. Plane buttons, unit list, offset box and slider all act on one shared
 * state, so many tests change one control and check the others. The expected numbers come from a
 * box of 10 × 20 × 30, whose three different sides show which axis an offset runs along.
 */
#include "dialogfixture.h"

#include "geometryview.h"
#include "modelloader.h"
#include "tplnumbers.h"

#include <QHeaderView>
#include <QStackedWidget>
#include <QTimer>

#include <cmath>

namespace {

using ImportDialog = DialogFixture;

TEST_F(ImportDialog, LoadedBoxAsksForAPlaneWithApplyDisabled)
{
    open(boxFile());
    EXPECT_EQ(text("import3dFile"), QStringLiteral("<b>box.stl</b> — 1 body, 12 triangles; size 10 × 20 × 30 mm"));
    EXPECT_TRUE(status().startsWith(QStringLiteral("Choose a plane:"))) << status().toStdString();
    EXPECT_FALSE(applyEnabled());
    EXPECT_FALSE(view()->hasPlane());
    // The plane starts as XY, so the offset runs along Z before any choice.
    EXPECT_EQ(offsetBox()->minimum(), 0.0);
    EXPECT_EQ(offsetBox()->maximum(), 30.0);
    EXPECT_EQ(offsetBox()->value(), 15.0);
    EXPECT_EQ(slider()->value(), 500);
    // Without a chosen plane no section is computed, which is why Apply is disabled above.
    EXPECT_TRUE(dialog->sectionResult().shapes.isEmpty());
}

TEST_F(ImportDialog, BuiltWithTheNamedControlsAndTheirTexts)
{
    open(boxFile());
    EXPECT_EQ(dialog->objectName(), QStringLiteral("import3dDialog"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("3D model section"));
    EXPECT_EQ(dialog->size(), QSize(1280, 820));
    EXPECT_TRUE(child<QPushButton>("mode3d")->isChecked());
    EXPECT_FALSE(child<QPushButton>("modePreview")->isChecked());
    for (const char *name : {"planeXY", "planeYZ", "planeXZ"}) {
        EXPECT_FALSE(child<QPushButton>(name)->isChecked()) << name;
        EXPECT_TRUE(child<QPushButton>(name)->isCheckable()) << name;
    }
    EXPECT_TRUE(child<QPushButton>("planeYZ")->styleSheet().contains(QStringLiteral("#ff6b6b")));
    EXPECT_EQ(child<QPushButton>("import3dApply")->text(), QStringLiteral("Apply: insert into the task"));
    EXPECT_EQ(child<QPushButton>("import3dApply")->property("accent").toBool(), true);
    EXPECT_EQ(offsetBox()->suffix(), QStringLiteral(" mm"));
    EXPECT_EQ(offsetBox()->decimals(), 3);
    EXPECT_EQ(bodies()->columnCount(), 4);
    EXPECT_EQ(bodies()->horizontalHeaderItem(2)->text(), QStringLiteral("In task"));
    EXPECT_TRUE(bodies()->verticalHeader()->isHidden());
    ASSERT_EQ(checkBox(0)->text(), QStringLiteral("Place the section at the center of the computational domain"));
    EXPECT_TRUE(checkBox(0)->isChecked());
    EXPECT_EQ(checkBox(1)->text(), QStringLiteral("Mirror"));
    EXPECT_FALSE(checkBox(1)->isChecked());
    EXPECT_TRUE(checkBox(2)->isChecked());
    QComboBox *units = child<QComboBox>("import3dUnits");
    ASSERT_EQ(units->count(), 5);
    // Other tests select inches by this index, so reordering the list breaks them too.
    EXPECT_EQ(units->itemText(3), QStringLiteral("inches"));
    EXPECT_TRUE(units->isEnabled());
    EXPECT_NE(dialog->findChild<GeometryView *>(QStringLiteral("import3dPreview")), nullptr);
}

TEST_F(ImportDialog, RussianModelLineAndPrompt)
{
    // The language is switched before open(), so the dialog is built and the model line written in
    // Russian.
    LanguageGuard russian(false);
    open(boxFile());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Срез 3D-модели"));
    EXPECT_EQ(text("import3dFile"),
              QStringLiteral("<b>box.stl</b> — 1 тело, 12 треугольников; габарит 10 × 20 × 30 мм"));
    EXPECT_TRUE(status().startsWith(QStringLiteral("Выберите плоскость:")));
    EXPECT_EQ(offsetBox()->suffix(), QStringLiteral(" мм"));
}

// Every unit scales the coordinates; the offset range follows with the
// offset in the middle and the slider at 500, and the section is redone.
TEST_F(ImportDialog, EachFileUnitScalesTheModel)
{
    // Each size is the file's 10 × 20 × 30 times the unit's factor, for example 10 × 25.4 = 254
    // for inches, and the middle is half the Z size, 762 / 2 = 381. The factors must not
    // accumulate: going from inches to index 1 gives 100, not 2540. Index 0 comes last so that
    // selecting it is a real change and has to bring back the original size.
    const struct {
        int index;
        const char *size;
        double middle;
    } cases[] = {
        {3, "254 × 508 × 762", 381.0},      {1, "100 × 200 × 300", 150.0},
        {2, "10000 × 20000 × 30000", 15000.0}, {4, "0.01 × 0.02 × 0.03", 0.015},
        {0, "10 × 20 × 30", 15.0},
    };
    open(boxFile());
    clickPlane("planeXY");
    QComboBox *units = child<QComboBox>("import3dUnits");
    for (const auto &c : cases) {
        units->setCurrentIndex(c.index);
        EXPECT_TRUE(text("import3dFile").endsWith(QStringLiteral("size %1 mm").arg(QString::fromUtf8(c.size))))
            << text("import3dFile").toStdString();
        EXPECT_NEAR(offsetBox()->value(), c.middle, 1e-9) << c.index;
        EXPECT_NEAR(offsetBox()->maximum(), 2 * c.middle, 1e-9) << c.index;
        EXPECT_EQ(slider()->value(), 500) << c.index;
        // The plane stays chosen and the pass is redone at the new offset.
        EXPECT_TRUE(status().startsWith(QStringLiteral("Section XY at Z = %1 mm").arg(tpl::formatNumber(
            std::round(c.middle * 1000) / 1000))))
            << status().toStdString();
    }
}

TEST_F(ImportDialog, SameOrAnotherPlaneKeepsOrMovesTheOffset)
{
    open(boxFile());
    clickPlane("planeXY");
    offsetBox()->setValue(6.0);
    // The slider follows the spin box: 6 of 30 mm is 6 / 30 × 1000 = 200.
    EXPECT_EQ(slider()->value(), 200);
    // Choosing the current plane again must not recentre the offset, which would put it back to
    // 15.
    clickPlane("planeXY");
    EXPECT_EQ(offsetBox()->value(), 6.0);

    // The view's own click takes the same way.
    emit view()->planeClicked(tpl::SlicePlane::YZ);
    EXPECT_TRUE(child<QPushButton>("planeYZ")->isChecked());
    EXPECT_FALSE(child<QPushButton>("planeXY")->isChecked());
    // A different plane has another normal and another range, so the old 6 is dropped for the
    // middle of the X extent, 10 / 2 = 5.
    EXPECT_EQ(offsetBox()->value(), 5.0);
    EXPECT_EQ(offsetBox()->maximum(), 10.0);
    EXPECT_EQ(slider()->value(), 500);
    EXPECT_TRUE(status().startsWith(QStringLiteral("Section YZ at X = 5 mm"))) << status().toStdString();

    clickPlane("planeXZ");
    EXPECT_EQ(offsetBox()->value(), 10.0);
    EXPECT_TRUE(view()->hasPlane());
    EXPECT_EQ(view()->currentPlane(), tpl::SlicePlane::XZ);

    // The slider maps its 0..1000 onto the range, and back.
    slider()->setValue(250);
    // XZ is cut along Y, which spans 0 to 20, so slider position 250 gives 250 / 1000 × 20 = 5.
    EXPECT_EQ(offsetBox()->value(), 5.0);
    EXPECT_TRUE(status().startsWith(QStringLiteral("Section XZ at Y = 5 mm"))) << status().toStdString();
}

// A model flat along the normal: the spin box holds one value and the slider
// still reruns the pass at it.
TEST_F(ImportDialog, FlatModelKeepsTheOnlyOffset)
{
    // Two triangles form a square with every corner at Z = 2, so the range along Z has zero
    // length.
    const std::vector<StlFacet> sheet{{0, 0, 2, 10, 0, 2, 10, 10, 2}, {0, 0, 2, 10, 10, 2, 0, 10, 2}};
    open(write(QStringLiteral("sheet.stl"), binaryStl(sheet)));
    clickPlane("planeXY");
    EXPECT_EQ(offsetBox()->minimum(), 2.0);
    EXPECT_EQ(offsetBox()->maximum(), 2.0);
    // Any slider position maps to 2 + 0.9 × 0 = 2 here, so the spin box value cannot change and
    // the status has to come right without such a change.
    slider()->setValue(900);
    EXPECT_EQ(offsetBox()->value(), 2.0);
    EXPECT_TRUE(status().contains(QStringLiteral("at Z = 2 mm"))) << status().toStdString();
}

TEST_F(ImportDialog, UnreadableModelLeavesTheDialogAsBuilt)
{
    // The dialog is built directly because both loads below are meant to fail.
    dialog = std::make_unique<Import3DDialog>(task);
    QString error;
    EXPECT_FALSE(dialog->loadModel(write(QStringLiteral("empty.stl"), QByteArray()), &error));
    EXPECT_FALSE(error.isEmpty());
    // The error argument is optional, so a failing load has to cope without one.
    EXPECT_FALSE(dialog->loadModel(dir.filePath(QStringLiteral("missing.obj"))));
    EXPECT_TRUE(text("import3dFile").isEmpty());
    EXPECT_EQ(bodies()->rowCount(), 0);
    // Apply is still enabled here, whereas a successful load disables it until a plane is chosen.
    EXPECT_TRUE(applyEnabled());
}

// Stands in for a real STEP reader: it ignores the path and returns a 1 × 2 × 3 box as a single
// body.
import3d::LoadedModel stepBox(const QString &)
{
    import3d::LoadedModel model;
    for (const StlFacet &f : boxFacets(0, 0, 0, 1, 2, 3)) {
        // Corners are not shared between facets, so each facet's indices start at the current
        // vertex count: 0, 3, 6 and so on, up to 36 vertices for 12 triangles.
        const int32_t base = int32_t(model.mesh.vertices.size());
        for (int k = 0; k < 3; ++k)
            model.mesh.vertices.push_back({f[size_t(3 * k)], f[size_t(3 * k + 1)], f[size_t(3 * k + 2)]});
        model.mesh.triangles.push_back({base, base + 1, base + 2});
    }
    import3d::MeshBody body;
    body.name = QStringLiteral("part");
    body.triangleCount = int32_t(model.mesh.triangles.size());
    model.mesh.bodies.push_back(body);
    model.unitScale = 1.0;
    model.warnings << QStringLiteral("first warning") << QStringLiteral("second warning");
    return model;
}

// A reader that already delivers millimetres fixes the unit; its warnings
// replace the notes.
TEST_F(ImportDialog, StepModelFixesTheUnitAndShowsWarnings)
{
    import3d::registerStepReader(stepBox);
    open(boxFile());
    QComboBox *units = child<QComboBox>("import3dUnits");
    // Inches are selected first, so that the return to index 0 and the unscaled 1 × 2 × 3 size
    // prove the load reset the unit.
    units->setCurrentIndex(3);
    // The upper-case extension must still lead to the STEP reader; the file's content is
    // irrelevant to the stub.
    ASSERT_TRUE(dialog->loadModel(write(QStringLiteral("part.STEP"), "ISO-10303-21;")));
    // The registration is not tied to this dialog, so it is undone here to keep the stub out of
    // later tests.
    import3d::registerStepReader(nullptr);
    EXPECT_FALSE(units->isEnabled());
    EXPECT_EQ(units->currentIndex(), 0);
    EXPECT_EQ(text("import3dFile"), QStringLiteral("<b>part.STEP</b> — 1 body, 12 triangles; size 1 × 2 × 3 mm"));
    EXPECT_EQ(text("import3dNotes"), QStringLiteral("first warning\nsecond warning"));
}

TEST_F(ImportDialog, FileNameIsShownLiterally)
{
    open(write(QStringLiteral("a<b>&c.stl"), binaryStl(boxFacets(0, 0, 0, 1, 1, 1))));
    // The label is rich text, so an unescaped name would have its own <b> taken as markup.
    EXPECT_TRUE(text("import3dFile").startsWith(QStringLiteral("<b>a&lt;b&gt;&amp;c.stl</b> — ")));
}

TEST_F(ImportDialog, ModeButtonsSwitchThePages)
{
    open(boxFile());
    auto *pages = dialog->findChild<QStackedWidget *>();
    ASSERT_NE(pages, nullptr);
    child<QPushButton>("modePreview")->click();
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_FALSE(child<QPushButton>("mode3d")->isChecked());
    // No pass has run yet: the preview shows no project.
    EXPECT_EQ(dialog->findChild<GeometryView *>()->currentProject(), nullptr);
    child<QPushButton>("mode3d")->click();
    EXPECT_EQ(pages->currentIndex(), 0);
}

TEST_F(ImportDialog, CancelTakesNothing)
{
    open(boxFile());
    clickPlane("planeXY");
    // exec() blocks in its own event loop, so the click is queued beforehand and runs once that
    // loop starts.
    QTimer::singleShot(0, dialog.get(), [this] {
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            // Cancel is found by its caption, which makes this test depend on the English texts.
            if (b->text() == QStringLiteral("Cancel"))
                b->click();
        }
    });
    EXPECT_EQ(dialog->exec(), 0);
}

TEST_F(ImportDialog, ApplyAcceptsTheDialog)
{
    open(boxFile());
    // The plane is needed to enable Apply: clicking a disabled button does nothing, and exec()
    // would then never return.
    clickPlane("planeXY");
    QTimer::singleShot(0, dialog.get(), [this] { child<QPushButton>("import3dApply")->click(); });
    EXPECT_EQ(dialog->exec(), 1);
    // The section stays readable after the dialog has closed; one box cut at mid-height gives one
    // shape.
    EXPECT_EQ(dialog->sectionResult().shapes.size(), 1);
}

} // namespace
