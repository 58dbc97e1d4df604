/*
 * Compares the text that tpl::portBlock and tpl::portAmplitudeText write for ports with literal
 * strings, character by character. The small builders take a tpl::Port by value and return it
 * changed, so a row of a table reads as one nested expression. portText passes such a port to
 * tpl::portBlock and lays the block out with blockText. Most rows lean on a default tpl::Project,
 * so a changed default run time or domain size breaks them at once.
 */
#include "blocktext.h"

#include "language.h"
#include "portblocks.h"
#include "tplproject.h"

#include <gtest/gtest.h>

namespace {

tpl::Port port(int id, const char *name, int side, double from, double to)
{
    tpl::Port p;
    p.id = id;
    p.name = QString::fromUtf8(name);
    p.side = side;
    p.apertureFrom = from;
    p.apertureTo = to;
    p.active = true;
    p.amp = 1;
    return p;
}

// A passive port writes amplitude 0 and the window 230 to 345. These are two and three times the
// run of 115 ns, so the window opens only after the run is over.
tpl::Port passive(tpl::Port p)
{
    p.active = false;
    return p;
}

// Wave type 1 puts the word MAGNETIC between the INPUT keyword and the first semicolon; the
// default leaves just a blank there.
tpl::Port planeWave(tpl::Port p)
{
    p.waveType = 1;
    return p;
}

// Sets the port's own eps, which counts only while epsFromMedium is off. The block holds eps less
// 1: 2.25 ends the line as 1.25, and 4 as 3.0.
tpl::Port withEps(tpl::Port p, double eps)
{
    p.eps = eps;
    return p;
}

// Pulse kind 1 writes the amplitude as a formula of t, with the square spelled as a product of two
// equal factors. The phase goes to the field after it, and the window stays the whole run, 0 to
// 115.
tpl::Port gaussian(tpl::Port p, double amp, double centre, double duration, double phase)
{
    p.pulse = 1;
    p.amp = amp;
    p.pulseCentre = centre;
    p.pulseDuration = duration;
    p.phase = phase;
    return p;
}

// The file name in square brackets takes the place of the amplitude, and the window then follows
// the waveform, 0 to 40, instead of the run's 115.
tpl::Port fromFile(tpl::Port p, const char *sigName)
{
    p.signalSource = 1;
    p.sigName = QString::fromUtf8(sigName);
    return p; // default waveform: 0 to 40 ns
}

// One row of the table. An excitedPort of -1 leaves the port's own switch in charge; the port's
// own id makes it radiate, and another number, even one that no port has, makes it only receive.
struct PortCase
{
    const char *fault;
    tpl::Port port;
    bool english;
    int excitedPort;
    const char *expected;
};

// The language is a global setting that the block comment depends on, so it must be set before
// portBlock runs. It goes back to Russian afterwards, so that the next test does not inherit
// English.
QString portText(const tpl::Project &project, const tpl::Port &port, bool english, bool comments,
                 int excitedPort, const tpl::Variant *variant = nullptr)
{
    setEnglish(english);
    const QString text = blockText(tpl::portBlock(project, port, comments, variant, excitedPort));
    setEnglish(false);
    return text;
}

// Run time 115 ns, domain 0..240 by 0..80: the defaults of a project.
TEST(PortBlocks, BodiesCommentsAndLinksAreWrittenExactly)
{
    // Behind the keyword come aperture from and to, window start and end, amplitude and phase,
    // then W where it is needed. The first row reads: 20 to 60, 0 to 115, amplitude 1, phase 0.
    const PortCase cases[] = {
        {"left H10 port, active, continuous", port(5, "in", 0, 20, 60), true, -1,
         " BLOCK 5;   ! in -- ACTIVE\n"
         "  INPUT_X ; 20.0; 60.0; 0; 115; 1; 0;\n"
         " END_B\n"
         " T 5; 0.0; 0.0;\n"},
        {"right plane-wave port, passive, in a dielectric",
         withEps(passive(planeWave(port(6, "out", 1, 20, 60))), 2.25), true, -1,
         " BLOCK 6;   ! out -- passive\n"
         "  INPUT_X MAGNETIC; 20.0; 60.0; 230; 345; 0; 0; 1.25;\n"
         " END_B\n"
         " T 6; 240.0; 0.0;\n"},
        {"top Gaussian port with a phase", gaussian(port(7, "", 2, 100, 140), 1, 10, 2.5, 1.5), true, -1,
         " BLOCK 7;   ! port -- ACTIVE\n"
         "  INPUT_Y ; 100.0; 140.0; 0; 115; 1*exp(-((t-10)/2.5)*((t-10)/2.5)); 1.5;\n"
         " END_B\n"
         " T 7; 0.0; 80.0;\n"},
        {"bottom port fed from a signal file", fromFile(port(8, "", 3, 100, 140), "wave1"), false, -1,
         " BLOCK 8;   ! порт — АКТИВНЫЙ\n"
         "  INPUT_Y ; 100.0; 140.0; 0; 40; [wave1]; 0;\n"
         " END_B\n"
         " T 8; 0.0; 0.0;\n"},
        {"passive port in Russian", passive(port(9, "выход", 1, 0, 80)), false, -1,
         " BLOCK 9;   ! выход — пассивный\n"
         "  INPUT_X ; 0.0; 80.0; 230; 345; 0; 0;\n"
         " END_B\n"
         " T 9; 240.0; 0.0;\n"},
        {"rectangular pulse cut out by its window",
         [] {
             // Kind 2 needs no formula: the window is the centre plus and minus half the duration,
             // 20 - 5 = 15 to 20 + 5 = 25, and the amplitude stays a plain 0.5.
             tpl::Port p = port(5, "", 0, 20, 60);
             p.pulse = 2;
             p.amp = 0.5;
             p.pulseCentre = 20;
             p.pulseDuration = 10;
             return p;
         }(),
         true, -1,
         " BLOCK 5;   ! port -- ACTIVE\n"
         "  INPUT_X ; 20.0; 60.0; 15; 25; 0.5; 0;\n"
         " END_B\n"
         " T 5; 0.0; 0.0;\n"},
        {"unknown pulse kind radiates 1 over the whole run",
         [] {
             // Amplitude, centre and duration are set to telling values on purpose: the expected 1
             // and 0 to 115 show that none of them is used for an unknown kind.
             tpl::Port p = port(5, "", 0, 20, 60);
             p.pulse = 7;
             p.amp = 3;
             p.pulseCentre = 20;
             p.pulseDuration = 10;
             return p;
         }(),
         true, -1,
         " BLOCK 5;   ! port -- ACTIVE\n"
         "  INPUT_X ; 20.0; 60.0; 0; 115; 1; 0;\n"
         " END_B\n"
         " T 5; 0.0; 0.0;\n"},
        {"negative centre filled in without parentheses",
         gaussian(port(5, "", 0, 20, 60), 2, -5, 2, 0), true, -1,
         " BLOCK 5;   ! port -- ACTIVE\n"
         "  INPUT_X ; 20.0; 60.0; 0; 115; 2*exp(-((t--5)/2)*((t--5)/2)); 0;\n"
         " END_B\n"
         " T 5; 0.0; 0.0;\n"},
        {"own plane position on the left boundary",
         [] {
             // The own position replaces only the x of the link line, 12.0 instead of 0.0. The
             // body is the same as that of a port on the edge.
             tpl::Port p = port(5, "", 0, 20, 60);
             p.ownPlanePos = true;
             p.planePos = 12;
             return p;
         }(),
         true, -1,
         " BLOCK 5;   ! port -- ACTIVE\n"
         "  INPUT_X ; 20.0; 60.0; 0; 115; 1; 0;\n"
         " END_B\n"
         " T 5; 12.0; 0.0;\n"},
        {"port excited in a sweep step radiates although its switch is off",
         passive(port(5, "a", 0, 20, 60)), true, 5,
         " BLOCK 5;   ! a -- ACTIVE\n"
         "  INPUT_X ; 20.0; 60.0; 0; 115; 1; 0;\n"
         " END_B\n"
         " T 5; 0.0; 0.0;\n"},
        {"other port of a sweep step only receives, keeps profile, aperture and W",
         withEps(gaussian(planeWave(port(6, "b", 1, 10, 30)), 2, 10, 2.5, 1.5), 4), true, 5,
         " BLOCK 6;   ! b -- passive\n"
         "  INPUT_X MAGNETIC; 10.0; 30.0; 230; 345; 0; 0; 3.0;\n"
         " END_B\n"
         " T 6; 240.0; 0.0;\n"},
        {"sweep step naming no port leaves the file port silent",
         fromFile(port(8, "", 3, 100, 140), "wave1"), true, 99,
         " BLOCK 8;   ! port -- passive\n"
         "  INPUT_Y ; 100.0; 140.0; 230; 345; 0; 0;\n"
         " END_B\n"
         " T 8; 0.0; 0.0;\n"},
    };
    // None of the ports is added to this project, so portBlock has to work from the port it is
    // handed.
    const tpl::Project project;
    for (const PortCase &c : cases)
        EXPECT_EQ(portText(project, c.port, c.english, true, c.excitedPort),
                  QString::fromUtf8(c.expected))
            << c.fault;
}

// With the default edge at 0 a fixed zero would pass unnoticed, so the edge is moved to -10 and
// the link has to follow it.
TEST(PortBlocks, LinkOfABottomPortIsTheDomainEdge)
{
    tpl::Project project;
    project.yMin = -10;
    const tpl::Port p = port(4, "", 3, 0, 10);
    const tpl::TopologyBlock block = tpl::portBlock(project, p, false, nullptr, -1);
    EXPECT_EQ(block.x, 0.0);
    EXPECT_EQ(block.y, -10.0);
    EXPECT_TRUE(block.comment.isEmpty());
    EXPECT_FALSE(block.rotates);
}

// The name is built from the project name and the port's place in the list counted from 1: the
// port with id 4 stands second, which gives horn_in2. The port therefore has to be in
// project.ports here.
TEST(PortBlocks, SignalFileNameIsDerivedFromTheTaskWhenUnset)
{
    tpl::Project project;
    project.name = QStringLiteral("horn");
    project.ports = {port(3, "", 0, 20, 60), fromFile(port(4, "", 1, 20, 60), "")};
    EXPECT_EQ(tpl::portBlock(project, project.ports.at(1), false, nullptr, -1).lines,
              QStringList{"  INPUT_X ; 20.0; 60.0; 0; 40; [horn_in2]; 0;"});
}

// The ninth field W = eps - 1 exists where the port's eps is not vacuum,
// whichever way it is found, and as "W 0" for a port held at eps 1 inside
// another medium: without it the file would read back as a port that takes
// the medium's eps.
TEST(PortBlocks, PermittivityFieldKeepsThePortsChoiceInTheMediumOfTheVariant)
{
    // The slab spans x 0 to 50 over the full height, so the left port with its aperture 20 to 60
    // lies against it and takes eps 2.5, written as 1.5. The variant switches the slab off by its
    // id and leaves the same port in vacuum.
    tpl::Project project;
    tpl::Shape slab;
    slab.id = 1;
    slab.kind = 0;
    slab.material = 3;
    slab.eps = 2.5;
    slab.x1 = 0;
    slab.x2 = 50;
    slab.y1 = 0;
    slab.y2 = 80;
    project.shapes = {slab};
    tpl::Variant without;
    without.disabledShapes = {1};

    // With fromMedium set, the row's eps of 1 must have no effect: in the slab the field still
    // reads 1.5.
    struct Case
    {
        const char *what;
        bool fromMedium;
        double eps;
        bool active;
        const tpl::Variant *variant;
        const char *line;
    } const cases[] = {
        {"from the medium, in the slab", true, 1, true, nullptr, "  INPUT_X ; 20.0; 60.0; 0; 115; 1; 0; 1.5;"},
        {"from the medium, in vacuum", true, 1, true, &without, "  INPUT_X ; 20.0; 60.0; 0; 115; 1; 0;"},
        {"own eps 1 in the slab", false, 1, true, nullptr, "  INPUT_X ; 20.0; 60.0; 0; 115; 1; 0; 0.0;"},
        {"own eps 1 in the slab, passive", false, 1, false, nullptr,
         "  INPUT_X ; 20.0; 60.0; 230; 345; 0; 0; 0.0;"},
        {"own eps 1 in vacuum", false, 1, true, &without, "  INPUT_X ; 20.0; 60.0; 0; 115; 1; 0;"},
        {"own eps equal to the slab's", false, 2.5, true, nullptr, "  INPUT_X ; 20.0; 60.0; 0; 115; 1; 0; 1.5;"},
        {"own eps 2.5 in vacuum", false, 2.5, true, &without, "  INPUT_X ; 20.0; 60.0; 0; 115; 1; 0; 1.5;"},
        {"own eps 4 in the slab", false, 4, true, nullptr, "  INPUT_X ; 20.0; 60.0; 0; 115; 1; 0; 3.0;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tpl::Port p = port(2, "", 0, 20, 60);
        p.epsFromMedium = c.fromMedium;
        p.eps = c.eps;
        p.active = c.active;
        project.ports = {p};
        EXPECT_EQ(tpl::portBlock(project, p, false, c.variant, -1).lines, QStringList{QString::fromLatin1(c.line)});
    }
}

// Kinds 0 and 2 write the bare amplitude, kind 1 the Gaussian formula, and an unknown kind the
// text 1 whatever the amplitude. Centre and duration are filled in for each kind, so a wrong use
// of them would show.
TEST(PortBlocks, AmplitudeExpressionOfEveryPulseKind)
{
    struct Case
    {
        int pulse;
        double amp;
        const char *text;
    } const cases[] = {
        {0, 1, "1"},
        {0, 0.25, "0.25"},
        {2, 3, "3"},
        {1, 2, "2*exp(-((t-10)/2.5)*((t-10)/2.5))"},
        {-1, 5, "1"},
        {3, 5, "1"},
    };
    for (const Case &c : cases) {
        tpl::Port p;
        p.pulse = c.pulse;
        p.amp = c.amp;
        p.pulseCentre = 10;
        p.pulseDuration = 2.5;
        EXPECT_EQ(tpl::portAmplitudeText(p), QString::fromLatin1(c.text)) << c.pulse;
    }
}

} // namespace
