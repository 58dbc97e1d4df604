// Single-frequency conversion: known sinusoids in a synthetic port-signal
// file give their complex S column in the S-matrix file; windows, excitation
// and write failures give the conversion's own messages.
#include "ttostesthelpers.h"
#include "specialfiles.h"
#include "umxsmatrixfile.h"
#include "umxttos.h"
#include "umxwideband.h"

#include <gtest/gtest.h>

#include <cmath>

using ttostest::PortWave;
using ttostest::SignalFile;
using ttostest::TempFolder;

namespace {

// At 10 GHz and a 1 ps step one period takes 100 rows, so a window of 0.2 to 0.9 ns spans seven
// periods.
const double kFreq = 10e9;
const double kDt = 1e-12;
const double kW = 2 * M_PI * kFreq;

// Times in the synthetic files start at 0, so the default start of -1 leaves the wave on from the
// first row. A later start gives exact zeros before it, not small values. The phase still counts
// from t = 0 and not from the start, so a late wave keeps the phasor it would have had without the
// delay.
std::function<double(double)> Sine(double a, double phi, double from = -1)
{
    return [=](double t) { return t < from ? 0.0 : a * std::sin(kW * t + phi); };
}

std::function<double(double)> Zero()
{
    return [](double) { return 0.0; };
}

// Stands for a sin(wt + phi) as a e^(j phi). Incident and outgoing waves must use the same
// convention: a common phase offset then drops out of their quotient.
SmtComplex Phasor(double a, double phi)
{
    return SmtComplex{a * std::cos(phi), a * std::sin(phi)};
}

// Multiplies by the conjugate of b and divides by its squared length, so b must not be zero. With
// a = 0.5 e^(-j 1.0) and b = 2 e^(j 0.3) the result is 0.25 e^(-j 1.3).
SmtComplex Quotient(const SmtComplex &a, const SmtComplex &b)
{
    const double n = b.re * b.re + b.im * b.im;
    return SmtComplex{(a.re * b.re + a.im * b.im) / n, (a.im * b.re - a.re * b.im) / n};
}

}  // namespace

TEST(TtoS, KnownSinusoidsGiveTheirComplexSColumnInTheFile)
{
    TempFolder folder;
    // Port 2 is excited with 2 sin(wt + 0.3); every port sends back its own sine.
    const std::vector<PortWave> ports = {
        {Zero(), Sine(0.5, -1.0)},
        {Sine(2.0, 0.3), Sine(0.8, 2.0)},
        {Zero(), Sine(0.1, 0.5)},
    };
    // The 1000 rows run from 0 to 0.999 ns, so the window converted below lies wholly inside the
    // data.
    const std::string t = folder.Write("dev.t", SignalFile(kFreq, ports, 1000, kDt));
    const std::string s = folder.Path("dev.s");

    CUmxTtoS conversion;
    conversion.Convert(t.c_str(), s.c_str(), 0.2e-9, 0.9e-9, kFreq);
    ASSERT_FALSE(conversion.IsError()) << conversion.GetError();
    EXPECT_STREQ(conversion.GetWarning(), "");
    // The excited input is counted from 0: the second port gives 1.
    EXPECT_EQ(conversion.GetMatrix().GetExcitedInput(), 1);

    SmtFileData data;
    ASSERT_EQ(ReadSMatrixFile(s.c_str(), data), 0);
    ASSERT_EQ(data.FrequencyCount(), 1);
    EXPECT_NEAR(data.frequencies.dFreq[0], kFreq, 1e-3);
    const SmtComplex incident = Phasor(2.0, 0.3);
    const SmtComplex expected[3] = {Quotient(Phasor(0.5, -1.0), incident), Quotient(Phasor(0.8, 2.0), incident),
                                    Quotient(Phasor(0.1, 0.5), incident)};
    for (int i = 0; i < 3; ++i) {
        // The matrix is stored row by row, with the row for the port the wave leaves and the
        // column for the excited one. With three ports and port 2 excited the column sits at
        // indices 1, 4 and 7.
        const SmtComplex &got = data.matrices[0][i * 3 + 1];
        EXPECT_NEAR(got.re, expected[i].re, 1e-6) << "port " << i + 1;
        EXPECT_NEAR(got.im, expected[i].im, 1e-6) << "port " << i + 1;
        // One run excites one port, so the other columns are unknown. They must carry the marker,
        // since a zero there would read as a measured S of zero.
        EXPECT_EQ(data.matrices[0][i * 3 + 0].re, kSmtNotComputed);
    }
}

