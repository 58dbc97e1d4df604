// A kernel run writes a field frame and the topology; the viewer's readers
// take them back with the run's grid, time and values. Built once per
// kernel mode.
#include "fieldtesthelpers.h"
#include "runhtesthelpers.h"

#include "blockoutlines.h"
#include "fielddocument.h"
#include "readstamp.h"
#include "fieldfileindex.h"
#include "fieldfilereader.h"
#include "topology.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// Runs the kernel on a small waveguide task and checks what the viewer's readers make of its
// output files. The first test lets the run end, then compares the parsed frame and topology with
// raw parses by the test helpers. The second runs the kernel on its own thread while a document
// follows the field file on the main thread. Both tasks come from SmallGuide, and the global
// environment supplies the application object whose events the second test pumps.
QString Q(const std::string &path)
{
    return QString::fromStdString(path);
}

// The document's follow timer needs an event loop on this thread.
class CoreApplication : public ::testing::Environment
{
public:
    void SetUp() override { m_app = std::make_unique<QCoreApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    // QCoreApplication keeps references to argc and argv, so they are members that outlive it. The
    // name is a writable array because argv holds char pointers, and the list ends with a null
    // pointer.
    int m_argc = 1;
    char m_name[16] = "test_fluxdata";
    char *m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QCoreApplication> m_app;
};

// Initialised before main runs, which registers the environment ahead of the tests. GoogleTest
// takes ownership and deletes it, so nothing here may.
[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new CoreApplication);

// A short run of a small guide with these output lines; the task's path.
std::string SmallGuide(const gridtest::TempFolder &folder, const char *output)
{
    runtest::WaveguideTask guide;
    guide.length = 16;
    guide.width = 14;
    guide.runTime = 0.04;
    guide.extraOutput = output;
    return folder.Write("wg.tpl", guide.Text());
}

}  // namespace

TEST(KernelRoundTrip, FieldFrameAndTopologyReadBackWithTheRunsGridTimeAndValues)
{
    fieldtest::HandshakeReset reset;
    gridtest::EnvGuard env;
    env.Set("UMX_GPU", nullptr);
    gridtest::TempFolder folder;
    const std::string task = SmallGuide(folder, "FIELDS;\nTOPOLOGY;\n");
    CUmxQZHRectNode node;
    runtest::LoadAndRun(node, task);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    const int nX = node.GetnX();
    const int nY = node.GetnY();
    const std::string framePath = fieldtest::Folder(task) + "/wg.ex";
    const std::string bytes = runtest::ReadBytes(framePath);
    const fieldtest::FieldFile raw = fieldtest::ParseRawFieldFile(bytes, nX, nY);
    ASSERT_TRUE(raw.wellFormed);

    umxflux::FieldFrame frame;
    std::vector<double> doubles;
    QString error;
    // The length is passed because the values are binary and may hold zero bytes, at which a plain
    // C string would end.
    ASSERT_TRUE(umxflux::parseFieldFrame(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), frame, &error,
                                         &doubles))
        << qPrintable(error);
    const umxflux::FrameHeader &h = frame.header;
    EXPECT_EQ(h.nX, nX);
    EXPECT_EQ(h.nY, nY);
    EXPECT_EQ(raw.header[1], "#UMXGROFLD_nT " + std::to_string(h.nT));
    EXPECT_GT(h.nT, 0);
    // The key with its '#' and trailing blank is 16 characters long, so the number starts at
    // offset 16.
    EXPECT_DOUBLE_EQ(h.Time, std::strtod(raw.header[2].c_str() + 16, nullptr));
    EXPECT_GT(h.Time, 0);
    EXPECT_LE(h.Time, node.GetTime());
    EXPECT_DOUBLE_EQ(h.Delta, 0.001);
    EXPECT_EQ(h.Accuracy, 8);
    EXPECT_EQ(h.LongUnit, "mm");
    EXPECT_EQ(h.TimeUnit, "ns");
    bool anyNonZero = false;
    double largest = 0;
    for (int j = 0; j < nY; ++j) {
        for (int i = 0; i < nX; ++i) {
            const size_t at = static_cast<size_t>(j) * nX + i;
            // Values lie row by row: with nX = 3, node 1,1 is at 1 * 3 + 1 = 4. Comparing bytes is
            // stricter than ==, since it tells 0 from -0; the display values are the same doubles
            // narrowed to float.
            ASSERT_EQ(std::memcmp(&doubles[at], &raw.rows[j][i], 8), 0) << "node " << i << "," << j;
            ASSERT_EQ(frame.values[at], static_cast<float>(raw.rows[j][i]));
            anyNonZero = anyNonZero || raw.rows[j][i] != 0;
            largest = std::max(largest, std::fabs(raw.rows[j][i]));
        }
    }
    EXPECT_TRUE(anyNonZero) << "the pulse never reached the grid, the test shows nothing";
    EXPECT_EQ(frame.stats.absMax, largest);

    // The same frame through the series index.
    umxflux::FieldFileIndex index;
    ASSERT_TRUE(index.scan(Q(framePath), &error)) << qPrintable(error);
    ASSERT_EQ(index.entries().size(), 1u);
    umxflux::FieldFrame indexed;
    ASSERT_TRUE(index.readFrame(0, indexed, &error)) << qPrintable(error);
    EXPECT_EQ(indexed.values, frame.values);

    const std::string topologyPath = fieldtest::Folder(task) + "/wg.tt";
    umxflux::Topology topology;
    ASSERT_TRUE(topology.readTopologyFile(Q(topologyPath), &error)) << qPrintable(error);
    EXPECT_EQ(topology.nX, nX);
    EXPECT_EQ(topology.nY, nY);
    EXPECT_DOUBLE_EQ(topology.Delta, 0.001);
    const runhtest::TopologyFile rawTopology = runhtest::ParseTopology(runtest::ReadBytes(topologyPath), nX, nY);
    ASSERT_GE(rawTopology.rows.size(), static_cast<size_t>(nY));
    for (int j = 0; j < nY; ++j)
        for (int i = 0; i < nX; ++i)
            ASSERT_EQ(topology.epsMap[static_cast<size_t>(j) * nX + i], rawTopology.rows[j][i]) << i << "," << j;
    // X mode writes the three plasma grids after ε; H mode only ε.
    EXPECT_EQ(topology.hasPlasmaMaps, UMX_KERNEL_MODE_H == 0);

    ASSERT_EQ(topology.blocks.size(), 4u);
    EXPECT_TRUE(topology.blocks[0].typeIs("RECT_STAT "));
    EXPECT_EQ(topology.blocks[0].kind, umxflux::KindMetal);
    EXPECT_TRUE(topology.blocks[2].typeIs("INPUT_X "));
    const std::vector<umxflux::BlockOutline> outlines = umxflux::buildOutlines(topology.blocks, true, h.Delta);
    ASSERT_EQ(outlines.size(), 4u);
    EXPECT_EQ(outlines[0].quads.size(), 4u);
    EXPECT_EQ(outlines[2].inputNumber, 1);
    EXPECT_EQ(outlines[3].inputNumber, 2);
}

