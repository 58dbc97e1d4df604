/*
 * Checks that the property panel writes an edit into the task exactly as meant and then shows the
 * task as it stands. The Panel tests fill a tpl::Project, bind it to a bare panel with show(), and
 * work widgets found by their English labels. They then read the project struct back, while
 * expectOneEdit() checks the signals and the refreshed panel. The panel works on the fixture's own
 * project through a pointer, so a test that changes the project directly calls show() again before
 * it reads the panel. The wizard test sends real key presses through the whole window and counts
 * undo steps, and the last test saves pictures in both languages.
 */
#include "canvasfixtures.h"
#include "designerscreens.h"
#include "formtesting.h"
#include "guitestenvironment.h"
#include "language.h"
#include "panelreading.h"
#include "propertypanel.h"
#include "qstringprint.h"
#include "tplproject.h"
#include "wizardfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Bit-exact comparison of doubles, so that a value rounded by a spin box
// shows up even when it is close.
bool same(double a, double b)
{
    // Comparing bytes also tells 0.0 from -0.0, which == would take as equal.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class Panel : public ::testing::Test
{
protected:
    // The language is set before the panel is built, because the tests look its fields up by
    // English text. The spies need a living panel, so they come last.
    void SetUp() override
    {
        setEnglish(true);
        panel = std::make_unique<PropertyPanel>();
        aboutToEdit = std::make_unique<QSignalSpy>(panel.get(), &PropertyPanel::aboutToEdit);
        edited = std::make_unique<QSignalSpy>(panel.get(), &PropertyPanel::edited);
    }
    void TearDown() override { setEnglish(false); }

    // Binds the panel to the project and remembers the selection for the stale check in
    // expectOneEdit(). The counters are cleared last, so signals sent while the panel loads are
    // not taken for edits.
    void show(CanvasSelection s)
    {
        shown = s;
        panel->setProject(&project);
        panel->setSelection(s);
        aboutToEdit->clear();
        edited->clear();
    }
    // One edit leaves exactly one undo snapshot and one refresh, and the
    // panel showing the task as the edit left it.
    void expectOneEdit()
    {
        // aboutToEdit stands for the undo snapshot and edited for the refresh. Zero would mean a
        // lost edit, and two an extra undo step for a single change.
        EXPECT_EQ(aboutToEdit->count(), 1);
        EXPECT_EQ(edited->count(), 1);
        // Both counters go back to zero, so the next edit in the same test is counted on its own.
        aboutToEdit->clear();
        edited->clear();
        // An empty answer means that no field differs from the task. The check uses the selection
        // of the last show(), so a test must select through show() and not on the panel directly.
        EXPECT_EQ(staleInPanel(*panel, project, shown), "");
    }
    template <typename T>
    T *field(const char *label)
    {
        // EXPECT is used because ASSERT works only in functions that return void. The label goes
        // into the message, so a renamed field can be told from a wrong value.
        T *w = fieldByLabel<T>(panel.get(), QString::fromUtf8(label));
        EXPECT_NE(w, nullptr) << label;
        return w;
    }
    QString note(const char *name) { return panel->findChild<QLabel *>(QLatin1String(name))->text(); }

    // Members are destroyed in reverse order: first the spies, then the panel, then the project
    // the panel points to. Moving project below panel would leave the panel with a dangling
    // pointer during its destruction.
    tpl::Project project;
    CanvasSelection shown;
    std::unique_ptr<PropertyPanel> panel;
    std::unique_ptr<QSignalSpy> aboutToEdit;
    std::unique_ptr<QSignalSpy> edited;
};

tpl::Port leftPort(double from, double to)
{
    // The plane fields keep their defaults, which the tests below read as a plane at x = 0.
    tpl::Port p;
    p.id = 1;
    p.name = QStringLiteral("Port 1");
    p.side = 0;
    p.apertureFrom = from;
    p.apertureTo = to;
    return p;
}

TEST_F(Panel, PlasmaNoteGivesTheXModeCutoffs)
{
    project.kernel = 1;
    tpl::Shape s = rectShape(1, "plasma", 10, 10, 50, 40);
    s.nOn = true;
    s.nValue = 1e18;
    s.bOn = true;
    s.bValue = 1;
    s.bExact = true;
    project.shapes << s;
    show({SelectionKind::Shape, 1, -1});
    // The same widget serves later selections too, which is why the pointer is used again at the
    // end of the test.
    auto *n = field<QLineEdit>("Density N, m^-3");
    EXPECT_EQ(n->text(), QStringLiteral("1e+18"));
    // The panel itself is never shown in this fixture, so isVisible() would be false for every
    // field. isVisibleTo() tells whether the field would appear if the panel did.
    EXPECT_TRUE(n->isVisibleTo(panel.get()));
    // The cutoffs follow from (sqrt(f_ce^2 + 4 f_p^2) -+ f_ce) / 2. With 8.979 and 27.992 the root
    // is 33.257, which gives 2.632 for the minus sign and 30.625 for the plus sign.
    EXPECT_EQ(note("plasmaNote"),
              QStringLiteral("f_p = 8.979 GHz, f_ce = 27.992 GHz. X-mode cutoffs: f_L = 2.632, f_R = 30.625 GHz."));

    // Without N the note says B alone does nothing; a formula hides the cutoffs.
    buttonByText<QCheckBox>(panel.get(), QStringLiteral("Density N, m^-3"))->setChecked(false);
    expectOneEdit();
    EXPECT_FALSE(project.shapes[0].nOn);
    EXPECT_TRUE(note("plasmaNote").contains(QStringLiteral("N != 0")));
    // The text is not a number, so it is stored as a formula with the outer spaces cut off, and
    // the numeric value drops to 0.
    typeInto(field<QLineEdit>("Magnetization B, T"), QStringLiteral(" 0.5*x "));
    expectOneEdit();
    EXPECT_EQ(project.shapes[0].bFormula, QStringLiteral("0.5*x"));
    EXPECT_EQ(project.shapes[0].bValue, 0.0);
    EXPECT_TRUE(note("plasmaNote").startsWith(QStringLiteral("The quantity is given")));
    // The way back: a plain number clears the formula, so value and formula are not both left set.
    typeInto(field<QLineEdit>("Magnetization B, T"), QStringLiteral("0.25"));
    expectOneEdit();
    EXPECT_TRUE(project.shapes[0].bFormula.isEmpty());
    EXPECT_EQ(project.shapes[0].bValue, 0.25);

    // H mode shows no plasma row at all.
    project.kernel = 0;
    show({SelectionKind::Shape, 1, -1});
    EXPECT_FALSE(n->isVisibleTo(panel.get()));
    EXPECT_FALSE(field<QLineEdit>("Losses: conductivity σ, S/m")->isVisibleTo(panel.get()));
}

TEST_F(Panel, DielectricPolylineBecomesAPolygon)
{
    project.shapes << polyShape(4, "line", {{0, 0}, {10, 0}, {10, 10}}, false);
    show({SelectionKind::Shape, 4, -1});
    auto *material = field<QComboBox>("Material:");
    material->setCurrentIndex(material->findText(QStringLiteral("Dielectric (fill)")));
    // Kind and material change together within one edit, so a single undo snapshot covers both.
    expectOneEdit();
    EXPECT_EQ(project.shapes[0].kind, 2);
    EXPECT_EQ(project.shapes[0].material, 3);
}

TEST_F(Panel, PortTurnedToTheOtherAxisSwapsPlaneAndApertureCentre)
{
    // The aperture is 22.86 wide with its middle at 31.43. Turned to the other axis, the middle
    // becomes the plane, and the aperture runs from -11.43 to 11.43 around the old plane. It is
    // not cut at the edge of the domain.
    project.ports << leftPort(20, 42.86);
    show({SelectionKind::Port, 1, -1});
    auto *direction = field<QComboBox>("Wave travels:");
    direction->setCurrentIndex(direction->findText(QStringLiteral("Bottom to top (along Y)")));
    expectOneEdit();
    const tpl::Port &p = project.ports[0];
    EXPECT_TRUE(p.ownPlanePos);
    EXPECT_DOUBLE_EQ(p.planePos, 31.43);            // the old aperture's middle
    EXPECT_DOUBLE_EQ(p.apertureFrom, 0 - 22.86 / 2); // centred on the old plane x = 0
    EXPECT_DOUBLE_EQ(p.apertureTo, 0 + 22.86 / 2);
    EXPECT_EQ(p.side, 3); // y 31.43 lies in the lower half of 0..80
    EXPECT_DOUBLE_EQ(field<QDoubleSpinBox>("Port plane:")->value(), 31.43);

    // Along the same axis the plane's half decides: "right to left" in the
    // left half stays a left port.
    project.ports[0] = leftPort(20, 42.86);
    show({SelectionKind::Port, 1, -1});
    direction->setCurrentIndex(direction->findText(QStringLiteral("Right to left (along X)")));
    // The refused pick still counts as one edit although the side stays 0. The stale check then
    // requires the panel to agree with the port again.
    expectOneEdit();
    EXPECT_EQ(project.ports[0].side, 0);
    EXPECT_EQ(project.ports[0].planePos, 0.0);
    EXPECT_EQ(project.ports[0].apertureFrom, 20.0);
}

TEST_F(Panel, ApertureNoteUsesTheCutoffRule)
{
    // The lower limit is c / (2 a sqrt(eps)) and the upper one is twice that. For 23 mm and eps 1
    // this is 299.792 / 46 = 6.517 GHz, and eps 4 halves it to 3.259. An aperture whose ends are
    // swapped, such as 8 to 5, is reported like one of zero width.
    const struct
    {
        double from, to, eps;
        const char *note;
    } cases[] = {
        {0, 23, 1, "Aperture 23 mm: single-mode band 6.517...13.034 GHz."},
        {10, 32.86, 1, "Aperture 22.86 mm: single-mode band 6.557...13.114 GHz."},
        {0, 23, 4, "Aperture 23 mm: single-mode band 3.259...6.517 GHz."},
        {0, 10.16, 2.25, "Aperture 10.16 mm: single-mode band 9.836...19.671 GHz."},
        {5, 5, 1, "Zero aperture — the port will be rejected."},
        {8, 5, 1, "Zero aperture — the port will be rejected."},
    };
    for (const auto &c : cases) {
        tpl::Port p = leftPort(c.from, c.to);
        p.eps = c.eps;
        project.ports = {p};
        show({SelectionKind::Port, 1, -1});
        EXPECT_EQ(note("apertureNote"), QString::fromUtf8(c.note)) << c.from << c.to;
    }
}

TEST_F(Panel, UntouchedFieldsStayBitExact)
{
    // These numbers have more decimals than the spin boxes show: 1.23456789 would come back as
    // 1.234568. If a change of name wrote the other fields back too, the bit comparison below
    // would catch it.
    tpl::Shape s = rectShape(2, "box", 1.23456789, -0.1000000001, 20.98765432, 7.7777777);
    s.sides[2].ownMaterial = true;
    s.sides[2].material = 2;
    project.shapes << s << circleShape(3, "ring", QPointF(5.55555, 6.66666), 9.87654321, 1.1111111, 0.3, 11.5);
    show({SelectionKind::Shape, 2, -1});
    typeInto(field<QLineEdit>("Name:"), QStringLiteral("renamed"));
    expectOneEdit();
    const tpl::Shape &r = project.shapes[0];
    EXPECT_EQ(r.name, QStringLiteral("renamed"));
    EXPECT_TRUE(same(r.x1, 1.23456789) && same(r.y1, -0.1000000001) && same(r.x2, 20.98765432)
                && same(r.y2, 7.7777777));
    // Return, then the focus leaving: still one write.
    emit field<QLineEdit>("Name:")->editingFinished();
    // The text has not changed since the last write, so a second editingFinished must not take
    // another undo snapshot. The counter was cleared by expectOneEdit() just above.
    EXPECT_EQ(aboutToEdit->count(), 0);

    // A sector of 300..600 degrees keeps its angles through a radius edit.
    project.shapes[1].startAngle = 300 * M_PI / 180;
    // The task holds radians and the field shows degrees. An end angle beyond a full turn has to
    // stay 600 and not be folded to 240.
    project.shapes[1].endAngle = 600 * M_PI / 180;
    // A copy, not a reference, since the edit below changes the shape in place.
    const tpl::Shape before = project.shapes[1];
    show({SelectionKind::Shape, 3, -1});
    EXPECT_DOUBLE_EQ(field<QDoubleSpinBox>("Angle to:")->value(), 600.0);
    typeInto(field<QDoubleSpinBox>("Outer radius:"), QStringLiteral("12.5"));
    expectOneEdit();
    const tpl::Shape &c = project.shapes[1];
    EXPECT_EQ(c.outerRadius, 12.5);
    EXPECT_TRUE(same(c.innerRadius, before.innerRadius) && same(c.centre.x(), before.centre.x())
                && same(c.startAngle, before.startAngle) && same(c.endAngle, before.endAngle));
}

// The library's lengths (a/40 of WR-90 and the like) typed in whole stay as
// typed, and the field shows them so.
TEST_F(Panel, TypedLengthsKeepSixDecimals)
{
    project.ports << leftPort(20, 42.86);
    project.shapes << rectShape(2, "box", 0, 0, 30, 10)
                   << circleShape(3, "ring", QPointF(5, 6), 9, 1, 0, 2 * M_PI);
    const struct
    {
        CanvasSelection selection;
        const char *label;
        const char *typed;
        double value;
    } cases[] = {
        {{SelectionKind::Port, 1, -1}, "Aperture from:", "1.42875", 1.42875},
        {{SelectionKind::Port, 1, -1}, "Aperture to:", "24.5745", 24.5745},
        {{SelectionKind::Port, 1, -1}, "Port plane:", "0.5715", 0.5715},
        {{SelectionKind::Shape, 2, -1}, "X from:", "0.377427", 0.377427},
        {{SelectionKind::Shape, 3, -1}, "Outer radius:", "0.56284", 0.56284},
        {{SelectionKind::Shape, 3, -1}, "Inner radius:", "0.29459", 0.29459},
    };
    // The rows share one project, so each later row edits a port or shape that still holds the
    // values typed before it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        show(c.selection);
        auto *spin = field<QDoubleSpinBox>(c.label);
        typeInto(spin, QString::fromLatin1(c.typed));
        expectOneEdit();
        EXPECT_TRUE(same(spin->value(), c.value));
        // The field shows the digits as typed, without padding: "0.5715 mm" and not "0.571500 mm".
        EXPECT_EQ(spin->text(), QString::fromLatin1(c.typed) + QStringLiteral(" mm"));
    }
    // Read again after all the rows, so an edit that disturbed a neighbouring value typed earlier
    // would show here.
    EXPECT_TRUE(same(project.ports[0].apertureFrom, 1.42875));
    EXPECT_TRUE(same(project.ports[0].apertureTo, 24.5745));
    EXPECT_TRUE(same(project.ports[0].planePos, 0.5715));
    EXPECT_TRUE(same(project.shapes[0].x1, 0.377427));
    EXPECT_TRUE(same(project.shapes[1].outerRadius, 0.56284));
    EXPECT_TRUE(same(project.shapes[1].innerRadius, 0.29459));
}