// Port 1 launches sin(wt), whose phasor is 1, so the division changes nothing and the column must
// equal the outgoing phasors. An error here lies in the phasors and not in the quotient.
TEST(TtoS, AnIncidentPhasorOfOneGivesTheOutgoingPhasorsThemselves)
{
    TempFolder folder;
    const std::vector<PortWave> ports = {{Sine(1.0, 0.0), Sine(0.3, 0.7)}, {Zero(), Sine(0.9, -0.2)}};
    const std::string t = folder.Write("dev.t", SignalFile(kFreq, ports, 600, kDt));
    CUmxTtoS conversion;
    conversion.Convert(t.c_str(), folder.Path("dev.s").c_str(), 0.1e-9, 0.5e-9, kFreq);
    ASSERT_FALSE(conversion.IsError()) << conversion.GetError();
    // In memory the conversion holds just the excited column, one entry per port, so index 1 is
    // port 2. This differs from the file, where the whole matrix is stored.
    const SmtComplex *column = conversion.GetMatrix().GetS();
    EXPECT_NEAR(column[0].re, 0.3 * std::cos(0.7), 1e-6);
    EXPECT_NEAR(column[1].im, 0.9 * std::sin(-0.2), 1e-6);
}

// Late in a long run the default time column (7 digits) is off by a few
// per cent of a step; S must still come out to the last digits, because
// the times are the step numbers times one step.
TEST(TtoS, SevenDigitTimesLateInALongRunStillGiveSToNineDigits)
{
    const double freq = 20e9, dt = 1.179327168316672e-12;  // the kernel's step at 0.5 mm
    const double w = 2 * M_PI * freq;
    // The file-level Sine is tied to 10 GHz, so this test needs its own. Everything is captured by
    // value because the returned function outlives the call.
    auto sine = [w](double a, double phi) { return [=](double t) { return a * std::sin(w * t + phi); }; };
    struct Case
    {
        const char *what;
        PortWave incident;
        std::function<double(double)> outgoing;
        SmtComplex expected;
    };
    // Each expected S is the outgoing phasor over the incident one. In the last case the phase is
    // 0.8 - (-0.4) = 1.2 and the amplitude 0.6 / 1.7.
    const Case cases[] = {
        {"the tone itself comes back", {sine(1, 0), Zero()}, sine(1, 0), SmtComplex{1, 0}},
        {"a known ratio", {sine(1, 0), Zero()}, sine(0.6, 0.8), Phasor(0.6, 0.8)},
        {"a known ratio over an incident phasor other than one", {sine(1.7, -0.4), Zero()}, sine(0.6, 0.8),
         Phasor(0.6 / 1.7, 1.2)},
    };
    ttostest::RowTimes times;
    times.firstRow = 85000;  // about 100 ns
    times.format = "%15.7g";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::vector<PortWave> ports = {c.incident, {Zero(), c.outgoing}};
        const std::string t = folder.Write("dev.t", SignalFile(freq, ports, 600, dt, {}, times));
        CUmxTtoS conversion;
        // The window takes rows 50 to 550 of the 600 written. It spans about 590 ps or 11.8
        // periods, so the result must not depend on a whole number of periods.
        conversion.Convert(t.c_str(), folder.Path("dev.s").c_str(), (times.firstRow + 50) * dt,
                           (times.firstRow + 550) * dt, freq);
        ASSERT_FALSE(conversion.IsError()) << conversion.GetError();
        const SmtComplex &s21 = conversion.GetMatrix().GetS()[1];
        EXPECT_NEAR(s21.re, c.expected.re, 1e-9);
        EXPECT_NEAR(s21.im, c.expected.im, 1e-9);
        // Readers of the samples still get the times as printed.
        char printed[32];
        // Printing the same product with the same format and reading it back gives the very double
        // a reader of the column gets, so the comparison can be exact. The computed time would
        // differ from it in the eighth digit.
        std::snprintf(printed, sizeof printed, "%15.7g", (times.firstRow + 50) * dt);
        EXPECT_EQ(conversion.GetMatrix().GetTime()[0], std::strtod(printed, nullptr));
    }
}

