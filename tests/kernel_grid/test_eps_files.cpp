// Permittivity maps: a rectangle named [file] writes its values with edge
// weights, a FILE block reads them back into the same grid, a map of
// another step size is refused, and a file that is not a map is never
// overwritten.
#include "gridtesthelpers.h"

#include "umxqzh_blocklist.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace gridtest;

namespace {

// Binary mode keeps the carriage returns and the raw records byte for byte. A file that cannot be
// opened gives an empty string.
std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Builds the text part of a RECT_STAT map with 8-byte values and its origin at 0. The point count
// is the product of the two sizes, so Records must be called with nX * nY to make a complete map.
std::string Header(double delta, int nX, int nY)
{
    char text[512];
    // With 17 significant digits the step reads back as the same double, which the tolerance cases
    // need: they differ from 0.001 only from the sixth digit on.
    std::snprintf(text, sizeof text,
                  "#UlmixQZH_planar_DistributionDielectricPermeability_File_V2.00 2000\r\n#TopologyPrimitiv RECT_STAT "
                  "\r\n#dDelta %.17g\r\n#Xmin 0\r\n#Ymin 0\r\n#nX %d\r\n#nY %d\r\n#nPoint %d\r\n#nAccuracy 8\r\n"
                  "#sNodeFormat NULL\r\n#sValueFormat NULL\r\n",
                  delta, nX, nY, nX * nY);
    return text;
}

// Packs each record as an 8-byte value followed directly by its 4-byte index, in the machine's own
// byte order. Six records take 72 bytes.
std::string Records(int count, double value)
{
    std::string bytes;
    // The counter is exactly 32 bits wide because its bytes are copied straight into the record.
    for (int32_t k = 0; k < count; ++k) {
        char record[12];
        std::memcpy(record, &value, 8);
        std::memcpy(record + 8, &k, 4);
        bytes.append(record, 12);
    }
    return bytes;
}

// Goes round the full circle: one node writes the map while it prepares a rectangle, the bytes are
// checked against the format, and a second node loads the map at the same link point. Equal
// coefficients then show that the edge weights were stored once and not applied again on reading.
TEST(EpsFile, RectangleWritesHeaderAndWeightedValuesThatReadBackIntoTheSameGrid)
{
    EnvGuard env;
    UseSerialFill(env);
    TempFolder folder;
    // A 10 by 5 rectangle at a step of 0.001 m covers 11 x 6 = 66 nodes, counting both end nodes
    // of each side.
    const std::string written = folder.Write("write.tpl", TaskText({{"RECT_STAT [lens]2.1; 0; 10; 0; 5;", 3, 4}}));
    // The map is written beside the task file, so the folder comes from the task's own path.
    const std::string folderPath = written.substr(0, written.rfind('/'));
    StatusRecorder status;
    RectNodeProbe writer;
    LoadAndPrepare(writer, written);
    ASSERT_FALSE(writer.IsError()) << writer.GetError();

    // The name lens has no extension and ends up as lens.eps, while notes.txt in the overwrite
    // test keeps its name.
    const std::string bytes = ReadAll(folderPath + "/lens.eps");
    const std::string header = "#UlmixQZH_planar_DistributionDielectricPermeability_File_V2.00 2000\r\n"
                               "#TopologyPrimitiv RECT_STAT \r\n#dDelta 0.001\r\n#Xmin 0\r\n#Ymin 0\r\n#nX 11\r\n"
                               "#nY 6\r\n#nPoint 66\r\n#nAccuracy 8\r\n#sNodeFormat NULL\r\n#sValueFormat NULL\r\n";
    // Has to be fatal: the loop below copies from fixed offsets and would run past the end of a
    // shorter file.
    ASSERT_EQ(bytes.size(), header.size() + 66 * 12);
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    for (int k = 0; k < 66; ++k) {
        double value;
        int32_t index;
        // memcpy is used because a double at a multiple of 12 bytes after the header need not be
        // aligned.
        std::memcpy(&value, bytes.data() + header.size() + 12 * k, 8);
        std::memcpy(&index, bytes.data() + header.size() + 12 * k + 8, 4);
        // The column runs fastest. Record 27 is column 5 of row 2, an inner node.
        const int column = k % 11;
        const int row = k / 11;
        const bool edgeX = column == 0 || column == 10;
        const bool edgeY = row == 0 || row == 5;
        // A corner node holds a quarter of the value, 2.1 / 4 = 0.525, and a side node half of it,
        // 1.05.
        const double expected = edgeX && edgeY ? 0.525 : edgeX || edgeY ? 1.05 : 2.1;
        EXPECT_EQ(index, k);
        EXPECT_DOUBLE_EQ(value, expected) << "record " << k;
    }

    // The link point 3, 4 matches the writer's, or the two coefficient arrays would differ by a
    // shift.
    const std::string read = folder.Write("read.tpl", TaskText({{"FILE lens;", 3, 4}}));
    RectNodeProbe reader;
    LoadAndPrepare(reader, read);
    ASSERT_FALSE(reader.IsError()) << reader.GetError();
    // A FILE block names no size, so its bounds must come from the map, in metres: (11 - 1) *
    // 0.001 = 0.010 and (6 - 1) * 0.001 = 0.005.
    const CUmxQZH_BlockList *record = reader.GetIndanTopology()->GetBlockList();
    EXPECT_DOUBLE_EQ(record->GetMin1(), 0.0);
    EXPECT_DOUBLE_EQ(record->GetMax1(), 0.010);
    EXPECT_DOUBLE_EQ(record->GetMin2(), 0.0);
    EXPECT_DOUBLE_EQ(record->GetMax2(), 0.005);
    const std::vector<double> a = CoefficientCopy(writer);
    const std::vector<double> b = CoefficientCopy(reader);
    // Equal sizes are required before the loop indexes both arrays with one counter.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_DOUBLE_EQ(a[i], b[i]) << "coefficient " << i;
}

struct DeltaCase
{
    const char *name;
    double fileDelta;
    const char *error;  // start of the refusal, or null
};

// GoogleTest finds this overload by argument type and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const DeltaCase &c, std::ostream *os)
{
    *os << c.name;
}

// The steps are off by 5 and 20 parts in a million, so the accepted limit lies between them. The
// second one appears in the message rounded to 0.00100002.
const DeltaCase kDeltas[] = {
    {"within_tolerance", 0.001 * (1 + 5e-6), nullptr},
    {"beyond_tolerance", 0.001 * (1 + 2e-5), "bad {#PARAM delta = 0.001} != {delta = 0.00100002} in diel.data file {"},
};

class EpsDelta : public ::testing::TestWithParam<DeltaCase>
{
};

TEST_P(EpsDelta, MapOfAnotherStepIsRefused)
{
    const DeltaCase &c = GetParam();
    TempFolder folder;
    // Three columns by two rows need six records, all holding 1.5.
    const std::string map = folder.Write("map.eps", Header(c.fileDelta, 3, 2) + Records(6, 1.5));
    const std::string task = folder.Write("read.tpl", TaskText({{"FILE map;", 5, 5}}));
    StatusRecorder status;
    RectNodeProbe node;
    // The task itself must load without error. The map's step may be refused only in the StartRun
    // and InitStep calls that follow.
    node.LoadStep(task.c_str(), 1);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    node.StartRun();
    node.InitStep();
    if (!c.error) {
        ASSERT_FALSE(node.IsError()) << node.GetError();
        // With the link point at 5, 5 this is the map's middle column and upper row. The stored
        // 1.5 is taken as it is, with no edge weight, which gives 4 * 1.5 = 6.
        EXPECT_DOUBLE_EQ(Coefficients(node, 6, 6)[1], 4 * 1.5);
        return;
    }
    ASSERT_TRUE(node.IsError());
    // Position 0 means the message starts with the expected text. What follows the open brace is
    // not compared.
    EXPECT_EQ(std::string(node.GetError()).find(c.error), 0u) << node.GetError();
}

INSTANTIATE_TEST_SUITE_P(Steps, EpsDelta, ::testing::ValuesIn(kDeltas),
                         [](const ::testing::TestParamInfo<DeltaCase> &info) { return std::string(info.param.name); });

// A map of 3 x 2 nodes of kind `kind` holding 1.5, written with values
// of `width` bytes; `records` of them are present.
std::string Map(const char *kind, int width, int records)
{
    // The header announces six points whatever the records argument says, which is how a map with
    // missing data is made.
    char text[512];
    std::snprintf(text, sizeof text,
                  "#UlmixQZH_planar_DistributionDielectricPermeability_File_V2.00 2000\r\n#TopologyPrimitiv %s\r\n"
                  "#dDelta 0.001\r\n#Xmin 0\r\n#Ymin 0\r\n#nX 3\r\n#nY 2\r\n#nPoint 6\r\n#nAccuracy %d\r\n"
                  "#sNodeFormat NULL\r\n#sValueFormat NULL\r\n",
                  kind, width);
    std::string bytes = text;
    for (int32_t k = 0; k < records; ++k) {
        char record[12];
        const double wide = 1.5;
        const float narrow = 1.5f;
        // Only width 4 has its own layout. Width 2 changes the header alone, and its records are
        // written with 8-byte values, so that case rests on the announced accuracy.
        if (width == 4)
            std::memcpy(record, &narrow, 4);
        else
            std::memcpy(record, &wide, 8);
        // The index follows the value without a gap, at byte 4 or 8, so a record takes 8 or 12
        // bytes.
        std::memcpy(record + (width == 4 ? 4 : 8), &k, 4);
        bytes.append(record, width == 4 ? 8 : 12);
    }
    return bytes;
}

struct ReadCase
{
    const char *name;
    const char *block;  // FILE body; the map is map.eps in the task folder
    // A std::string because the binary records contain zero bytes, at which a C string would end.
    std::string map;
    double x0, y0;      // link point in mm
    const char *error;  // start of the refusal, or null
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

// A link point at x = -1 puts the map on columns -1 to 1, of which 0 and 1 remain, so the block is
// accepted. At -50 no column reaches the domain and the node count fails. A FILE_N block takes
// both a RECT_STAT_N map and a plain RECT_STAT one.
const ReadCase kReads[] = {
    {"float_values", "FILE map;", Map("RECT_STAT ", 4, 6), 5, 5, nullptr},
    {"density_map_for_density_block", "FILE_N map;", Map("RECT_STAT_N ", 8, 6), 5, 5, nullptr},
    {"plain_map_for_density_block", "FILE_N map;", Map("RECT_STAT ", 8, 6), 5, 5, nullptr},
    {"two_byte_values", "FILE map;", Map("RECT_STAT ", 2, 6), 5, 5, "nAccuracy = 2 != 4 and != 8 for block 1"},
    {"records_missing", "FILE map;", Map("RECT_STAT ", 8, 5), 5, 5, "bad data array in diel.data file {"},
    {"map_partly_left_of_the_domain", "FILE map;", Map("RECT_STAT ", 8, 6), -1, 5, nullptr},
    {"map_wholly_left_of_the_domain", "FILE map;", Map("RECT_STAT ", 8, 6), -50, 5, "nNumNode < 1 for block 1"},
    {"missing_file", "FILE other;", Map("RECT_STAT ", 8, 6), 5, 5, "Can't open diel.data file {"},
};

class EpsRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(EpsRead, MapIsAcceptedOrRefusedByItsHeaderAndRecords)
{
    const ReadCase &c = GetParam();
    TempFolder folder;
    // The file is called map.eps in every case. The missing file case asks for another name, so
    // its valid map is not found.
    folder.Write("map.eps", c.map);
    const std::string task = folder.Write("read.tpl", TaskText({{c.block, c.x0, c.y0}}));
    StatusRecorder status;
    RectNodeProbe node;
    node.LoadStep(task.c_str(), 1);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    node.StartRun();
    node.InitStep();
    if (c.error) {
        ASSERT_TRUE(node.IsError());
        EXPECT_EQ(std::string(node.GetError()).find(c.error), 0u) << node.GetError();
        return;
    }
    ASSERT_FALSE(node.IsError()) << node.GetError();
    // Tests whether the body starts with FILE and a space. FILE_N bodies do not, so for them only
    // acceptance is checked.
    if (std::string(c.block).rfind("FILE ", 0) == 0) {
        // One node right of and above the link point is the map's middle column. For x0 = -1 it is
        // column 0, the first one inside the domain.
        EXPECT_DOUBLE_EQ(Coefficients(node, static_cast<int>(c.x0) + 1, static_cast<int>(c.y0) + 1)[1], 4 * 1.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, EpsRead, ::testing::ValuesIn(kReads),
                         [](const ::testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.name); });

// The message is compared in full, with the trailing spaces that belong to the kind names. A
// RECT_STAT_Y map is neither of the two kinds that FILE_N accepts.
TEST(EpsRead, WrongKindNamesWhatTheFileHoldsAndWhatTheBlockNeeds)
{
    TempFolder folder;
    // The returned path is kept because the expected message quotes it.
    const std::string map = folder.Write("map.eps", Map("RECT_STAT_Y ", 8, 6));
    const std::string task = folder.Write("read.tpl", TaskText({{"FILE_N map;", 5, 5}}));
    StatusRecorder status;
    RectNodeProbe node;
    node.LoadStep(task.c_str(), 1);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    node.StartRun();
    node.InitStep();
    ASSERT_TRUE(node.IsError());
    EXPECT_EQ(std::string(node.GetError()), "bad type of the file {" + map
                                                + "} for block 1 (FILE_N ): it holds {RECT_STAT_Y }, the block needs "
                                                  "{RECT_STAT_N } or {RECT_STAT }");
}

struct OverwriteCase
{
    const char *name;
    // Chooses what the target holds before the run: a valid map or plain text.
    bool existingIsMap;
    bool replaced;
};

void PrintTo(const OverwriteCase &c, std::ostream *os)
{
    *os << c.name;
}

const OverwriteCase kOverwrites[] = {
    {"earlier_map_is_replaced", true, true},
    {"other_file_is_left_alone", false, false},
};

class EpsOverwrite : public ::testing::TestWithParam<OverwriteCase>
{
};

TEST_P(EpsOverwrite, OnlyAMapIsReplacedByAMap)
{
    const OverwriteCase &c = GetParam();
    TempFolder folder;
    // The earlier map has only 2 points, so finding 25 afterwards proves that the file was
    // rewritten.
    const std::string before = c.existingIsMap ? Header(0.001, 2, 1) + Records(2, 7.0) : "my notes\nline two\n";
    const std::string target = folder.Write("notes.txt", before);
    // A 4 by 4 rectangle covers 5 x 5 = 25 nodes.
    const std::string task = folder.Write("write.tpl", TaskText({{"RECT_STAT [notes.txt]2; 0; 4; 0; 4;", 2, 2}}));
    StatusRecorder status;
    RectNodeProbe node;
    node.LoadStep(task.c_str(), 1);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    node.StartRun();
    node.InitStep();
    // Read after the run for both outcomes: one looks for the new header, the other compares all
    // the bytes.
    const std::string after = ReadAll(target);
    if (c.replaced) {
        ASSERT_FALSE(node.IsError()) << node.GetError();
        EXPECT_NE(after.find("#nPoint 25\r\n"), std::string::npos);
        return;
    }
    ASSERT_TRUE(node.IsError());
    EXPECT_EQ(std::string(node.GetError()), "Can't open file " + target + ": File exists");
    // The error alone would not show that the file survived, since it could have been emptied
    // before the refusal.
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Targets, EpsOverwrite, ::testing::ValuesIn(kOverwrites),
                         [](const ::testing::TestParamInfo<OverwriteCase> &info) {
                             return std::string(info.param.name);
                         });


// A map name that is a FIFO hung the set-up, /dev/zero or /dev/urandom read
// without end; as the target of a map written, a FIFO hung the check of
// what the file holds.
TEST(EpsRead, SpecialFilesAreRefusedWithoutWaiting)
{
    const struct
    {
        const char *what;
        const char *special;  // "fifo", or the target of a link
        const char *block;
        const char *error;    // end of the message
    } cases[] = {
        {"FIFO to read", "fifo", "FILE map;", "map.eps: not a regular file"},
        {"link to /dev/zero to read", "/dev/zero", "FILE map;", "map.eps: not a regular file"},
        {"link to /dev/urandom to read", "/dev/urandom", "FILE map;", "map.eps: not a regular file"},
        {"FIFO to write", "fifo", "RECT_STAT [map.eps]2; 0; 4; 0; 4;", "map.eps: File exists"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh folder: mkfifo and symlink fail if map.eps already exists.
        TempFolder folder;
        const std::string task = folder.Write("read.tpl", TaskText({{c.block, 2, 2}}));
        // The path is built by hand because folder.Write would put an ordinary file there. Writing
        // the task first makes the folder known.
        const std::string map = task.substr(0, task.rfind('/')) + "/map.eps";
        if (std::string(c.special) == "fifo")
            ASSERT_EQ(mkfifo(map.c_str(), 0600), 0);
        else
            ASSERT_EQ(symlink(c.special, map.c_str()), 0);
        StatusRecorder status;
        RectNodeProbe node;
        node.LoadStep(task.c_str(), 1);
        ASSERT_FALSE(node.IsError()) << node.GetError();
        node.StartRun();
        node.InitStep();
        ASSERT_TRUE(node.IsError());
        const std::string error = node.GetError();
        const std::string end = c.error;
        // Only the end is compared, as the folder in front varies. The length test comes first
        // because the subtraction is unsigned and would wrap for a shorter message.
        EXPECT_TRUE(error.size() >= end.size() && error.compare(error.size() - end.size(), end.size(), end) == 0)
            << error;
    }
}

}  // namespace
