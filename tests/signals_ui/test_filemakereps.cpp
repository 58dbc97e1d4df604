// The distribution page: the map of a formula over the box, its figures and
// notes, opening a .eps file and saving one.
#include "filemakerfixture.h"

#include "epsfile.h"
#include "epsmapview.h"
#include "tplnumbers.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace {

// Keeps the page's widgets at hand. The pointers belong to the dialog and are valid only until
// another one is opened; a test that needs a new dialog calls SetUp again, which opens it and
// looks them all up anew.
class EpsPage : public FileMaker
{
protected:
    void SetUp() override
    {
        // Must run first, so that the dialog is built with English texts.
        FileMaker::SetUp();
        open();
        formula = child<QLineEdit>("epsFormula");
        delta = child<QDoubleSpinBox>("epsDelta");
        centred = child<QCheckBox>("epsCentred");
        x0 = child<QDoubleSpinBox>("epsX0");
        x1 = child<QDoubleSpinBox>("epsX1");
        y0 = child<QDoubleSpinBox>("epsY0");
        y1 = child<QDoubleSpinBox>("epsY1");
        map = child<EpsMapView>("epsMap");
        info = child<QLabel>("epsInfo");
        note = child<QLabel>("epsNote");
        save = child<QPushButton>("saveEps");
        back = child<QPushButton>("epsBack");
    }

    QLineEdit *formula = nullptr;
    QDoubleSpinBox *delta = nullptr;
    QCheckBox *centred = nullptr;
    QDoubleSpinBox *x0 = nullptr;
    QDoubleSpinBox *x1 = nullptr;
    QDoubleSpinBox *y0 = nullptr;
    QDoubleSpinBox *y1 = nullptr;
    EpsMapView *map = nullptr;
    QLabel *info = nullptr;
    QLabel *note = nullptr;
    QPushButton *save = nullptr;
    QPushButton *back = nullptr;
};

TEST_F(EpsPage, DefaultsGiveTheLensOnAnEightyOneNodeSquare)
{
    const tpl::EpsGrid grid = dialog->epsGridFromControls();
    // Both ends of the box are nodes: 80 mm at step 1 gives 80 / 1 + 1 = 81 a side and 81 x 81 =
    // 6561 in all.
    EXPECT_EQ(grid.nX, 81);
    EXPECT_EQ(grid.nY, 81);
    EXPECT_EQ(grid.xmin, -40);
    EXPECT_EQ(grid.ymin, -40);
    EXPECT_EQ(info->text(), "Grid 81 x 81 = 6561 nodes · domain 80 mm x 80 mm from (-40 mm; -40 mm) "
                            "· eps from 1.001 to 3 · file about 77.1 KB");
    EXPECT_EQ(note->text(), "The formula is evaluated at all nodes.");
    EXPECT_EQ(note->styleSheet(), "color:#5ce08a");
    EXPECT_TRUE(back->isHidden());
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(map->values().size(), 6561);

    // The size shown is the size written.
    answers.chooseFile(path("lens.eps"));
    dialog->saveEps();
    const QByteArray file = contents(path("lens.eps"));
    // Ties the size worked out from the grid alone to the bytes really written; 78955 / 1024 shows
    // as 77.1 KB.
    EXPECT_EQ(file.size(), tpl::epsFileSize(grid));
    EXPECT_EQ(fileSizeText(file.size()), "77.1 KB");
    ASSERT_EQ(answers.titles(), QStringList{"Done"});
    EXPECT_EQ(answers.boxes()[0].text,
              "File lens.eps written (77.1 KB).\n\nPut it NEXT TO the task and give the shape the "
              "“from file” profile with this name. The task step must be 1 mm — otherwise the "
              "kernel will not accept the file.");
    EXPECT_TRUE(answers.fileQuestions()[0].proposed.endsWith("/lens.eps"));
    EXPECT_EQ(answers.fileQuestions()[0].caption, "Save distribution file");
    // eps - 1 at every node, the writer's shares applied.
    tpl::EpsGrid read;
    ASSERT_TRUE(tpl::readEpsHeader(file, &read));
    const QList<double> stored = tpl::readEpsValues(file, read);
    // Values run row by row, so node (40, 40), the centre, is at 40 * 81 + 40 = 3280. There eps is
    // 3 and the stored increment 2.
    EXPECT_EQ(stored[40 * 81 + 40], 2);
    // A corner node lies on two borders and keeps a quarter of its increment: 2 * exp(-8) is
    // 0.00067, which the information shows as eps 1.001, and a quarter of it is stored.
    EXPECT_NEAR(stored[0], 2 * std::exp(-8.0) * 0.25, 1e-12);
}

