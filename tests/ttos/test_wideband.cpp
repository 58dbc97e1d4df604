// Wideband conversion: a pulse or a steady comb of tones in a port-signal
// file marked wideband gives the excited port's column at every tone.
#include "ttostesthelpers.h"
#include "umxwideband.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using ttostest::PortWave;
using ttostest::SignalFile;
using ttostest::TempFolder;

namespace {

const double kDt = 1e-12;

double Pulse(double t)
{
    const double x = (t - 0.3e-9) / 0.08e-9;
    return std::exp(-x * x) * std::sin(2 * M_PI * 10e9 * (t - 0.3e-9));
}

// Port 1 launches the pulse, gets 0.3 of it back after 0.1 ns; port 2 sees
// 0.9 of it after 0.5 ns.
std::vector<PortWave> PulsePorts()
{
    return {{Pulse, [](double t) { return 0.3 * Pulse(t - 0.1e-9); }},
            {[](double) { return 0.0; }, [](double t) { return 0.9 * Pulse(t - 0.5e-9); }}};
}

// a e^(-j w delay): a delayed, scaled copy of the incident wave.
SmtComplex Delayed(double a, double delay, double f)
{
    // A delay turns the phase back in proportion to frequency. For 0.1 ns that is one whole turn
    // at 10 GHz, so S is 0.3 itself; at 12 GHz it is 1.2 turns, a phase of -72 degrees, and at 8
    // GHz 0.8 turns, which equals +72 degrees.
    const double phase = -2 * M_PI * f * delay;
    return SmtComplex{a * std::cos(phase), a * std::sin(phase)};
}

// Checks the first column of a two-port matrix, as port 1 is the excited one in these tests. A
// tolerance of 0 asks for exact equality.
void ExpectColumn(const SmtFileData &data, int k, const SmtComplex expected[2], double tolerance)
{
    const double f = data.frequencies.dFreq[k];
    for (int i = 0; i < 2; ++i) {
        const SmtComplex &got = data.matrices[k][i * 2 + 0];
        EXPECT_NEAR(got.re, expected[i].re, tolerance) << "port " << i + 1 << " at " << f;
        EXPECT_NEAR(got.im, expected[i].im, tolerance) << "port " << i + 1 << " at " << f;
    }
}

}  // namespace

TEST(Wideband, APulseGivesOneColumnPerListedToneWithTheDelaysOfItsPorts)
{
    TempFolder folder;
    // The tone list is out of order and holds -1 and 0. The conversion must drop the values that
    // are not positive and sort the rest, giving 8, 10 and 12 GHz.
    const std::string t = folder.Write(
        "pulse.t", SignalFile(10e9, PulsePorts(), 2000, kDt,
                              {"#UMX_GROTS_Wideband 1", "#UMX_GROTS_SigFreq 12e9 8e9 -1 0 10e9"}));
    const std::string s = folder.Path("pulse.s");
    EXPECT_EQ(IsWidebandFile(t.c_str()), 1);

    CUmxWideband wideband;
    wideband.Convert(t.c_str(), s.c_str(), 0, -1);
    ASSERT_FALSE(wideband.IsError()) << wideband.GetError();
    // Zero here means the signal was handled as a pulse that dies out; the steady comb below gives
    // 1.
    EXPECT_EQ(wideband.GetnSteady(), 0);
    EXPECT_STREQ(wideband.GetWarning(), "");

    SmtFileData data;
    ASSERT_EQ(ReadSMatrixFile(s.c_str(), data), 0);
    ASSERT_EQ(data.FrequencyCount(), 3);
    const double tones[3] = {8e9, 10e9, 12e9};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(data.frequencies.dFreq[k], tones[k], 1e-3);
        const SmtComplex expected[2] = {Delayed(0.3, 0.1e-9, tones[k]), Delayed(0.9, 0.5e-9, tones[k])};
        ExpectColumn(data, k, expected, 1e-6);
        // Index 1 is the first row in the column of port 2, which was not excited, so it holds the
        // marker.
        EXPECT_EQ(data.matrices[k][1].re, kSmtNotComputed);
    }
    // Only the signal file and the S-matrix file may remain; a leftover temporary file would make
    // three.
    EXPECT_EQ(folder.Entries().size(), 2u);
}