TEST_F(Panel, SideModeWritesTheSideTheNameAndTheBox)
{
    project.shapes << rectShape(2, "box", 0, 0, 30.123456, 10);
    // The selection names shape 2 and its side with index 1. The shape's own material row is
    // hidden in this mode, while its name and box fields stay in use.
    show({SelectionKind::Side, 2, 1});
    EXPECT_FALSE(field<QComboBox>("Material:")->isVisibleTo(panel.get()));
    buttonByText<QCheckBox>(panel.get(), QStringLiteral("Side exists"))->setChecked(false);
    expectOneEdit();
    EXPECT_FALSE(project.shapes[0].sides[1].present);
    // A side that is switched off can still be given its own material; the two flags are
    // independent.
    buttonByText<QCheckBox>(panel.get(), QStringLiteral("Own material for the side"))->setChecked(true);
    expectOneEdit();
    auto *sideMaterial = field<QComboBox>("Side material:");
    EXPECT_TRUE(sideMaterial->isVisibleTo(panel.get()));
    sideMaterial->setCurrentIndex(sideMaterial->findText(QStringLiteral("Absorber")));
    expectOneEdit();
    EXPECT_TRUE(project.shapes[0].sides[1].ownMaterial);
    EXPECT_EQ(project.shapes[0].sides[1].material, 2);

    // Typed in side mode, kept.
    typeInto(field<QLineEdit>("Name:"), QStringLiteral("frame"));
    expectOneEdit();
    typeInto(field<QDoubleSpinBox>("Y to:"), QStringLiteral("12"));
    expectOneEdit();
    EXPECT_EQ(project.shapes[0].name, QStringLiteral("frame"));
    EXPECT_EQ(project.shapes[0].y2, 12.0);
    EXPECT_TRUE(same(project.shapes[0].x2, 30.123456));
    // The absorber picked above went to the side alone, and the material of the whole shape is
    // still 0.
    EXPECT_EQ(project.shapes[0].material, 0);
}

