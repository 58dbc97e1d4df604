// Blocks of a parsed step turned back into shapes and ports.
#include "readerfixtures.h"
#include "taskfixtures.h"

#include "macroexpansion.h"
#include "sectionparser.h"
#include "stepsweeps.h"
#include "topologymodel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using reader::Language;

// Carries what one parsed step turned into together with what was reported on the way, so a test
// can hold a block to both its geometry and its exact messages.
struct Modelled
{
    // Stays default-constructed when the text yields no step, in which case the tests' own size
    // checks fail before any shape or port is touched.
    tpl::StepModel model;
    // Receives the reports of both the section parser and the topology conversion, since the two
    // run on the same context.
    QStringList messages;
};

// One step: a #PARM in the given unit, the blocks and their anchors.
Modelled model(const QString &topology, const QString &links, const char *unit = "mm",
               const QString &folder = QString())
{
    const QString text = QStringLiteral(
        "#STEP\n#PARM\n LONG_UNIT %1;\n DELTA 1;\n TIME 0.; 100.;\n X_MIN 0;\n X_MAX 200;\n"
        " Y_MIN 0;\n Y_MAX 100;\n FREQ 10;\n#END_PARM\n#TOPOLOGY\n%2#END_TOPOLOGY\n"
        "#LINK_LIST\n%3#END_LINK\n#END_STEP\n")
                             .arg(QLatin1String(unit), topology, links);
    Modelled m;
    QStringList errors;
    const tpl::ReaderContext context(m.messages, errors, folder);
    const QList<tpl::ParsedStep> steps = tpl::parseSections(context, text);
    // ASSERT_EQ needs a function returning void, so this one only records the failure, and the
    // check below keeps first() from being called on an empty list.
    EXPECT_EQ(steps.size(), 1);
    if (!steps.isEmpty())
        m.model = tpl::topologyToModel(context, steps.first());
    return m;
}

// A block's coordinates are offsets from its anchor, and both are converted to millimetres. For
// the anchor 5; 4 in centimetres, x runs from (5 - 20) * 10 = -150 to (5 + 20) * 10 = 250 and y
// from (4 - 10) * 10 = -60 to (4 + 10) * 10 = 140.
TEST(TopologyModel, DielectricRectanglesTakeTheAnchorAndTheLengthUnit)
{
    struct Case
    {
        const char *unit;
        const char *anchor;
        // Expected corners in millimetres whatever the unit: from holds the smaller x and y, to
        // the larger ones.
        QPointF from;
        QPointF to;
    };
    const Case cases[] = {
        {"mm", "50; 40", {30, 30}, {70, 50}},
        {"mm", "0; 0", {-20, -10}, {20, 10}},
        // The anchor is written in the step's unit too: 5 cm is 50 mm.
        {"cm", "5; 4", {-150, -60}, {250, 140}},
        {"cm", "0; 0", {-200, -100}, {200, 100}},
        {"m", "1; 2", {-19000, -8000}, {21000, 12000}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " at " + c.anchor);
        const Modelled m = model(QStringLiteral(" BLOCK 3; RECT_STAT 3.0; -20; 20; -10; 10;\n END_B\n"),
                                 QStringLiteral(" T 3; %1;\n").arg(QLatin1String(c.anchor)), c.unit);
        // Stops the test before first() if the block was not turned into a shape.
        ASSERT_EQ(m.model.shapes.size(), 1);
        const tpl::Shape &s = m.model.shapes.first();
        EXPECT_EQ(s.id, 3);
        EXPECT_EQ(s.kind, 0);
        EXPECT_EQ(s.material, 3);
        // The field holds eps - 1, so the 3.0 in the block comes back as 4. It has no length in it
        // and stays the same in every unit.
        EXPECT_EQ(s.eps, 4.0);
        EXPECT_DOUBLE_EQ(s.x1, c.from.x());
        EXPECT_DOUBLE_EQ(s.y1, c.from.y());
        EXPECT_DOUBLE_EQ(s.x2, c.to.x());
        EXPECT_DOUBLE_EQ(s.y2, c.to.y());
        EXPECT_TRUE(m.messages.isEmpty()) << qPrintable(m.messages.join('\n'));
    }
}

