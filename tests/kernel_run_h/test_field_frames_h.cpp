// Field frames of the one-value-per-node build: a phase writes the
// component it computed, reading every second value of the node array.
#include "runhtesthelpers.h"

#include "fieldtesthelpers.h"

#include <cstring>

using namespace runhtest;

namespace {

// Marches a small guide, then has each of the two phases write a frame and compares the file with
// the node array in memory. FrameProbe adds the frame call to the stepping that StepProbe offers,
// so Prepare must succeed before any step or frame. No time step runs between the frames, so both
// phases are checked against the same field.
class FrameProbe : public StepProbe
{
public:
    void WriteFrame(int phase) { PutField(phase); }
};

TEST(FieldFrameH, EachPhaseWritesItsOwnComponentOfEveryNode)
{
    fieldtest::HandshakeReset reset;
    EnvGuard env;
    env.Set("UMX_GPU", nullptr);
    TempFolder folder;
    WaveguideTask guide;
    guide.length = 16;
    guide.width = 14;
    guide.runTime = 0.2;
    guide.signal = "1";
    guide.extraOutput = "FIELDS;\n";
    const std::string task = folder.Write("wg.tpl", guide.Text());
    FrameProbe node;
    ASSERT_TRUE(node.Prepare(task)) << node.GetError();
    for (int call = 0; call < 10; ++call)
        node.TimeStep();
    ASSERT_FALSE(node.IsError()) << node.GetError();

    const int nX = node.GetnX();
    const int nY = node.GetnY();
    const double *nodes = node.GetNodeArray();
    // If the two values of every node were equal, a frame holding the wrong component would still
    // pass.
    bool componentsDiffer = false;
    for (int64_t n = 0; n < node.GetNumNode(); ++n)
        componentsDiffer = componentsDiffer || nodes[2 * n] != nodes[2 * n + 1];
    ASSERT_TRUE(componentsDiffer) << "both components equal: the test shows nothing";

    for (int phase = 0; phase < 2; ++phase) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        node.WriteFrame(phase);
        const fieldtest::FieldFile file = fieldtest::ParseRawFieldFile(ReadBytes(Folder(task) + "/wg.ex"), nX, nY);
        ASSERT_TRUE(file.wellFormed);
        EXPECT_EQ(file.header[1], "#UMXGROFLD_nT " + std::to_string(node.GetnT()));
        for (int j = 0; j < nY; ++j) {
            for (int i = 0; i < nX; ++i) {
                // Values lie in pairs, row by row: with nX = 17, node (3, 2) in phase 1 is at 2 *
                // (2 * 17 + 3) + 1 = 75.
                const double stored = nodes[2 * (static_cast<int64_t>(j) * nX + i) + phase];
                // Compares all 8 bytes, so even a last-bit difference or a changed sign of zero
                // fails.
                ASSERT_EQ(std::memcmp(&file.rows[j][i], &stored, 8), 0) << "node " << i << "," << j;
            }
        }
    }
}

}  // namespace