TEST(KernelRoundTrip, AFollowingDocumentReadsEveryFrameOnceInOrderAndTheKernelNeverGivesUp)
{
    UMX_SKIP_WITHOUT_XATTR();
    fieldtest::HandshakeReset reset;
    gridtest::EnvGuard env;
    env.Set("UMX_GPU", nullptr);
    gridtest::TempFolder folder;
    const std::string task = SmallGuide(folder, "FIELDS;\n");
    const QString framePath = Q(fieldtest::Folder(task) + "/wg.ex");
    CUmxQZHRectNode node;
    node.LoadStep(task.c_str(), 1);
    ASSERT_FALSE(node.IsError()) << node.GetError();
    node.GetIndanOutput()->SetSynchronization(1);

    // Opened before the first frame exists, as a user may do.
    umxflux::FieldDocument doc;
    std::vector<int> seen;
    // Connected before open, so a frame reported during open would be recorded too. The signal
    // carries an index into the document, from which the step number is taken.
    QObject::connect(&doc, &umxflux::FieldDocument::frameArrived,
                     [&](int index) { seen.push_back(doc.entry(index).header.nT); });
    doc.open(framePath);
    std::atomic<bool> done{false};
    // The kernel pauses for its reader, and the reader lives on this thread's event loop, so the
    // two need separate threads. The flag is atomic because both threads touch it; the node's
    // results are read after the join.
    std::thread kernel([&] {
        node.RunStep();
        done = true;
    });
    const auto start = std::chrono::steady_clock::now();
    // The kernel may finish with its last frame still unread, so the loop goes on until that stamp
    // changes as well. After 60 seconds it gives up, and the checks below report what is missing.
    while ((!done || umxflux::readStampState(framePath) == umxflux::StampUnread)
           && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    kernel.join();
    QCoreApplication::processEvents();
    ASSERT_FALSE(node.IsError()) << node.GetError();
    EXPECT_EQ(node.IsFieldWaitAbandoned(), 0) << "the kernel waited out its pauses";
    std::vector<int> expected;
    // Steps count from 0 and GetnT is one past the last frame: a value of 8 expects 0 to 7.
    for (int nT = 0; nT < node.GetnT(); ++nT)
        expected.push_back(nT);
    ASSERT_GT(expected.size(), 5u);
    // Comparing whole lists catches a lost, a repeated and a misplaced frame alike.
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(doc.kernelFrameCount(), static_cast<int>(expected.size()));
    EXPECT_EQ(doc.frameCount(), static_cast<int>(expected.size())) << "every followed frame is recorded";
}
