// The port-signal file of a real kernel run read as curves: every port's
// values equal the columns as the S-matrix reader takes them.
#include "graphtesthelpers.h"
#include "umxsmatrix.h"

#include <gtest/gtest.h>

namespace {

using graphtest::TempFolder;

TEST(KernelRoundTrip, KernelSignalFileOpensWithOneCurvePerPort)
{
    TempFolder folder;
    ASSERT_TRUE(graphtest::RunKernelOnExample(folder));
    // The extension of guide.t stays out of the port count: the reader below finds the ports
    // itself, and the loops run on what it reports.
    const std::string signal = folder.Path("guide.t");
    CUmxSMatrix reference;
    reference.LoadTFile(signal.c_str(), -1, 1);
    ASSERT_FALSE(reference.IsError()) << reference.GetError();
    const int ports = reference.GetnInput();
    const int samples = reference.GetnPoint();
    ASSERT_EQ(ports, 2);

    // Each port adds two lines, up then uo, so the curves come out as up1, uo1, up2, uo2 and the
    // curve of port p and wave w has index 2 * p + w.
    std::string text = "#UMXGROTS\r\n";
    for (int p = 1; p <= ports; ++p)
        text += "guide.t up" + std::to_string(p) + " 1 " + std::to_string(p) + " 0 1 1\r\nguide.t uo"
              + std::to_string(p) + " 1 " + std::to_string(p) + " 1 1 1\r\n";
    graphtest::LoadedDocument loaded(folder.Write("guide.tos", text));
    ASSERT_EQ(loaded.doc.GraphCount, 2 * ports);
    EXPECT_EQ(loaded.doc.Frequency, reference.GetFreq());
    const double *values = reference.GetSignals();
    for (int p = 0; p < ports; ++p) {
        for (int wave = 0; wave < 2; ++wave) {
            const GraphRecord &curve = loaded.doc.Graphs[2 * p + wave];
            // The count is asserted before the inner loop because that loop indexes the curve up
            // to the reference's sample count.
            ASSERT_EQ(curve.Count, samples) << curve.GraphicsName;
            for (int k = 0; k < samples; ++k) {
                EXPECT_EQ(curve.X[k], reference.GetTime()[k]);
                // The reference keeps one row per sample, with a pair of values per port. For row
                // 3, port index 1 and wave 1 the index is 2 * (3 * 2 + 1) + 1 = 15. The comparison
                // is exact, without a tolerance.
                EXPECT_EQ(curve.Values[k].re, values[2 * (k * ports + p) + wave]) << "port " << p + 1 << " row " << k;
            }
        }
    }
}

}  // namespace