// The field after RECT_STAT is either a keyword, a number or an expression, the last two
// optionally preceded by a file name in brackets. Keywords select materials 0 to 2; everything
// else is material 3, and its value is raised by 1 to give eps, so 1.5 becomes 2.5.
TEST(TopologyModel, MaterialFieldFormsGiveMaterialEpsOrProfile)
{
    struct Case
    {
        const char *first;
        int material;
        // Remains 1 when the field is a true expression; the bracketed 2.5 is still a number and
        // gives 3.5 here as well as in the formula.
        double eps;
        bool profile;
        // Adding 1 to an expression cancels a trailing -1 only if one pair of parentheses encloses
        // all the rest: (2+x)-1 becomes 2+x. In (1+x)*(2+y)-1 the first and last parentheses are
        // not a pair, so the whole text is wrapped and +1 appended.
        const char *formula;
        const char *file;
    };
    const Case cases[] = {
        {"METAL", 0, 1, false, "", ""},
        {"MAGNETIC", 1, 1, false, "", ""},
        {"ABSORBER", 2, 1, false, "", ""},
        {"1.5", 3, 2.5, false, "", ""},
        {"(2+x)-1", 3, 1, true, "2+x", ""},
        {"(1+x)*(2+y)-1", 3, 1, true, "((1+x)*(2+y)-1)+1", ""},
        {"x*2", 3, 1, true, "(x*2)+1", ""},
        {"[lensmap]2.5", 3, 3.5, true, "3.5", "lensmap"},
        {"[lensmap](2+x)-1", 3, 1, true, "2+x", "lensmap"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        const Modelled m = model(QStringLiteral(" BLOCK 1; RECT_STAT %1; 0; 10; 0; 10;\n END_B\n")
                                     .arg(QLatin1String(c.first)),
                                 QStringLiteral(" T 1; 0; 0;\n"));
        ASSERT_EQ(m.model.shapes.size(), 1);
        const tpl::Shape &s = m.model.shapes.first();
        EXPECT_EQ(s.material, c.material);
        EXPECT_EQ(s.eps, c.eps);
        EXPECT_EQ(s.epsProfile, c.profile);
        EXPECT_EQ(s.epsFormula, QString::fromUtf8(c.formula));
        EXPECT_EQ(s.epsFile, QString::fromUtf8(c.file));
        // A profile with a bracketed file name does not raise this flag, unlike the FILE blocks of
        // the next test.
        EXPECT_FALSE(m.model.needsXMode);
    }
}

// Covers a file with no box of its own, a plasma file with a box, and a FILE block without a name,
// which still yields a shape but is reported.
TEST(TopologyModel, FileAndPlasmaBlocksNeedTheXMode)
{
    // The message compared at the end is language-dependent, so the language is fixed before the
    // reader runs.
    Language english(true);
    const Modelled m = model(
        QStringLiteral(" BLOCK 1; FILE map.EPS;\n END_B\n"
                       " BLOCK 2; FILE_N dens; 0; 10; 0; 20;\n END_B\n"
                       " BLOCK 3; FILE ;\n END_B\n"),
        QStringLiteral(" T 1; 5; 6;\n T 2; 10; 0;\n T 3; 0; 0;\n"));
    ASSERT_EQ(m.model.shapes.size(), 3);
    const tpl::Shape &eps = m.model.shapes[0];
    // The extension is removed whatever its case: map.EPS is kept as map.
    EXPECT_EQ(eps.epsFile, QStringLiteral("map"));
    EXPECT_TRUE(eps.epsFromFile);
    // A FILE block gives no size, so both corners fall on the anchor 5; 6.
    EXPECT_EQ(eps.x1, 5);
    EXPECT_EQ(eps.x2, 5);
    EXPECT_EQ(eps.y2, 6);
    const tpl::Shape &n = m.model.shapes[1];
    EXPECT_TRUE(n.nOn);
    EXPECT_EQ(n.nFile, QStringLiteral("dens"));
    // The box's right edge 10 plus the anchor's 10; the top edge 20 gets an anchor of 0.
    EXPECT_EQ(n.x2, 20);
    EXPECT_EQ(n.y2, 20);
    EXPECT_TRUE(n.plasmaOwnOrigin);
    EXPECT_TRUE(m.model.needsXMode);
    EXPECT_EQ(m.messages, QStringList{"line 17: BLOCK 3: the FILE block has no distribution file name"});
}

// Consecutive repeats and the middle point of a straight two-point chain are dropped, and so is a
// wall's closing vertex, which turns into the closed kind instead. A dielectric keeps its closing
// vertex, so the same four points give 3 vertices for METAL and 4 for the material 2.
TEST(TopologyModel, PolygonsLoseOnlyWhatTheWriterAdded)
{
    struct Case
    {
        const char *what;
        const char *material;
        const char *vertices;
        // 2 is a closed polygon, 3 an open chain. For a wall the choice depends on whether the
        // last vertex repeats the first.
        int kind;
        int count;
    };
    const Case cases[] = {
        {"wall written closed", "METAL", "L 0; 0;\n L 10; 0;\n L 10; 10;\n L 0; 0;\n", 2, 3},
        {"dielectric keeps its closing vertex", "2", "L 0; 0;\n L 10; 0;\n L 10; 10;\n L 0; 0;\n", 2, 4},
        {"open wall chain", "METAL", "L 0; 0;\n L 10; 0;\n L 10; 10;\n", 3, 3},
        {"two-point chain with its midpoint", "METAL", "L 0; 0;\n L 5; 5;\n L 10; 10;\n", 3, 2},
        {"repeated points", "METAL", "L 0; 0;\n L 0; 0;\n L 10; 0;\n L 10; 0;\n", 3, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Modelled m = model(QStringLiteral(" BLOCK 1; POLYGON_STAT %1;\n %2 END_B\n")
                                     .arg(QLatin1String(c.material), QLatin1String(c.vertices)),
                                 QStringLiteral(" T 1; 100; 50;\n"));
        ASSERT_EQ(m.model.shapes.size(), 1);
        EXPECT_EQ(m.model.shapes[0].kind, c.kind);
        EXPECT_EQ(m.model.shapes[0].vertices.size(), c.count);
        // The first vertex is 0; 0 in each case, so it must land exactly on the anchor.
        EXPECT_EQ(m.model.shapes[0].vertices.first(), QPointF(100, 50));
        // Dropping these vertices is silent: it undoes the written form and loses nothing the user
        // drew.
        EXPECT_TRUE(m.messages.isEmpty());
    }
    // Set only now, because the loop above expects no messages and does not depend on the
    // language. The single vertex is reported at the line of its BLOCK, not at that of the vertex.
    Language russian(false);
    EXPECT_EQ(model(QStringLiteral(" BLOCK 1; POLYGON_STAT METAL;\n L 1; 1;\n END_B\n"),
                    QStringLiteral(" T 1; 0; 0;\n"))
                  .messages,
              QStringList{QString::fromUtf8("строка 13: BLOCK 1: у полигона меньше двух вершин")});
}

struct PortCase
{
    const char *what;
    const char *block;
    const char *anchor;
    // A function rather than a set of expected values, since each case looks at different fields
    // of the port.
    std::function<void(const tpl::Port &)> check;
    // Compared as a whole, order included, so an empty list demands that nothing was reported.
    QStringList messages;
};

// After the profile, the fields are the aperture's two ends, the time window's start and end,
// amplitude, phase and an optional W. The anchor gives the plane's position across the port and
// shifts the aperture along it. INPUT_X yields side 0 or 1, INPUT_Y side 2 or 3.
TEST(TopologyModel, PortBlocksGiveSidePlaneExcitationAndW)
{
    const PortCase cases[] = {
        {"at X_MIN: left side, no own plane", "INPUT_X METAL; 0; 20; 0; 100; 1; 0;", "0; 30",
         [](const tpl::Port &p) {
             EXPECT_EQ(p.side, 0);
             // The plane coincides with X_MIN, so the side alone tells where it is; at 5 in the
             // next case it has to be stored.
             EXPECT_FALSE(p.ownPlanePos);
             EXPECT_EQ(p.apertureFrom, 30);
             EXPECT_EQ(p.apertureTo, 50);
             EXPECT_TRUE(p.active);
             EXPECT_EQ(p.pulse, 0);
             // NaN marks a block with no W field, which keeps it apart from a written W of 0, read
             // as eps 1.
             EXPECT_TRUE(std::isnan(p.eps));
         },
         {}},
        {"five mm inside: own plane", "INPUT_X ; 0; 20; 0; 100; 1; 0;", "5; 30",
         [](const tpl::Port &p) {
             EXPECT_EQ(p.side, 0);
             EXPECT_TRUE(p.ownPlanePos);
             EXPECT_EQ(p.planePos, 5);
         },
         {}},
        {"passive as written: window after the run, amplitude 0", "INPUT_X ; 0; 20; 200; 300; 0; 0;",
         "200; 30",
         [](const tpl::Port &p) {
             EXPECT_EQ(p.side, 1);
             // Zero amplitude makes it passive, not the late window: the next case has the same
             // window with amplitude 1 and is active. The amplitude is then kept as 1 rather than
             // 0.
             EXPECT_FALSE(p.active);
             EXPECT_EQ(p.amp, 1);
             EXPECT_EQ(p.pulse, 0);
         },
         {}},
        {"pulse wholly after the run, amplitude 1: active", "INPUT_X ; 0; 20; 200; 300; 1; 0.5;", "200; 30",
         [](const tpl::Port &p) { reader::expectActivePulse(p, {1, 0.5, 250, 100}); },
         {}},
        {"zero amplitude: passive", "INPUT_Y ; 0; 20; 0; 100; 0; 0;", "30; 100",
         [](const tpl::Port &p) {
             // The anchor's y of 100 is Y_MAX, which is side 2.
             EXPECT_EQ(p.side, 2);
             EXPECT_FALSE(p.active);
         },
         {}},
        {"Gaussian of amplitude 0 stays active", "INPUT_X ; 0; 20; 0; 100; 0*exp(-((t-5)/2)*((t-5)/2)); 90;",
         "0; 0",
         [](const tpl::Port &p) {
             // Only a constant 0 means passive. Here the amplitude is an expression of t, and its
             // centre 5 and duration 2 are taken from the formula even though the factor is 0.
             EXPECT_TRUE(p.active);
             EXPECT_EQ(p.pulse, 1);
             EXPECT_EQ(p.pulseCentre, 5);
             EXPECT_EQ(p.pulseDuration, 2);
         },
         {}},
        {"window inside the run: rectangular pulse", "INPUT_X ; 0; 20; 10; 30; 2; 0;", "0; 0",
         [](const tpl::Port &p) {
             // The window 10 to 30 lies inside the run of 0 to 100, so it becomes a pulse with
             // centre (10 + 30) / 2 = 20 and duration 30 - 10 = 20.
             EXPECT_EQ(p.pulse, 2);
             EXPECT_EQ(p.amp, 2);
             EXPECT_EQ(p.pulseCentre, 20);
             EXPECT_EQ(p.pulseDuration, 20);
         },
         {}},
        {"W of 0", "INPUT_X ; 0; 20; 0; 100; 1; 0; 0;", "0; 0",
         [](const tpl::Port &p) { EXPECT_EQ(p.eps, 1); }, {}},
        {"W of -2", "INPUT_X ; 0; 20; 0; 100; 1; 0; -2;", "0; 0",
         [](const tpl::Port &p) { EXPECT_EQ(p.eps, -1); },
         {"line 13: BLOCK 4: eps in the port cross-section = -1 - the kernel will not accept such a file"}},
        {"fields reading what the block's first numbers assigned, as the kernels run them",
         "INPUT_X ; {a=10;return(a)}; {return(2*a)}; 0; 100; {return(a/5)}; {return(a/100)}; {return(a/10)};",
         "0; 0",
         [](const tpl::Port &p) {
             // Fields are evaluated from left to right with shared variables. The first sets a to
             // 10, so the later ones give 20, 10 / 5 = 2, 10 / 100 = 0.1 and W = 1, hence eps 2.
             // Evaluating a field alone or out of order would lose a.
             EXPECT_EQ(p.apertureFrom, 10);
             EXPECT_EQ(p.apertureTo, 20);
             EXPECT_TRUE(p.active);
             EXPECT_EQ(p.amp, 2);
             EXPECT_DOUBLE_EQ(p.phase, 0.1);
             EXPECT_EQ(p.eps, 2);
         },
         {}},
        {"a signal of t that is 0 at the start and at most times is no constant",
         "INPUT_X ; 0; 20; 0; 100; exp(-(t-50)*(t-50)); 0;", "0; 0",
         [](const tpl::Port &p) {
             // The signal differs from 0 only near t = 50, so a few samples could pass it off as a
             // constant 0 and make the port passive. It must instead count as inexpressible, with
             // amplitude 1 taken.
             EXPECT_TRUE(p.active);
             EXPECT_EQ(p.amp, 1);
         },
         {"line 13: could not evaluate the port amplitude: 'exp(-(t-50)*(t-50))' - 1 taken",
          "line 13: the model cannot express the amplitude expression 'exp(-(t-50)*(t-50))' - a constant "
          "amplitude 1 is taken"}},
        {"W with t, profile expression, nine fields", "INPUT_X x>1; 0; 20; 0; 100; sin(t); 0; 2*t; 9;",
         "0; 0",
         [](const tpl::Port &p) {
             EXPECT_EQ(p.amp, 1);
             // W reads t, which no field sets, so it counts as 0 and eps is 0 + 1.
             EXPECT_EQ(p.eps, 1);
             EXPECT_EQ(p.waveType, 0);
         },
         {"line 13: BLOCK 4: the current kernel does not accept a port profile given by an "
          "expression ('x>1') - it expects METAL, MAGNETIC or empty; the H10 wave is assumed",
          "line 13: could not evaluate the port amplitude: 'sin(t)' - 1 taken",
          "line 13: the model cannot express the amplitude expression 'sin(t)' - a constant "
          "amplitude 1 is taken",
          "line 13: BLOCK 4: the port W parameter ('2*t') contains t or f - the kernel will reject "
          "such a file. W will be written as a number when saving",
          "line 13: eps in the port cross-section: '2*t' reads a variable that no field before it sets; "
          "the kernel takes it as 0 - 0 taken",
          "line 13: BLOCK 4: the port has more than eight parameters - the extra ones are discarded"}},
    };
    Language english(true);
    for (const PortCase &c : cases) {
        SCOPED_TRACE(c.what);
        const Modelled m = model(QStringLiteral(" BLOCK 4; %1\n END_B\n").arg(QLatin1String(c.block)),
                                 QStringLiteral(" T 4; %1;\n").arg(QLatin1String(c.anchor)));
        ASSERT_EQ(m.model.ports.size(), 1);
        EXPECT_EQ(m.model.ports[0].id, 4);
        c.check(m.model.ports[0]);
        // Messages come in the order the fields are dealt with, so reordering the conversion steps
        // breaks the longer lists.
        EXPECT_EQ(m.messages, c.messages);
    }
}

// A plane exactly on the grid's middle still belongs to the lower side. Past the grid's end, at
// 201 here, the drawn middle decides instead: 200.75 is still on the grid, 250 is not.
TEST(TopologyModel, PortNearTheMiddleTakesTheSideTheKernelRunsItOn)
{
    // 0...200 x 0...100 at DELTA 1: the kernel's grid ends one step beyond
    // each maximum, so its middles are 100.5 and 50.5, half a step above the
    // drawn ones; a plane between the two runs as a left or bottom port.
    struct Case
    {
        const char *what;
        const char *unit;
        const char *block;
        const char *anchor;
        int side;
        // The side is chosen in the step's own unit, but the plane is stored converted: 100.25 cm
        // gives 1002.5.
        double plane;   // mm
    };
    const Case cases[] = {
        {"on the drawn middle", "mm", "INPUT_X ; 0; 20;", "100; 30", 0, 100},
        {"between the middles", "mm", "INPUT_X ; 0; 20;", "100.25; 30", 0, 100.25},
        {"on the grid's middle", "mm", "INPUT_X ; 0; 20;", "100.5; 30", 0, 100.5},
        {"past the grid's middle", "mm", "INPUT_X ; 0; 20;", "100.75; 30", 1, 100.75},
        {"across Y, between the middles", "mm", "INPUT_Y ; 0; 20;", "30; 50.25", 3, 50.25},
        {"across Y, past the grid's middle", "mm", "INPUT_Y ; 0; 20;", "30; 50.75", 2, 50.75},
        {"within a step of the grid's end", "mm", "INPUT_X ; 0; 20;", "200.75; 30", 1, 200.75},
        {"beyond the grid: the drawn half", "mm", "INPUT_X ; 0; 20;", "250; 30", 1, 250},
        // In centimetres the grid's middle is 100.5 cm.
        {"between the middles in cm", "cm", "INPUT_X ; 0; 2;", "100.25; 3", 0, 1002.5},
    };
    Language english(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The window, amplitude and phase are the same for each case, so only the plane's position
        // can change the side.
        const Modelled m = model(QStringLiteral(" BLOCK 4; %1 0; 100; 1; 0;\n END_B\n").arg(QLatin1String(c.block)),
                                 QStringLiteral(" T 4; %1;\n").arg(QLatin1String(c.anchor)), c.unit);
        ASSERT_EQ(m.model.ports.size(), 1);
        const tpl::Port &p = m.model.ports[0];
        EXPECT_EQ(p.side, c.side);
        // None of the planes lies on a boundary of the area, so each must keep its own position.
        EXPECT_TRUE(p.ownPlanePos);
        EXPECT_DOUBLE_EQ(p.planePos, c.plane);
        EXPECT_TRUE(m.messages.isEmpty()) << qPrintable(m.messages.join('\n'));
    }
}

// A missing anchor is reported but does not drop the block: its coordinates are used unshifted, so
// x1 stays 1 and y2 stays 4.
TEST(TopologyModel, BlockWithoutAnchorStandsAtTheOrigin)
{
    for (const bool english : {true, false}) {
        // Made anew in each pass, so that the reader and the expected text use the same language.
        Language language(english);
        const Modelled m = model(QStringLiteral(" BLOCK 2; RECT_STAT METAL; 1; 2; 3; 4;\n END_B\n"),
                                 QString());
        ASSERT_EQ(m.model.shapes.size(), 1);
        EXPECT_EQ(m.model.shapes[0].x1, 1);
        EXPECT_EQ(m.model.shapes[0].y2, 4);
        EXPECT_EQ(m.messages,
                  QStringList{english ? QStringLiteral("line 13: BLOCK 2 is not mentioned in #LINK_LIST - "
                                                       "the kernel will not accept such a file; "
                                                       "position (0;0) assumed")
                                      : QString::fromUtf8("строка 13: BLOCK 2 не упомянут в #LINK_LIST — "
                                                          "ядро такой файл не примет; принято "
                                                          "положение (0;0)")});
    }
}

// The writer's own blocks come back as the shapes and ports they came from.
TEST(TopologyModel, WrittenDemoProjectComesBackBlockForBlock)
{
    Language english(true);
    tpl::Project p = fixture::demoProject();
    p.shapes << fixture::formulaLens(4, "lens", "lensmap", 60, 80)
             << fixture::rect(5, "slab", 3, 100, 10, 140, 30);
    // Applies to the slab because it was appended last; another shape added before this line would
    // take the value instead.
    p.shapes.last().eps = 2.2;
    p.ports << fixture::port(7, "out", 1, false);
    // Macros are expanded first because the section parser is given the expanded text, the same
    // order as for a task being read.
    const tpl::MacroExpansion e = tpl::expandMacros(tpl::writeSweepExplicit(p), QString());
    QStringList messages;
    QStringList errors;
    const tpl::ReaderContext context(messages, errors);
    const QList<tpl::ParsedStep> steps = tpl::parseSections(context, e.text);
    ASSERT_EQ(steps.size(), 1);
    const tpl::StepModel m = tpl::topologyToModel(context, steps.first());
    // The reader must have nothing to say about what the writer produces.
    EXPECT_EQ(messages, QStringList());
    ASSERT_EQ(m.shapes.size(), p.shapes.size());
    for (qsizetype i = 0; i < p.shapes.size(); ++i) {
        SCOPED_TRACE(i);
        const tpl::Shape &a = p.shapes[i];
        // Shapes are paired by index, so the test also requires that writing and reading keep
        // their order.
        const tpl::Shape &b = m.shapes[i];
        EXPECT_EQ(b.id, a.id);
        EXPECT_EQ(b.kind, a.kind);
        EXPECT_EQ(b.material, a.material);
        // Eps and the coordinates are rebuilt by arithmetic, such as adding 1 or the anchor, so a
        // last-digit rounding difference is tolerated.
        EXPECT_DOUBLE_EQ(b.eps, a.eps);
        EXPECT_EQ(b.epsProfile, a.epsProfile);
        EXPECT_EQ(b.epsFile, a.epsFile);
        EXPECT_DOUBLE_EQ(b.x1, a.x1);
        EXPECT_DOUBLE_EQ(b.x2, a.x2);
        EXPECT_DOUBLE_EQ(b.y1, a.y1);
        EXPECT_DOUBLE_EQ(b.y2, a.y2);
    }
    ASSERT_EQ(m.ports.size(), p.ports.size());
    for (qsizetype i = 0; i < p.ports.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.ports[i].id, p.ports[i].id);
        EXPECT_EQ(m.ports[i].side, p.ports[i].side);
        // A passive port has no flag of its own in the block; it has to be recognised again from
        // the written excitation.
        EXPECT_EQ(m.ports[i].active, p.ports[i].active);
        EXPECT_DOUBLE_EQ(m.ports[i].apertureFrom, p.ports[i].apertureFrom);
        EXPECT_DOUBLE_EQ(m.ports[i].apertureTo, p.ports[i].apertureTo);
    }
    // These two belong to the step as a whole, not to any block, and must reach the model as well.
    EXPECT_EQ(m.freq, 10);
    EXPECT_EQ(m.signalFile, QStringLiteral("demo"));
}

TEST(TopologyModel, SuffixAndExtensionHelpers)
{
    EXPECT_EQ(tpl::stripEpsExtension(QStringLiteral("a.EpS")), QStringLiteral("a"));
    // Only an extension at the very end is removed.
    EXPECT_EQ(tpl::stripEpsExtension(QStringLiteral("a.eps.x")), QStringLiteral("a.eps.x"));
    tpl::Shape s;
    tpl::applyPlasmaSuffix(s, QStringLiteral("_B"), QStringLiteral("x"), 2);
    EXPECT_TRUE(s.bOn);
    EXPECT_EQ(s.bValue, 2);
    EXPECT_EQ(s.bFormula, QStringLiteral("x"));
    // Suffixes are case-sensitive, unlike the extension: _n is not taken for _N and leaves the
    // shape's n switched off.
    tpl::applyPlasmaSuffix(s, QStringLiteral("_n"), QString(), 1);
    EXPECT_FALSE(s.nOn);
}

} // namespace