TEST(Wideband, APulseWithoutAToneListSpreadsTwentyOneTonesOverItsBand)
{
    TempFolder folder;
    const std::string t =
        folder.Write("pulse.t", SignalFile(10e9, PulsePorts(), 2000, kDt, {"#UMX_GROTS_Wideband 1"}));
    const std::string s = folder.Path("pulse.s");
    CUmxWideband wideband;
    wideband.Convert(t.c_str(), s.c_str(), 0, -1);
    ASSERT_FALSE(wideband.IsError()) << wideband.GetError();
    // Without a list the conversion picks the tones itself. The test fixes their number and that
    // they lie round the carrier, not the exact band edges.
    ASSERT_EQ(wideband.GetnTone(), 21);
    // The band lies around the pulse's carrier.
    EXPECT_LT(wideband.GetTones()[0], 10e9);
    EXPECT_GT(wideband.GetTones()[20], 10e9);

    SmtFileData data;
    ASSERT_EQ(ReadSMatrixFile(s.c_str(), data), 0);
    ASSERT_EQ(data.FrequencyCount(), 21);
    for (int k = 0; k < 21; ++k) {
        // The expected values are worked out at the frequency read from the file, so the check
        // holds wherever the band edges fall.
        const double f = data.frequencies.dFreq[k];
        const SmtComplex expected[2] = {Delayed(0.3, 0.1e-9, f), Delayed(0.9, 0.5e-9, f)};
        ExpectColumn(data, k, expected, 1e-6);
    }
}

TEST(Wideband, ASteadyCombIsFittedToneByTone)
{
    TempFolder folder;
    // Over the 3 ns of the file the tones at 9 and 11 GHz make 27 and 33 periods. Neither dies
    // out, so a method that waits for the signal to end can't be used, and the tones have to be
    // told apart while both are running.
    const double w1 = 2 * M_PI * 9e9, w2 = 2 * M_PI * 11e9;
    const std::vector<PortWave> ports = {
        {[=](double t) { return std::cos(w1 * t) + 0.5 * std::cos(w2 * t + 0.3); },
         [=](double t) { return 0.4 * std::cos(w1 * t - 0.2) + 0.2 * std::cos(w2 * t + 1.0); }},
        {[](double) { return 0.0; }, [=](double t) { return 0.7 * std::cos(w1 * t + 0.5); }}};
    const std::string t = folder.Write(
        "comb.t", SignalFile(10e9, ports, 3000, kDt, {"#UMX_GROTS_Wideband 1", "#UMX_GROTS_SigFreq 9e9 11e9"}));
    const std::string s = folder.Path("comb.s");
    CUmxWideband wideband;
    wideband.Convert(t.c_str(), s.c_str(), 0, -1);
    ASSERT_FALSE(wideband.IsError()) << wideband.GetError();
    EXPECT_EQ(wideband.GetnSteady(), 1);

    SmtFileData data;
    ASSERT_EQ(ReadSMatrixFile(s.c_str(), data), 0);
    ASSERT_EQ(data.FrequencyCount(), 2);
    // The incident tone at 9 GHz is cos(w1 t) with phasor 1, so the outgoing amplitudes and phases
    // are S directly.
    const SmtComplex at9[2] = {{0.4 * std::cos(-0.2), 0.4 * std::sin(-0.2)}, {0.7 * std::cos(0.5), 0.7 * std::sin(0.5)}};
    // At 11 GHz: 0.2 e^(j 1.0) / 0.5 e^(j 0.3), and nothing at port 2.
    const SmtComplex at11[2] = {{0.4 * std::cos(0.7), 0.4 * std::sin(0.7)}, {0, 0}};
    ExpectColumn(data, 0, at9, 1e-6);
    ExpectColumn(data, 1, at11, 1e-6);
}

TEST(Wideband, AToneBelowThePortCutoffIsWrittenAsZerosAndNamedWhileTheOthersAreWritten)
{
    TempFolder folder;
    // A 17 mm port on a 1 mm grid cuts off near 8.8 GHz.
    const std::string t = folder.Write(
        "pulse.t", SignalFile(10e9, PulsePorts(), 2000, kDt,
                              {"#UMX_GROTS_Wideband 1", "#UMX_GROTS_SigFreq 8e9 10e9 12e9",
                               "#UMX_GROTS_Port 3 0.001 0.017 1e10 1", "#UMX_GROTS_Port 4 0.001 0.017 1e10 0"}));
    const std::string s = folder.Path("pulse.s");
    CUmxWideband wideband;
    wideband.Convert(t.c_str(), s.c_str(), 0, -1);
    // An error text does not mean that no file was written. A tone that fails is named and gets
    // zeros, while the other tones keep their results, so a caller has to look at both the message
    // and the file.
    EXPECT_STREQ(wideband.GetError(), "Wideband: error at 1 of 3 frequencies (8e+09 Hz) - the S-matrix is zeros there. "
                                      "Wideband: frequency 8e+09 Hz is below the cutoff of port 1 (aperture 0.017 m)");
    SmtFileData data;
    ASSERT_EQ(ReadSMatrixFile(s.c_str(), data), 0);
    ASSERT_EQ(data.FrequencyCount(), 3);
    const SmtComplex zeros[2] = {};
    // The failed tone holds exact zeros in the excited column, not the marker for values that were
    // not computed.
    ExpectColumn(data, 0, zeros, 0);
    // FREQ itself needs no correction.
    const SmtComplex at10[2] = {Delayed(0.3, 0.1e-9, 10e9), Delayed(0.9, 0.5e-9, 10e9)};
    ExpectColumn(data, 1, at10, 1e-6);
    // Away from FREQ the port's own mismatch moves the reflection.
    EXPECT_GT(std::fabs(data.matrices[2][0].re - Delayed(0.3, 0.1e-9, 12e9).re), 1e-4);
}