TEST_F(Panel, FileNamesOnlyOnRectangles)
{
    project.kernel = 1;
    tpl::Shape rect = rectShape(1, "r", 0, 0, 10, 10);
    rect.nOn = true;
    rect.nFile = QStringLiteral("density");
    tpl::Shape ring = circleShape(2, "c", QPointF(50, 50), 10);
    ring.nOn = true;
    // A circle may carry a file name in the task even though the panel offers no field for one.
    ring.nFile = QStringLiteral("stale");
    project.shapes << rect << ring;
    show({SelectionKind::Shape, 1, -1});
    auto *nFile = field<QLineEdit>("N from file:");
    EXPECT_TRUE(nFile->isVisibleTo(panel.get()));
    EXPECT_FALSE(field<QLineEdit>("Density N, m^-3")->isEnabled()); // the file gives N
    typeInto(field<QLineEdit>("Name:"), QStringLiteral("r2"));
    expectOneEdit();
    EXPECT_EQ(project.shapes[0].nFile, QStringLiteral("density"));

    show({SelectionKind::Shape, 2, -1});
    EXPECT_FALSE(nFile->isVisibleTo(panel.get()));
    typeInto(field<QLineEdit>("Name:"), QStringLiteral("c2"));
    expectOneEdit();
    // Changing the name was enough to drop the hidden file name, whereas the same edit on the
    // rectangle kept its own.
    EXPECT_TRUE(project.shapes[1].nFile.isEmpty());
}