// Step numbers that do not make one line with the times (joined runs, a
// hand-made file) leave the printed times in charge.
TEST(TtoS, StepNumbersThatDoNotFollowTheTimesLeaveThePrintedTimes)
{
    struct Case
    {
        const char *what;
        std::function<int(int)> stepOf;
    };
    // Each rule breaks the tie between number and time in its own way: the numbers jump back from
    // 149 to 0, stand still, or fall while the time grows. Times rebuilt from them would give a
    // wrong phase.
    const Case cases[] = {
        {"numbers restarting every 150 rows", [](int i) { return i % 150; }},
        {"one number on every row", [](int) { return 7; }},
        {"numbers running backwards", [](int i) { return 1000 - i; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        ttostest::RowTimes times;
        times.stepOf = c.stepOf;
        const std::vector<PortWave> ports = {{Sine(1.0, 0.3), Zero()}, {Zero(), Sine(0.5, -0.9)}};
        // The rows use the default time format with 17 digits, which brings a double back exactly.
        // The printed times are therefore good enough for 1e-6 once they are used.
        const std::string t = folder.Write("dev.t", SignalFile(kFreq, ports, 600, kDt, {}, times));
        CUmxTtoS conversion;
        conversion.Convert(t.c_str(), folder.Path("dev.s").c_str(), 0.1e-9, 0.5e-9, kFreq);
        ASSERT_FALSE(conversion.IsError()) << conversion.GetError();
        // The incident wave has amplitude 1 and phase 0.3, so S21 has amplitude 0.5 and phase -0.9
        // - 0.3 = -1.2.
        const SmtComplex expected = Phasor(0.5, -1.2);
        const SmtComplex &s21 = conversion.GetMatrix().GetS()[1];
        EXPECT_NEAR(s21.re, expected.re, 1e-6);
        EXPECT_NEAR(s21.im, expected.im, 1e-6);
    }
}

TEST(TtoS, AWindowBeforeTheWaveArrivesWarnsAndStillWritesTheColumn)
{
    TempFolder folder;
    // The wave reaches port 3 at 0.3 ns and port 2 at 0.25 ns.
    const std::vector<PortWave> ports = {
        {Sine(1.0, 0.2), Sine(0.2, 0.1)}, {Zero(), Sine(0.5, 0.0, 0.25e-9)}, {Zero(), Sine(0.5, 0.0, 0.3e-9)}};
    const std::string t = folder.Write("dev.t", SignalFile(kFreq, ports, 800, kDt));
    const std::string s = folder.Path("dev.s");
    CUmxTtoS conversion;
    conversion.Convert(t.c_str(), s.c_str(), 0.1e-9, 0.7e-9, kFreq);
    ASSERT_FALSE(conversion.IsError()) << conversion.GetError();
    const std::string warning = conversion.GetWarning();
    // Samples before the arrival are exact zeros, which a running sine does not give in
    // neighbouring rows here. Port 3 is silent for 0.2 ns of the window and port 2 for 0.15 ns;
    // the warning names port 3 and counts both. It stays a warning: no error is set and the file
    // is written.
    EXPECT_NE(warning.find("contains pairs of zero samples"), std::string::npos) << warning;
    EXPECT_NE(warning.find("at input 3 (inputs with such pairs: 2)"), std::string::npos) << warning;
    SmtFileData data;
    EXPECT_EQ(ReadSMatrixFile(s.c_str(), data), 0);
}

TEST(TtoS, ARowFrequencyOtherThanTheFilesIsNotedAndUsedForTheColumn)
{
    TempFolder folder;
    const std::vector<PortWave> ports = {{Sine(1.0, 0.2), Sine(0.2, 0.1)}, {Zero(), Sine(0.5, 0.0)}};
    const std::string t = folder.Write("dev.t", SignalFile(kFreq, ports, 400, kDt));
    const std::string s = folder.Path("dev.s");
    CUmxTtoS conversion;
    // The header of the file says 10 GHz and the call says 12 GHz. The value from the call wins in
    // the written matrix, and the difference shows up only as a warning. The test checks the
    // frequency and the note, not the S values.
    conversion.Convert(t.c_str(), s.c_str(), 0.1e-9, 0.3e-9, 12e9);
    ASSERT_FALSE(conversion.IsError()) << conversion.GetError();
    EXPECT_NE(std::string(conversion.GetWarning()).find("is written under the frequency 1.2e+10 Hz"), std::string::npos)
        << conversion.GetWarning();
    SmtFileData data;
    ASSERT_EQ(ReadSMatrixFile(s.c_str(), data), 0);
    EXPECT_NEAR(data.frequencies.dFreq[0], 12e9, 1e-3);
}

TEST(TtoS, BadWindowsExcitationAndTargetsAreReportedWithTheirMessages)
{
    TempFolder folder;
    const std::string oneExcited = folder.Write(
        "one.t", SignalFile(kFreq, {{Sine(1.0, 0.2), Sine(0.2, 0.1)}, {Zero(), Sine(0.5, 0.0)}}, 100, kDt));
    const std::string twoExcited = folder.Write(
        "two.t", SignalFile(kFreq, {{Sine(1.0, 0.2), Sine(0.2, 0.1)}, {Sine(1.0, 0.0), Sine(0.5, 0.0)}}, 100, kDt));
    const std::string noneExcited =
        folder.Write("none.t", SignalFile(kFreq, {{Zero(), Sine(0.2, 0.1)}, {Zero(), Sine(0.5, 0.0)}}, 100, kDt));
    const std::string textFile = folder.Write("text.s", "not a matrix");
    const std::string good = folder.Path("good.s");

    struct Case
    {
        const char *fault;
        std::string t;
        std::string s;
        double tMin;
        double tMax;
        std::string error;  // empty: no error
    };
    // The bounds lie half a step off the rows, so rounding can't move a row in or out. From 9.5 to
    // 14.5 ps come rows 10 to 14, five and too few; up to 15.5 ps row 15 joins and six are enough.
    // The messages are compared whole, so the number format of the window and the braces round the
    // file name count too.
    const Case cases[] = {
        {"five rows in the window", oneExcited, good, 9.5e-12, 14.5e-12,
         "nPoint is 5 ( <=5 ) ( Tmin=9.5e-12; Tmax=1.45e-11 ) in file {" + oneExcited + "}"},
        {"six rows in the window are enough", oneExcited, good, 9.5e-12, 15.5e-12, ""},
        {"an empty window", oneExcited, good, 5e-11, 5e-11, "Tmax <= Tmin"},
        {"two excited inputs", twoExcited, good, 10e-12, 50e-12,
         "Not one is exited of inputs in file {" + twoExcited + "}"},
        {"no excited input", noneExcited, good, 10e-12, 50e-12,
         "There are no exited inputs in file {" + noneExcited + "}"},
        {"a missing signal file", folder.Path("missing.t"), good, 0, 1,
         "Can't open file {" + folder.Path("missing.t") + "}"},
        {"an S-matrix name that is a text file", oneExcited, textFile, 10e-12, 50e-12,
         "Save: error when save to " + textFile + " from file {" + oneExcited + "}"},
    };
    for (const Case &c : cases) {
        // A new object for each case keeps an error of one case from showing up in the next.
        CUmxTtoS conversion;
        conversion.Convert(c.t.c_str(), c.s.c_str(), c.tMin, c.tMax, kFreq);
        if (c.error.empty()) {
            EXPECT_FALSE(conversion.IsError()) << c.fault << ": " << conversion.GetError();
        } else {
            EXPECT_TRUE(conversion.IsError()) << c.fault;
            EXPECT_EQ(conversion.GetError(), c.error) << c.fault;
        }
    }
    // A target that is not an S-matrix file must be refused with its bytes untouched, not
    // overwritten.
    EXPECT_EQ(ttostest::ReadBytes(textFile), "not a matrix");
}

TEST(TtoS, APairOfSamplesGivesAmplitudeAndPhaseOnlyWhenItCan)
{
    CUmxSMatrix matrix;
    TempFolder folder;
    const std::string t = folder.Write(
        "one.t", SignalFile(kFreq, {{Sine(1.0, 0.2), Sine(0.2, 0.1)}, {Zero(), Sine(0.5, 0.0)}}, 100, kDt));
    // AddPhasor takes no frequency, so a file with the 10 GHz header is loaded first. The window
    // of 0 to 1 s covers all its rows.
    matrix.LoadTFile(t.c_str(), 0, 1);
    ASSERT_FALSE(matrix.IsError()) << matrix.GetError();
    // The constant is 2 pi cut after twelve decimals. The phases here stay below one turn, so the
    // difference is far under the tolerance of 1e-9.
    const double w = 6.283185307178 * kFreq;
    struct Case
    {
        const char *what;
        double y1, t1, y2, t2;
        int usable;
        SmtComplex sum;
    };
    const double t1 = 3e-12, t2 = 5e-12;
    // Two samples of a sin(wt + phi) give two equations for amplitude and phase. They can be
    // solved when the times differ: 2 ps apart is 0.126 rad at 10 GHz. One time twice gives the
    // same equation twice, so the call must return 0 and leave the sum alone. Two zeros at
    // different times are solvable and give amplitude 0.
    const Case cases[] = {
        {"a sine with phase", 1.5 * std::sin(w * t1 + 0.4), t1, 1.5 * std::sin(w * t2 + 0.4), t2, 1,
         Phasor(1.5, 0.4)},
        {"a negative phase", 0.7 * std::sin(w * t1 - 2.5), t1, 0.7 * std::sin(w * t2 - 2.5), t2, 1,
         Phasor(0.7, -2.5)},
        {"two zero samples add nothing", 0, t1, 0, t2, 1, SmtComplex{0, 0}},
        {"one time twice", 0.5, t1, 0.5, t1, 0, SmtComplex{0, 0}},
    };
    for (const Case &c : cases) {
        // AddPhasor adds to the sum it is given, so each case starts with a new one.
        SmtComplex sum;
        EXPECT_EQ(matrix.AddPhasor(sum, c.y1, c.t1, c.y2, c.t2), c.usable) << c.what;
        // The phase may come out a whole turn away.
        EXPECT_NEAR(sum.re, c.sum.re, 1e-9) << c.what;
        EXPECT_NEAR(sum.im, c.sum.im, 1e-9) << c.what;
    }
}

// Converting ticked signals in umxsig reads the port-signal files: a FIFO in
// place of one hung the viewer, a link to /dev/zero read without end.
TEST(TtoS, SignalFilesThatAreNotRegularFilesAreRefusedAtOnce)
{
    for (const specialfiles::Special &special : specialfiles::kAll) {
        SCOPED_TRACE(special.label);
        TempFolder folder;
        const std::string t = folder.Path("run.t");
        ASSERT_TRUE(specialfiles::make(special.kind, t));
        const std::string s = folder.Path("run.s");

        CUmxTtoS conversion;
        conversion.Convert(t.c_str(), s.c_str(), 10e-12, 50e-12, kFreq);
        EXPECT_EQ(conversion.GetError(), specialfiles::refusal(t));

        // The check for the wideband mark must also come back at once, answering 0 as for an
        // ordinary file.
        EXPECT_EQ(IsWidebandFile(t.c_str()), 0);
        CUmxWideband wideband;
        wideband.Convert(t.c_str(), s.c_str(), 0, -1);
        EXPECT_EQ(std::string(wideband.GetError()), specialfiles::refusal(t));

        SmtFileData data;
        // The special file takes the S-matrix name only now, because both conversions above were
        // given that name as their target.
        ASSERT_TRUE(specialfiles::make(special.kind, s));
        EXPECT_EQ(ReadSMatrixFile(s.c_str(), data), -2);
    }
}