TEST(Wideband, FilesThatCannotBeAnalysedAreReportedWithTheirMessages)
{
    TempFolder folder;
    struct Case
    {
        const char *fault;
        std::vector<std::string> header;
        int rows;
        double tMin, tMax;
        std::string error;
    };
    // The window from 0.5 to 7.5 ps holds rows 1 to 7. A maximum below the minimum, 0 and -1,
    // stands for the whole file, so the last case fails for its seven rows and not for its window.
    const Case cases[] = {
        {"a file marked 0", {"#UMX_GROTS_Wideband 0"}, 100, 0, -1, "Wideband: file is not marked as wideband"},
        {"seven samples in the window", {"#UMX_GROTS_Wideband 1"}, 100, 0.5e-12, 7.5e-12,
         "Wideband: only 7 points of the .t in the window Tmin=5e-13; Tmax=7.5e-12 s"},
        {"seven rows in the file", {"#UMX_GROTS_Wideband 1"}, 7, 0, -1, "Wideband: not enough data in the signal file"},
    };
    for (const Case &c : cases) {
        const std::string t = folder.Write("bad.t", SignalFile(10e9, PulsePorts(), c.rows, kDt, c.header));
        CUmxWideband wideband;
        wideband.Convert(t.c_str(), folder.Path("bad.s").c_str(), c.tMin, c.tMax);
        EXPECT_EQ(wideband.GetError(), c.error) << c.fault;
    }
    // Each case rewrites bad.t, so this looks at the last one, which is marked 1 but has too few
    // rows. The check goes by the mark alone. A last case marked 0 would break this line.
    EXPECT_EQ(IsWidebandFile(folder.Path("bad.t").c_str()), 1);
    EXPECT_EQ(IsWidebandFile(folder.Path("missing.t").c_str()), 0);
}

// The S-matrix file named, and why it could not be written when a write
// failed: a file of another kind under the name is only refused.
TEST(Wideband, AnSMatrixFileThatCannotBeWrittenIsNamedWithTheReason)
{
    TempFolder folder;
    // The signal file is written before any limit is set, since it is far longer than 100 bytes.
    const std::string t = folder.Write(
        "pulse.t", SignalFile(10e9, PulsePorts(), 2000, kDt, {"#UMX_GROTS_Wideband 1", "#UMX_GROTS_SigFreq 10e9"}));
    const std::string text = folder.Write("text.s", "not a matrix");
    const std::string limited = folder.Path("limited.s");
    const struct
    {
        const char *fault;
        std::string s;
        rlim_t limit;  // 0: none
        // The reason follows the name only when a write failed. A file of another kind is refused
        // before that, so its message ends at the brace.
        std::string error;
    } cases[] = {
        {"a text file under the name", text, 0, "Wideband: can not write the S-matrix file {" + text + "}"},
        {"a file-size limit", limited, 100,
         "Wideband: can not write the S-matrix file {" + limited + "}: " + std::strerror(EFBIG)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        rlimit old{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Writing past the limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored the write fails with EFBIG instead, and the conversion can report it.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        if (c.limit) {
            rlimit small = old;
            // Only the soft limit is lowered. The hard one stays, since a process without
            // privileges could not raise it again afterwards.
            small.rlim_cur = c.limit;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        CUmxWideband wideband;
        wideband.Convert(t.c_str(), c.s.c_str(), 0, -1);
        // The limit holds for the whole process, so it is lifted before the comparison: a test log
        // written to a file would otherwise be cut too.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
        EXPECT_EQ(wideband.GetError(), c.error);
    }
    // The two entries are pulse.t and text.s. Nothing may remain under the limited name, as a
    // cut-short matrix could be taken for a result.
    EXPECT_EQ(folder.Entries().size(), 2u) << "a temporary or a cut-short file stayed";
}