TEST_F(Panel, NothingSelectedKeepsTheActionsForAMissingId)
{
    QSignalSpy full(panel.get(), &PropertyPanel::fullPropertiesRequested);
    show({});
    // With no name given, findChild returns the first label it meets, so this relies on the title
    // being the panel's first label.
    EXPECT_EQ(panel->findChild<QLabel *>()->text(), QStringLiteral("Nothing selected"));
    auto *all = buttonByText<QPushButton>(panel.get(), QStringLiteral("All properties..."));
    EXPECT_FALSE(all->isEnabled());
    // No shape has the id 99. The title reads as if nothing were selected, yet the button stays
    // enabled and hands on the id it was given.
    show({SelectionKind::Shape, 99, -1});
    EXPECT_EQ(panel->findChild<QLabel *>()->text(), QStringLiteral("Nothing selected"));
    EXPECT_TRUE(all->isEnabled());
    all->click();
    ASSERT_EQ(full.count(), 1);
    EXPECT_EQ(full.at(0).at(0).toInt(), 99);
}

// The panel in the wizard, whose undo keys watch every typed field: a text
// typed key by key into each text field of a plasma rectangle's panel and
// confirmed by Return, or left by Tab, is written as one step, and the
// panel shows the task so.
class PanelInTheWizard : public WizardTest
{
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        tpl::Project task;
        task.kernel = 1;
        tpl::Shape s = rectShape(1, "plasma", 40, 20, 120, 60);
        // All four quantities are switched on so that their value fields are enabled and can be
        // typed into.
        s.nOn = s.bOn = s.sigmaOn = s.yOn = true;
        task.shapes << s;
        window->setProject(task);
        window->resize(1280, 860);
        window->show();
        // Key presses and the loss of focus on Tab need an active window; the events are processed
        // at the end so the panel has taken the selection in.
        QApplication::setActiveWindow(window.get());
        window->showSection(MainWindow::Geometry);
        window->canvas()->setSelection({SelectionKind::Shape, 1, -1});
        QApplication::processEvents();
    }
    const tpl::Shape &shape() const { return window->currentProject().shapes[0]; }
};

