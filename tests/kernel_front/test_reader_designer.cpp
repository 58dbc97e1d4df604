// Tasks written by the designer's task writer, read back by the kernel's
// task reader: every block the designer writes must parse, link to the border
// its port sits on, and give the outputs the step asks for.
#include "tempfolder.h"
#include "umxqzh_indan.h"

#include "language.h"
#include "stepspec.h"
#include "taskwriter.h"
#include "tplproject.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <map>
#include <string>

namespace {

tpl::Shape rect(int id, int material, double x1, double y1, double x2, double y2)
{
    tpl::Shape s;
    s.id = id;
    s.name = QStringLiteral("shape %1").arg(id);
    s.kind = 0;
    s.material = material;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    return s;
}

// The centre is the same for all rings of the project, and the angles are in radians.
tpl::Shape ring(int id, int material, double inner, double outer, double from, double to)
{
    tpl::Shape s;
    s.id = id;
    s.name = QStringLiteral("ring %1").arg(id);
    s.kind = 1;
    s.material = material;
    s.eps = 4;
    s.centre = QPointF(60, 40);
    s.innerRadius = inner;
    s.outerRadius = outer;
    s.startAngle = from;
    s.endAngle = to;
    return s;
}

// The kind is a parameter because two families share the vertex list: below, kind 2 is used with
// three vertices and kind 3 with two.
tpl::Shape polygon(int id, int kind, int material, QList<QPointF> vertices)
{
    tpl::Shape s;
    s.id = id;
    s.name = QStringLiteral("polygon %1").arg(id);
    s.kind = kind;
    s.material = material;
    s.eps = 3;
    s.vertices = std::move(vertices);
    return s;
}

// Sides 0, 1, 2 and 3 are expected to come back from the reader as the left, right, top and bottom
// borders. The aperture is a range along that side.
tpl::Port port(int id, int side, bool active, double from, double to)
{
    tpl::Port p;
    p.id = id;
    p.name = QStringLiteral("port %1").arg(id);
    p.side = side;
    p.apertureFrom = from;
    p.apertureTo = to;
    p.active = active;
    p.amp = 1;
    return p;
}

// A small guide with one shape of each family the designer offers.
tpl::Project crossProject()
{
    // The ids matter to the test: 6 is the full ring and 20 to 23 are the ports, and each is
    // looked up by its number in the task that is read back. Renumbering them here means changing
    // those lookups too.
    tpl::Project p;
    p.name = QStringLiteral("cross");
    p.signalFile = QStringLiteral("cross");
    p.sMatrixFile = QStringLiteral("cross");
    p.patternOn = true;
    p.patternFile = QStringLiteral("pattern");
    p.frequencies = {10};
    p.shapes.append(rect(1, 0, 0, 0, 240, 2));
    p.shapes.append(rect(2, 1, 0, 78, 240, 80));
    p.shapes.append(rect(3, 2, 200, 2, 210, 20));
    tpl::Shape dielectric = rect(4, 3, 80, 30, 120, 50);
    dielectric.eps = 2.2;
    p.shapes.append(dielectric);
    tpl::Shape lens = rect(5, 3, 130, 30, 150, 50);
    lens.epsProfile = true;
    // The formula holds a number with an exponent, which has to come through both the writer and
    // the reader as one number.
    lens.epsFormula = QStringLiteral("2+x/1e1");
    lens.epsFile = QStringLiteral("lens");
    p.shapes.append(lens);
    // From 0 to a full turn, while the next ring covers only 60 to 180 degrees, so closed and open
    // rings are both written.
    p.shapes.append(ring(6, 3, 2, 8, 0, 2 * M_PI));
    p.shapes.append(ring(7, 0, 0, 5, M_PI / 3, M_PI));
    p.shapes.append(polygon(8, 2, 3, {{20, 10}, {30, 10}, {25, 20}}));
    p.shapes.append(polygon(9, 3, 0, {{40, 60}, {50, 65}}));
    tpl::Shape plasma = rect(10, 3, 160, 30, 170, 40);
    plasma.nOn = true;
    plasma.nValue = 1e17;
    plasma.sigmaOn = true;
    plasma.sigmaFormula = QStringLiteral("x*2e-1");
    p.shapes.append(plasma);
    tpl::Shape drift = polygon(11, 2, 3, {{180, 50}, {180, 60}, {190, 50}});
    drift.vx = 0.5;
    p.shapes.append(drift);
    tpl::Shape box = rect(12, 0, 60, 60, 70, 70);
    // Takes away one of the four sides, so the writer has to handle a box that is not closed.
    box.sides[2].present = false;
    p.shapes.append(box);
    // Opposite ports share the same aperture, so only the side distinguishes 20 from 21 and 22
    // from 23.
    p.ports = {port(20, 0, true, 20, 60), port(21, 1, false, 20, 60), port(22, 2, false, 100, 140),
               port(23, 3, false, 100, 140)};
    return p;
}

// The task as the designer writes it for its first case.
std::string TaskText(const tpl::Project &project)
{
    // The language is a shared switch, set before the cases and the text are built. It is left at
    // false at the end, whatever it was before.
    setEnglish(true);
    const QList<tpl::StepCase> cases = tpl::stepCases(project);
    // Both lists must hold at least one entry, since the first of each is taken without a check.
    tpl::StepSpec spec = tpl::caseStepSpec(project, cases.first(), project.frequencies.first());
    spec.freq = QStringLiteral("10");
    spec.topology = true;
    spec.fields = true;
    spec.epsWriteIds = tpl::formulaEpsIds(project);
    // Joining puts line feeds only between the lines, so the last one has none; the line feed in
    // front of #EOF keeps that word on a line of its own.
    const QString text = tpl::writeTaskHeader(project) + tpl::writeStep(project, spec).join(QLatin1Char('\n'))
                         + QStringLiteral("\n#EOF\n");
    setEnglish(false);
    return text.toStdString();
}

}  // namespace

