// Pictures of the designer for a person to look at (UMX_SCREENSHOT_DIR), on
// a display of its own: the start page, the Geometry section with a sample
// and the Check section, in both languages.
#include "designerwindowfixture.h"
#include "checkwait.h"
#include "guitestenvironment.h"
#include "canvasgeometry.h"
#include "canvaspainting.h"
#include "canvastexts.h"
#include "geometryview.h"
#include "modalwatch.h"
#include "shapebuilders.h"
#include "calculationpage.h"
#include "checkpage.h"
#include "projectexport.h"

#include <QLabel>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QMouseEvent>

#include <QGuiApplication>

namespace {

void expectRulersClearOfTheCorner(const GeometryView *canvas)
{
    for (const GeometryView::RulerLabel &label : canvas->rulerLabels())
        EXPECT_FALSE(label.box.intersects(QRectF(0, 0, kRulerWidth, kRulerWidth))) << label.text.toStdString();
}

using DesignerOnScreen = DesignerOnScreenTest;

TEST_F(DesignerOnScreen, StartPageGeometryWithASampleAndCheckInBothLanguages)
{
    const tpl::samples::Sample *sample = sampleWithCompanions();
    ASSERT_NE(sample, nullptr);
    for (const char *language : {"English", "Русский"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        stack->setCurrentIndex(StartPageIndex);
        EXPECT_GE(window.width(), 1280);
        picture(QStringLiteral("start"));

        pages.wizard->newTask();
        openFromSamplesPage(*sample);
        ASSERT_EQ(stack->currentIndex(), WizardPageIndex);
        showSection(MainWindow::Geometry);
        picture(QStringLiteral("geometry"));

        showSection(MainWindow::Check);
        picture(QStringLiteral("check"));

        QAction *about = nullptr;
        for (QAction *action : window.findChildren<QAction *>())
            if (action->text().contains(QStringLiteral("UMX Draft...")))
                about = action;
        ASSERT_NE(about, nullptr);
        QString aboutTitle;
        {
            ModalWatch watch([&](QDialog *dialog, int) {
                aboutTitle = dialog->windowTitle();
                QTest::qWait(50);
                saveScreenScreenshot(QStringLiteral("umxdraft_about_%1.png").arg(isEnglish() ? "en" : "ru"));
                dialog->accept();
            });
            about->trigger();
        }
        EXPECT_TRUE(aboutTitle.contains(QStringLiteral("UMX Draft")));
    }
}

// The Check section of a task whose one variant the kernel's reader refuses
// (a rectangle reaching 1e40 mm) and whose magnetised plasma lies wholly
// above the domain: both errors stand in the issues list, in the window's
// language.
TEST_F(DesignerOnScreen, CheckSectionShowsTheKernelsRefusalsInBothLanguages)
{
    tpl::Project p;
    p.name = QStringLiteral("extreme");
    p.kernel = 1;
    p.xMax = 40;
    p.yMax = 20;
    p.frequencies = {10};
    p.signalFile = p.sMatrixFile = p.name;
    tpl::Port port;
    port.id = 1;
    port.name = QStringLiteral("in");
    port.apertureFrom = 2;
    port.apertureTo = 18;
    port.active = true;
    port.amp = 1;
    port.waveType = 1;
    p.ports = {port};
    const tpl::Shape far = rectShape(5, QStringLiteral("far"), 10, 5, 1e40, 10);
    tpl::Shape plasma = rectShape(6, QStringLiteral("cloud"), 10, 23, 20, 25);
    plasma.material = 3;
    plasma.nOn = plasma.bOn = true;
    plasma.nValue = 1e17;
    plasma.bValue = 0.1;
    p.shapes = {far, plasma};
    p.variants = {tpl::Variant{QStringLiteral("long"), QStringLiteral("l"), {}}};
    for (const char *language : {"English", "Русский"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        stack->setCurrentIndex(WizardPageIndex);
        {
            // How the section looks while its Check runs.
            CheckHold hold;
            pages.wizard->setProject(tpl::Project());
            pages.wizard->setProject(p);
            showSection(MainWindow::Check);
            ASSERT_TRUE(hold.waitHeld());
            picture(QStringLiteral("check_running"));
        }
        ASSERT_TRUE(waitForCheck(pages.wizard->taskCheck()));
        QStringList rows;
        for (const QListWidget *list : pages.wizard->findChildren<QListWidget *>()) {
            for (int i = 0; i < list->count(); ++i)
                rows << list->item(i)->text();
        }
        const QString shown = rows.join(QLatin1Char('\n'));
        const bool english = isEnglish();
        EXPECT_TRUE(shown.contains(english ? QStringLiteral("Error: 'far': the kernel cannot read the block of this "
                                                            "shape in variant 'long'")
                                           : QStringLiteral("Ошибка: «far»: ядро не прочтёт блок этой фигуры в "
                                                            "варианте «long»")))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(english ? QStringLiteral("Error: 'cloud' does not reach the kernel's grid")
                                           : QStringLiteral("Ошибка: «cloud» не попадает на сетку ядра")))
            << shown.toStdString();
        picture(QStringLiteral("check_refusals"));
    }
}

// While a Check runs, the Check section and the sample card keep the last
// verdict, marked as being checked again; the report of a file opened while
// its Check ran and the user typed stands in the Check section.
TEST_F(DesignerOnScreen, VerdictsBeingCheckedAgainAndTheOpenReportInTheCheckSectionInBothLanguages)
{
    QTemporaryDir folder;
    const tpl::samples::Sample *wg = tpl::samples::find(QStringLiteral("wg_section"));
    ASSERT_NE(wg, nullptr);
    int opened = 0;
    for (const char *language : {"English", "Русский"}) {
        SCOPED_TRACE(language);
        useLanguage(language);

        // A task with warnings, checked again after its name changed.
        pages.wizard->newTask();
        openFromSamplesPage(*wg);
        ASSERT_EQ(stack->currentIndex(), WizardPageIndex);
        showSection(MainWindow::Check);
        ASSERT_TRUE(waitForCheck(pages.wizard->taskCheck()));
        {
            CheckHold hold;
            QLineEdit *name = pages.wizard->calculationPage()->taskNameEdit;
            name->end(false);
            QTest::keyClicks(name, QStringLiteral("2"));
            ASSERT_TRUE(hold.waitHeld());
            EXPECT_TRUE(pages.wizard->checkPage()->showsChecking());
            picture(QStringLiteral("check_again"));
        }
        ASSERT_TRUE(waitForCheck(pages.wizard->taskCheck()));

        // The file's report after keys typed while its Check ran.
        tpl::Project task = tpl::samples::build(*wg, {}).project;
        task.name = QStringLiteral("opened%1").arg(++opened);
        task.ports.clear();
        ASSERT_TRUE(tpl::exportProject(folder.path(), task, {}).ok);
        {
            CheckHold hold;
            ASSERT_TRUE(openCommandLineTask(
                {QStringLiteral("umxdraft"), QDir(folder.path()).filePath(task.name + QStringLiteral(".tpl"))},
                stack, pages));
            ASSERT_TRUE(hold.waitHeld());
            showSection(MainWindow::Calculation);
            QLineEdit *step = pages.wizard->calculationPage()->deltaSpin->findChild<QLineEdit *>();
            QTest::mouseClick(step, Qt::LeftButton);
            QTest::keyClick(step, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(step, QStringLiteral("0.5"));
            hold.release();
            ASSERT_TRUE(waitForCheck(pages.wizard->taskCheck()));
            QTest::keyClick(step, Qt::Key_Tab);
        }
        EXPECT_EQ(shownModal(), nullptr);
        showSection(MainWindow::Check);
        ASSERT_TRUE(waitForCheck(pages.wizard->taskCheck()));
        EXPECT_TRUE(pages.wizard->checkPage()->openReportBox->isVisible());
        picture(QStringLiteral("open_report"));

        // The card scrolled to its bottom, a parameter stepped.
        stack->setCurrentIndex(SamplesPageIndex);
        auto *card = pages.samplesPage->findChild<QScrollArea *>();
        ASSERT_NE(card, nullptr);
        auto *eps = pages.samplesPage->findChild<QDoubleSpinBox *>(QStringLiteral("param_eps"));
        ASSERT_NE(eps, nullptr);
        auto *label = pages.samplesPage->findChild<QLabel *>(QStringLiteral("sampleCheck"));
        ASSERT_NE(label, nullptr);
        // Off the defaults first, so that only the Check's words change below.
        eps->stepBy(1);
        QTest::qWait(200);
        ASSERT_TRUE(waitForCheck(pages.samplesPage->cardCheck()));
        card->ensureWidgetVisible(eps, 0, 20);
        picture(QStringLiteral("card_verdict"));
        {
            CheckHold hold;
            eps->stepBy(1);
            ASSERT_TRUE(hold.waitHeld());
            EXPECT_TRUE(label->text().contains(CheckRunner::checkingText())) << label->text().toStdString();
            picture(QStringLiteral("card_checking"));
        }
        ASSERT_TRUE(waitForCheck(pages.samplesPage->cardCheck()));
    }
}

// The views where check boxes and texts had to fit the default window: the
// What-to-compute section with a task that has ports and variants, the
// samples page with a card that has a cross-section choice, the Geometry
// section right after a rectangle was turned, and the Calculation section.
TEST_F(DesignerOnScreen, ViewsAtTheDefaultSizeInBothLanguages)
{
    const tpl::samples::Sample *sample = tpl::samples::find(QStringLiteral("wg_section"));
    for (const tpl::samples::Sample &s : tpl::samples::all()) {
        for (const tpl::samples::Param &p : s.params)
            if (!sample && p.kind == 2)
                sample = &s;
    }
    ASSERT_NE(sample, nullptr);
    for (const char *language : {"English", "Русский"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        EXPECT_EQ(window.size(), QSize(1280, 846));
        stack->setCurrentIndex(SamplesPageIndex);
        const QList<SamplesPage::Entry> &entries = pages.samplesPage->entryList();
        for (int i = 0; i < entries.size(); ++i)
            if (entries.at(i).key == QStringLiteral("b:") + sample->id)
                pages.samplesPage->selectEntry(i);
        picture(QStringLiteral("samples"));
        pages.wizard->newTask();
        openFromSamplesPage(*sample);
        tpl::Project p = pages.wizard->currentProject();
        tpl::Port out = p.ports.value(0);
        out.id = p.nextFreeId();
        out.side = 1;
        out.active = false;
        out.name = QStringLiteral("out");
        p.ports << out;
        tpl::Variant bare;
        bare.name = QStringLiteral("bare");
        bare.suffix = QStringLiteral("bare");
        p.variants = {bare, tpl::Variant{QStringLiteral("full"), QStringLiteral("full"), {}}};
        pages.wizard->setProject(p);
        showSection(MainWindow::WhatToCompute);
        picture(QStringLiteral("whattocompute"));
        showSection(MainWindow::Calculation);
        picture(QStringLiteral("calculation"));
        showSection(MainWindow::Geometry);
        picture(QStringLiteral("geometry_default"));
    }
}

// The canvas texts at the default size in both languages: the hint of an
// empty canvas, the snap tip beside the left ruler, a small circle's radius
// beside its grip, a rectangle's height beside the ruler and the remark for
// a rectangle the grid flattens. Each text is checked to lie clear of the
// rulers; the pictures are for a person to look at.
TEST_F(DesignerOnScreen, CanvasTextsAtTheDefaultSizeInBothLanguages)
{
    for (const char *language : {"English", "Русский"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        ASSERT_EQ(window.size(), QSize(1280, 846));
        stack->setCurrentIndex(WizardPageIndex);
        pages.wizard->newTask();
        showSection(MainWindow::Geometry);
        GeometryView *canvas = pages.wizard->canvas();
        QWidget *surface = canvas->viewport();
        const QRectF clear = clearOfRulers(surface->size());
        const auto at = [canvas](QPointF mm) { return canvas->viewportTransform().map(mm).toPoint(); };
        const auto moveTo = [surface](QPoint p, Qt::MouseButtons buttons) {
            QMouseEvent e(QEvent::MouseMove, QPointF(p), surface->mapToGlobal(QPointF(p)), Qt::NoButton, buttons,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(surface, &e);
        };
        const CanvasLabel hint = canvas->emptyHint();
        expectTextClear(canvas, hint.box, hint.plate, QStringLiteral("empty canvas"));
        // Room enough beside the domain at the default size: no plate.
        EXPECT_FALSE(hint.plate);
        expectRulersClearOfTheCorner(canvas);
        picture(QStringLiteral("canvas_empty"));

        // A port dragged along the right edge: its two-line tip flips to the
        // left of the cursor in this narrow canvas and stays right of the ruler.
        canvas->setTool(GeometryView::Port);
        QTest::mousePress(surface, Qt::LeftButton, {}, at({240, 5}));
        moveTo(at({240, 40}), Qt::LeftButton);
        moveTo(at({240, 75}), Qt::LeftButton);
        EXPECT_TRUE(canvas->tipText().contains(QLatin1Char('\n')));
        picture(QStringLiteral("canvas_porttip"));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, at({240, 75}));
        ASSERT_EQ(pages.wizard->currentProject().ports.size(), 1);

        // A rectangle dragged up to the domain's corner beside the left
        // ruler: the tip with its size and the snap stands clear of the ruler.
        canvas->setTool(GeometryView::Rectangle);
        QTest::mousePress(surface, Qt::LeftButton, {}, at({30, 10}));
        moveTo(at({15, 40}), Qt::LeftButton);
        moveTo(at({0.4, 79.7}), Qt::LeftButton);
        EXPECT_FALSE(canvas->tipText().isEmpty());
        picture(QStringLiteral("canvas_snaptip"));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, at({0.4, 79.7}));
        ASSERT_EQ(pages.wizard->currentProject().shapes.size(), 1);

        // The rectangle at the left ruler, selected: its height label.
        canvas->setTool(GeometryView::Select);
        canvas->setSelection({SelectionKind::Shape, pages.wizard->currentProject().shapes.first().id, -1});
        for (const CanvasLabel &label : canvas->dimensionLabels(pages.wizard->currentProject().shapes.first()))
            EXPECT_TRUE(clear.contains(label.box)) << label.text.toStdString();
        picture(QStringLiteral("canvas_rectangle"));

        // A small circle: its radius beside, not under, its grip.
        canvas->setTool(GeometryView::Circle);
        QTest::mousePress(surface, Qt::LeftButton, {}, at({120, 40}));
        moveTo(at({124, 40}), Qt::LeftButton);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, at({124, 40}));
        const tpl::Shape circle = pages.wizard->currentProject().shapes.last();
        ASSERT_EQ(circle.kind, 1);
        canvas->setTool(GeometryView::Select);
        canvas->setSelection({SelectionKind::Shape, circle.id, -1});
        const QList<CanvasLabel> radius = canvas->dimensionLabels(circle);
        ASSERT_EQ(radius.size(), 1);
        for (const CanvasHandle &grip : canvas->handles())
            EXPECT_FALSE(radius.first().box.contains(QPointF(at(grip.point))));
        picture(QStringLiteral("canvas_circle"));

        // A thin rectangle the grid flattens to nothing: refused with a word.
        canvas->setTool(GeometryView::Rectangle);
        QTest::mousePress(surface, Qt::LeftButton, {}, at({150, 20}));
        moveTo(at({200, 20.2}), Qt::LeftButton);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, at({200, 20.2}));
        EXPECT_EQ(pages.wizard->currentProject().shapes.size(), 2);
        EXPECT_TRUE(pages.wizard->canvasHint()->text().contains(isEnglish() ? QStringLiteral("Not drawn")
                                                                             : QStringLiteral("Не нарисовано")));
        picture(QStringLiteral("canvas_refused"));
    }
}

// Dimension texts where they used to run into the drawing: a waveguide's
// thin wall (80.01 x 1.143 mm, one cell of a/20 of WR-90) with a port at
// each end of the channel, a tall dielectric with a port just left of it,
// an iris of a WR-90 channel beside Port 1, the same with two more irises
// above it, and a rectangle of the default domain beside a larger one.
// Each text of each selection is checked beside its shape and clear of
// outlines, the inside of other shapes, port discs and lines, the domain's
// frame, the rulers and the other text; the pictures are for a person to
// look at.
TEST_F(DesignerOnScreen, CanvasLabelsClearOfWallsAndPortsInBothLanguages)
{
    const double d = 1.143;
    tpl::Project guide;
    guide.xMax = 80.01;
    guide.yMax = 22.86 + 2 * d;
    guide.delta = d;
    const auto rect = [](int id, const char *name, int material, double x1, double y1, double x2, double y2) {
        tpl::Shape s;
        s.id = id;
        s.name = QString::fromLatin1(name);
        s.kind = 0;
        s.material = material;
        s.eps = material == 3 ? 4.0 : 1.0;
        s.x1 = x1;
        s.y1 = y1;
        s.x2 = x2;
        s.y2 = y2;
        return s;
    };
    const auto port = [](int id, int side, double plane, double from, double to, bool active) {
        tpl::Port p;
        p.id = id;
        p.name = QStringLiteral("Port %1").arg(id);
        p.side = side;
        p.ownPlanePos = true;
        p.planePos = plane;
        p.apertureFrom = from;
        p.apertureTo = to;
        p.active = active;
        return p;
    };
    guide.shapes = {rect(1, "bottom wall", 0, 0, 0, 80.01, d),
                    rect(2, "top wall", 0, 0, 22.86 + d, 80.01, 22.86 + 2 * d)};
    guide.ports = {port(3, 0, 0, d, 22.86 + d, true), port(4, 1, 80.01, d, 22.86 + d, false)};
    tpl::Project slab;
    slab.shapes = {rect(1, "slab", 3, 40, 0, 60, 80)};
    slab.ports = {port(2, 0, 34, 20, 60, true)};
    tpl::Project iris = wr90Task();
    iris.shapes << lowerIris();
    tpl::Project irises = iris;
    irises.shapes << upperIrises();
    const struct
    {
        const char *name;
        tpl::Project project;
        QList<int> selected;
    } cases[] = {{"canvas_thinwall", guide, {1}},
                 {"canvas_portbeside", slab, {1}},
                 {"canvas_iris", iris, {5}},
                 {"canvas_irises", irises, {5, 6, 7}},
                 {"canvas_tworects", twoRectanglesTask(), {2, 1}}};
    for (const char *language : {"English", "Русский"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        ASSERT_EQ(window.size(), QSize(1280, 846));
        stack->setCurrentIndex(WizardPageIndex);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            pages.wizard->setProject(c.project);
            showSection(MainWindow::Geometry);
            GeometryView *canvas = pages.wizard->canvas();
            canvas->fitToDomain();
            for (const int id : c.selected) {
                SCOPED_TRACE(id);
                canvas->setSelection({SelectionKind::Shape, id, -1});
                const tpl::Shape *shape = canvas->findShape(id);
                ASSERT_NE(shape, nullptr);
                const QList<CanvasLabel> labels = canvas->dimensionLabels(*shape);
                ASSERT_EQ(labels.size(), 2);
                expectDimensionTextsClear(canvas, *shape, labels);
                for (const CanvasLabel &label : labels)
                    EXPECT_LE(gapToShape(canvas, *shape, label.box), 60) << label.text.toStdString();
                expectRulersClearOfTheCorner(canvas);
                picture(c.selected.size() == 1 ? QString::fromLatin1(c.name)
                                               : QStringLiteral("%1_%2").arg(QLatin1String(c.name)).arg(id));
            }
        }
    }
}

} // namespace