TEST_F(PanelInTheWizard, TextsConfirmedByReturnOrLeftByTabAreWritten)
{
    const struct
    {
        const char *label;
        const char *typed;
        // Some readers join the number and the formula. A text wrongly kept as a formula would
        // then lengthen the result and fail the comparison.
        std::function<QString(const tpl::Shape &)> written;
        // What is written, where it is not the typed text.
        const char *writtenText = nullptr;
    } fields[] = {
        {"Name:", "iris", [](const tpl::Shape &s) { return s.name; }},
        {"Density N, m^-3", "2e+18", [](const tpl::Shape &s) { return QString::number(s.nValue); }},
        {"Magnetization B, T", "0.5*x", [](const tpl::Shape &s) { return s.bFormula; }},
        {"Losses: conductivity σ, S/m", "3", [](const tpl::Shape &s) { return QString::number(s.sigmaValue); }},
        // A decimal comma in a number, whatever the locale; no formula.
        {"Losses: conductivity σ, S/m", "0,5",
         [](const tpl::Shape &s) { return QString::number(s.sigmaValue) + s.sigmaFormula; }, "0.5"},
        {"Density N, m^-3", "3,1e17",
         [](const tpl::Shape &s) { return QString::number(s.nValue, 'g', 3) + s.nFormula; }, "3.1e+17"},
        {"Parameter Y (grid quantity — for experts)", "0.1",
         [](const tpl::Shape &s) { return QString::number(s.yValue); }},
        {"N from file:", "density", [](const tpl::Shape &s) { return s.nFile; }},
        {"B from file:", "field", [](const tpl::Shape &s) { return s.bFile; }},
        {"Y from file:", "losses", [](const tpl::Shape &s) { return s.yFile; }},
    };
    // The file names last: a file takes its value field's place.
    for (const auto &f : fields) {
        for (const Qt::Key finish : {Qt::Key_Return, Qt::Key_Tab}) {
            SCOPED_TRACE(std::string(f.label) + (finish == Qt::Key_Tab ? ", Tab" : ", Return"));
            // A text of its own for each ending, so each is a change.
            const QString typed =
                QString::fromUtf8(f.typed) + (finish == Qt::Key_Tab ? QStringLiteral("2") : QString());
            // Looked up afresh on each pass, so no pointer is kept across an edit that may refresh
            // the panel.
            auto *field = fieldByLabel<QLineEdit>(window->geometryPanel(), QString::fromUtf8(f.label));
            ASSERT_NE(field, nullptr);
            ASSERT_TRUE(field->isVisible() && field->isEnabled());
            // Counted before typing: several key presses followed by Return or Tab must add
            // exactly one step to the window's history.
            const int steps = window->undoCount();
            typeByHand(field, typed, finish);
            QApplication::processEvents();
            // The expected text gets the same extra ending as the typed one. "3,1e17" left by Tab
            // is typed as "3,1e172", and "3.1e+17" becomes "3.1e+172". strlen counts bytes and
            // mid() characters, which agree because the typed texts are plain ASCII.
            const QString written = f.writtenText ? QString::fromUtf8(f.writtenText) + typed.mid(std::strlen(f.typed))
                                                  : typed;
            EXPECT_EQ(f.written(shape()).toStdString(), written.toStdString());
            EXPECT_EQ(window->undoCount(), steps + 1);
            EXPECT_EQ(staleInPanel(*window->geometryPanel(), window->currentProject(), {SelectionKind::Shape, 1, -1}),
                      "");
        }
    }
}