TEST_F(EpsPage, CentredBoxKeepsItsSizeAroundTheOrigin)
{
    // Unticking alone must not move the box; the default already lies around the origin.
    centred->setChecked(false);
    tpl::EpsGrid grid = dialog->epsGridFromControls();
    EXPECT_EQ(grid.xmin, -40);
    EXPECT_EQ(grid.nX, 81);
    x0->setValue(0);
    x1->setValue(10);
    grid = dialog->epsGridFromControls();
    EXPECT_EQ(grid.xmin, 0);
    EXPECT_EQ(grid.nX, 11);
    EXPECT_TRUE(info->text().contains("domain 10 mm x 80 mm from (0 mm; -40 mm)"));
    // The box from 0 to 10 keeps its width of 10 and moves to -5 to 5, so the node count stays 11.
    // The y range was centred already and stays at -40.
    centred->setChecked(true);
    grid = dialog->epsGridFromControls();
    EXPECT_EQ(grid.xmin, -5);
    EXPECT_EQ(grid.nX, 11);
    EXPECT_TRUE(info->text().contains("from (-5 mm; -40 mm)"));
}

TEST_F(EpsPage, NotesWarnAboutMediaTheKernelRefusesAndHugeGrids)
{
    struct Case
    {
        const char *formula;
        double delta;
        const char *range; // in the information, or null
        const char *note;
        const char *colour;
    };
    // The third case needs 80 / 0.04 + 1 = 2001 nodes a side, enough for a warning but still
    // evaluated. The last three give no values at all, so their range is null and the colour is
    // that of an error, not of a warning.
    const Case cases[] = {
        {"0.5", 1, "eps from 0.5 to 0.5", "The formula is evaluated at all nodes.", "#5ce08a"},
        {"0", 1, "eps from 0 to 0",
         "Somewhere eps is not greater than zero — the kernel will not accept such a medium.",
         "#e3b341"},
        {"2", 0.04, "Grid 2001 x 2001 = 4004001 nodes",
         "Very many nodes: the file will be huge and the run long.", "#e3b341"},
        {"sin(t)", 1, nullptr,
         "Formula: the formula contains a name the kernel does not know: t.", "#ff6b6b"},
        {"sin(", 1, nullptr, "Formula: the formula could not be parsed.", "#ff6b6b"},
        {" ", 1, nullptr, "Enter a formula.", "#ff6b6b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula);
        formula->setText(QString::fromUtf8(c.formula));
        // The step outlives a case, so each one sets it; otherwise 0.04 would carry over into the
        // formulas that follow.
        delta->setValue(c.delta);
        EXPECT_EQ(note->text(), QString::fromUtf8(c.note));
        EXPECT_EQ(note->styleSheet(), QStringLiteral("color:") + QLatin1String(c.colour));
        if (c.range) {
            EXPECT_TRUE(info->text().contains(QLatin1String(c.range))) << info->text().toStdString();
        } else {
            // Without values only the node counts can be shown, with no range and no file size,
            // and the previous case's map must be gone.
            EXPECT_EQ(info->text(), "Grid 81 x 81 nodes");
            EXPECT_TRUE(map->values().isEmpty());
        }
        // A bad formula does not disable the button; in these tests only a grid past the limit
        // does.
        EXPECT_TRUE(save->isEnabled());
    }
}

// Past the map limit nothing is sampled and nothing can be saved.
TEST_F(EpsPage, GridPastTheMapLimitIsNeitherSampledNorSaved)
{
    // 8001 x 8001 = 64016001 nodes, above the limit of 50000000 that the note quotes.
    delta->setValue(0.01); // 8001 x 8001 nodes
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(map->values().isEmpty());
    EXPECT_EQ(info->text(), "Grid 8001 x 8001 nodes");
    EXPECT_EQ(note->text(), "The grid of 8001 x 8001 nodes exceeds the limit of 50000000 nodes - "
                            "such a map cannot be made.");
    EXPECT_EQ(note->styleSheet(), "color:#ff6b6b");
    // A direct call gets past the disabled button, so saveEps has to check the grid itself, and do
    // so before it asks for a file name.
    dialog->saveEps();
    EXPECT_EQ(answers.titles(), QStringList{"Formula cannot be evaluated"});
    EXPECT_TRUE(answers.fileQuestions().isEmpty());
    // The state is not final: a coarser step brings the button back.
    delta->setValue(1);
    EXPECT_TRUE(save->isEnabled());
}

TEST_F(EpsPage, OpenedFileShowsItsGridAndSavesBackTheSameRecords)
{
    // Has to be off, or the same sizes would give a box around the origin, -4 to 4 by -2.25 to
    // 2.25. An off-centre box with unequal sides shows swapped axes or a lost origin: 8 / 0.5 + 1
    // = 17 by 4.5 / 0.5 + 1 = 10 nodes.
    centred->setChecked(false);
    x0->setValue(-3);
    x1->setValue(5);
    y0->setValue(2);
    y1->setValue(6.5);
    delta->setValue(0.5);
    formula->setText("1.5+0.1*x-0.05*y*y");
    // With no name given, the proposed file is "profile.eps".
    child<QLineEdit>("epsName")->setText("");
    answers.chooseFile(path("ramp.eps"));
    dialog->saveEps();
    EXPECT_TRUE(answers.fileQuestions()[0].proposed.endsWith("/profile.eps"));
    const QByteArray written = contents(path("ramp.eps"));
    ASSERT_FALSE(written.isEmpty());

    answers.clear();
    // Also renews the widget pointers; those of the first dialog are dangling once it is replaced.
    SetUp(); // a new dialog
    answers.chooseFile(path("ramp.eps"));
    // Clicking the button checks its connection as well; other tests call openEps directly.
    child<QPushButton>("openEps")->click();
    ASSERT_EQ(answers.titles(), QStringList{"Opened"});
    EXPECT_EQ(answers.boxes()[0].text,
              "ramp.eps: grid 17 x 10, step 0.5 mm. Such a file suits a task with exactly this "
              "step — the kernel compares it with DELTA to within 1e-5.");
    EXPECT_EQ(answers.fileQuestions()[0].caption, "Open distribution file");
    EXPECT_EQ(answers.fileQuestions()[0].filters,
              (QStringList{"Distribution file (*.eps)", "All files (*)"}));
    EXPECT_EQ(delta->value(), 0.5);
    // The file holds a box that is not centred, while a new dialog starts with the box ticked; it
    // has to be cleared for the opened limits to hold.
    EXPECT_FALSE(centred->isChecked());
    EXPECT_EQ(x0->value(), -3);
    EXPECT_EQ(x1->value(), 5);
    EXPECT_EQ(y0->value(), 2);
    EXPECT_EQ(y1->value(), 6.5);
    EXPECT_EQ(child<QLineEdit>("epsName")->text(), "ramp");
    EXPECT_EQ(child<QLabel>("epsSource")->text(), "opened ramp.eps");
    EXPECT_FALSE(back->isHidden());
    // The text speaks of an increment because the file stores eps - 1 with the border shares
    // applied, not eps itself.
    EXPECT_TRUE(info->text().startsWith("FROM FILE · grid 17 x 10 = 170 nodes · step 0.5 mm · "
                                        "domain 8 mm x 4.5 mm from (-3 mm; 2 mm) · eps increment "
                                        "from "));
    EXPECT_EQ(note->styleSheet(), "color:#e3b341");
    // Field edits do not touch a loaded map.
    formula->setText("7");
    EXPECT_EQ(map->values(), tpl::readEpsValues(written, map->grid()));

    answers.clear();
    answers.chooseFile(path("again.eps"));
    dialog->saveEps();
    // Equal bytes show that the stored shares are written as they are; applying them a second time
    // would halve the borders again.
    EXPECT_EQ(contents(path("again.eps")), written);
    ASSERT_EQ(answers.titles(), QStringList{"Done"});
    EXPECT_EQ(answers.boxes()[0].text, "File again.eps written (" + fileSizeText(written.size()) + ").");

    back->click();
    EXPECT_TRUE(back->isHidden());
    EXPECT_EQ(child<QLabel>("epsSource")->text(), "");
    // Back on the formula, the page keeps the opened file's box, 17 x 10 = 170 nodes, and
    // evaluates the "7" typed while the file was loaded. The map shows increments, so its maximum
    // is 7 - 1 = 6.
    EXPECT_EQ(map->values().size(), 170);
    EXPECT_EQ(map->maximum(), 6);
}

TEST_F(EpsPage, UniformFileShowsStoredSharesFromAQuarterToTheWhole)
{
    const double c = 0.8;
    // Step 1, origin (0, 0), 4 x 3 nodes. The writer receives the increment 0.8 and stores 0.8
    // inside, 0.4 on the borders and 0.2 in the corners, which gives the range checked below.
    write(path("flat.eps"), tpl::writeEpsFile({1, 0, 0, 4, 3}, [c](double, double) { return c; }));
    answers.chooseFile(path("flat.eps"));
    dialog->openEps();
    EXPECT_TRUE(info->text().endsWith("eps increment from 0.2 to 0.8"));
    // The page's map, painted at a size of whole pixels a node.
    EpsMapView view;
    // With a frame pixel on each side, 400 / 4 and 300 / 3 both give 100 pixels a node, and the
    // map starts at (1, 1).
    view.resize(402, 302);
    view.setData(map->grid(), map->values());
    const QImage picture = view.grab().toImage();
    // 100 pixels a node; node (ix, iy) has its centre at (51 + 100 ix, 251 - 100 iy).
    const auto at = [&picture](int ix, int iy) {
        // Rows count upwards while pixels count downwards, so row 0 is the lowest: 1 + 2 * 100 +
        // 50 = 251. The mask drops alpha, which the expected colours lose as well. The positions
        // hold for a device pixel ratio of 1.
        return picture.pixel(51 + 100 * ix, 251 - 100 * iy) & 0xffffff;
    };
    EXPECT_EQ(at(0, 0), qRgb(40, 60, 150) & 0xffffff);
    EXPECT_EQ(at(3, 2), qRgb(40, 60, 150) & 0xffffff);
    // A border node holds 0.4, a third of the way from 0.2 to 0.8; one on the lower border and one
    // on the left are checked.
    EXPECT_EQ(at(1, 0), EpsMapView::colourAt(0.4, 0.2, 0.8) & 0xffffff);
    EXPECT_EQ(at(0, 1), EpsMapView::colourAt(0.4, 0.2, 0.8) & 0xffffff);
    EXPECT_EQ(at(1, 1), qRgb(255, 144, 30) & 0xffffff);
    EXPECT_EQ(at(2, 1), qRgb(255, 144, 30) & 0xffffff);
}

TEST_F(EpsPage, FilesThatAreNoMapAreRefusedAndLeaveThePageAsItWas)
{
    const QByteArray file = tpl::writeEpsFile({1, 0, 0, 3, 3}, [](double, double) { return 1.0; });
    write(path("text.eps"), "just text\n");
    // Cutting the file at this header entry leaves a readable beginning without any node data.
    write(path("header.eps"), file.left(file.indexOf("#sValueFormat")));
    struct Case
    {
        const char *file;
        const char *title;
        const char *text;
    };
    const Case cases[] = {
        {"text.eps", "Not recognized", "this is not a .eps distribution file"},
        {"header.eps", "Empty", "The header was read, but the file has no node data."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // Clears what the previous case recorded, since the titles are compared as a whole list.
        answers.clear();
        answers.chooseFile(path(c.file));
        dialog->openEps();
        ASSERT_EQ(answers.titles(), QStringList{QString::fromUtf8(c.title)});
        EXPECT_EQ(answers.boxes()[0].text, QString::fromUtf8(c.text));
        // The hidden button, the ticked box and the 6561 values of the default lens show that the
        // page is still on its formula.
        EXPECT_TRUE(back->isHidden());
        EXPECT_TRUE(centred->isChecked());
        EXPECT_EQ(map->values().size(), 6561);
    }
}

TEST_F(EpsPage, SaveOntoAReadOnlyFileLeavesItUnchanged)
{
    const QString locked = path("locked.eps");
    write(locked, "older map");
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner));
    answers.chooseFile(locked);
    dialog->saveEps();
    EXPECT_EQ(contents(locked), "older map");
    // The question about the existing file comes first and is accepted; only the write itself is
    // refused.
    ASSERT_EQ(answers.titles(), (QStringList{"Save distribution file", "Write failed"}));
    EXPECT_TRUE(answers.boxes()[1].text.startsWith(
        "The file was not written; the previous one is unchanged."));
}

} // namespace