TEST(ReaderDesigner, EveryBlockTheDesignerWritesParsesAndLinks)
{
    const tpl::Project project = crossProject();
    const std::string text = TaskText(project);
    TempFolder folder;
    const std::string task = folder.Write("cross.tpl", text);

    CUmxQZH_Indan reader;
    ASSERT_EQ(reader.LoadTaskAndCountSteps(task.c_str()), 1) << reader.GetErrorText() << "\n" << text;
    // The sections are read in the order they depend on each other, links after the blocks they
    // refer to. Errors are checked once at the end, and the whole task text is printed with the
    // message.
    reader.SetStep(1);
    reader.ReadParm();
    reader.ReadTopology();
    reader.ReadLinkList();
    reader.ReadOutput();
    ASSERT_FALSE(reader.IsError()) << reader.GetErrorText() << "\n" << text;

    // Every BLOCK line of the written text is one record, in the same order.
    std::vector<int> written;
    // The searched text is 8 characters long, so the number starts at 8 past the match and stoi
    // stops at the first character that is not a digit. The line feed and the space tie the match
    // to the start of an indented line.
    for (size_t at = text.find("\n BLOCK "); at != std::string::npos; at = text.find("\n BLOCK ", at + 1))
        written.push_back(std::stoi(text.substr(at + 8)));
    ASSERT_EQ(reader.GetBlockCount(), static_cast<int>(written.size()));
    const CUmxQZH_BlockList *block = reader.GetTopology().GetBlockList();
    // The equal counts asserted above let this loop walk the chain without testing for its end.
    for (int number : written) {
        EXPECT_EQ(block->GetNumber(), number);
        block = block->GetNext();
    }

    // Ports sit on the border of their side.
    const std::map<int, int> portTypes = {{20, CUmxQZH_BlockList::TYPE_INPUT_X_LEFT},
                                          {21, CUmxQZH_BlockList::TYPE_INPUT_X_RIGHT},
                                          {22, CUmxQZH_BlockList::TYPE_INPUT_Y_TOP},
                                          {23, CUmxQZH_BlockList::TYPE_INPUT_Y_BOTTOM}};
    // The lookup uses the designer's port ids, which must therefore be the block numbers in the
    // task.
    for (const auto &[id, type] : portTypes) {
        const CUmxQZH_BlockList *p = reader.GetTopology().GetBlockList()->Find(id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_EQ(p->GetType(), type) << id;
    }

    // The full ring is a whole turn, not a hair more.
    const CUmxQZH_BlockList *fullRing = reader.GetTopology().GetBlockList()->Find(6);
    ASSERT_NE(fullRing, nullptr);
    // For a ring the second range holds the angles, read back in radians; the tolerance leaves
    // room for rounding on the way through the text.
    EXPECT_NEAR(fullRing->GetMax2(), 2 * M_PI, 1e-9);

    const CUmxQZH_IndanOutput &output = reader.GetOutput();
    EXPECT_TRUE(output.IsSMatrix());
    // The project's 10 comes back as 10e9 Hz. The window from 100 to 110 ns holds 10e-9 * 10e9 =
    // 100 whole periods.
    EXPECT_DOUBLE_EQ(output.GetSMatrixFrequency(), 10e9);
    EXPECT_DOUBLE_EQ(output.GetTmin(), 100e-9);
    EXPECT_DOUBLE_EQ(output.GetTmax(), 110e-9);
    EXPECT_TRUE(output.GetTopologyOutput());
    EXPECT_TRUE(output.GetFieldOutput());
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // outputs go into the task's own folder.
    EXPECT_EQ(std::string(output.GetSignalName()).rfind(folder.Path() + "/", 0), 0u) << output.GetSignalName();
    EXPECT_TRUE(output.GetFieldIntegrated().IsActive());
    EXPECT_TRUE(output.GetFieldIntegrated().IsMultiFrequency());
}