using PanelScreens = DesignerScreens;

// Makes pictures only and has no expectations about the values shown.
TEST_F(PanelScreens, PlasmaShapeInXMode)
{
    tpl::Project project;
    project.kernel = 1;
    tpl::Shape s = rectShape(1, "Plasma column", 10, 10, 50, 40);
    s.nOn = true;
    s.nValue = 1e18;
    s.bOn = true;
    s.bValue = 1;
    project.shapes << s;
    for (const bool russian : {true, false}) {
        // Set before the panel is built, and a new panel is made for each language, so its texts
        // come up in that language.
        setEnglish(!russian);
        PropertyPanel panel;
        panel.setProject(&project);
        panel.setSelection({SelectionKind::Shape, 1, -1});
        panel.show();
        // Wrapped notes need the height their width gives them.
        const int h = panel.layout()->totalHeightForWidth(440);
        // The larger of the two heights is taken, so neither the wrapped notes nor the panel's own
        // size hint is cut short.
        panel.resize(440, std::max(h, panel.sizeHint().height()));
        QCoreApplication::processEvents();
        saveScreenshot(&panel, russian ? QStringLiteral("propertypanel_ru.png") : QStringLiteral("propertypanel_en.png"));
    }
    // The last pass of the loop leaves English on, so the language is put back for the tests that
    // follow.
    setEnglish(false);
}

} // namespace
