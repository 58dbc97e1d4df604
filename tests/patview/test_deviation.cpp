// The deviation tools on their real dialogs: a perturbed copy of an emitter
// file (zero bounds re-format the source, one seed gives one file, bounds
// hold), and the pattern at the angles of a required pattern.
#include "c2darray.h"
#include "cdeviatdirpat.h"
#include "cdeviation.h"
#include "dialogregistry.h"
#include "messagehook.h"
#include "modalanswer.h"
#include "pattesthelpers.h"
#include "viewerdialogs.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The hook takes a plain function, which can't reach the fixture's members, so the messages are
// gathered at file scope and cleared in SetUp.
std::vector<std::string> g_shown;
void Keep(const char *text)
{
    g_shown.push_back(text ? text : "");
}

class DeviationTools : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        RegisterViewerDialogs();
        g_shown.clear();
        UmxMessageHook.store(&Keep);
    }
    void TearDown() override { UmxMessageHook.store(nullptr); }

    std::string Path(const std::string &name) const { return m_dir.filePath(QString::fromStdString(name)).toStdString(); }
    std::string Write(const std::string &name, const std::string &text)
    {
        // The temporary stream closes at the end of this statement, so the whole text is in the
        // file before a dialog opens it.
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }
    static std::string Read(const std::string &path)
    {
        // Binary mode keeps "\r\n" visible to the comparisons. A file that can't be opened reads
        // as an empty string.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs the dialog with the controls of these ids filled, pressing OK;
    // the answer closes a dialog that stays open. The dialog's result.
    static int RunFilled(CDialog &dialog, const std::map<UINT, std::string> &fields)
    {
        // Set up before DoModal, which doesn't return until the dialog closes. The fields are
        // captured by reference, which holds because DoModal ends before this function does.
        ModalAnswer answer([&fields](QWidget *modal) {
            for (const auto &field : fields)
                qobject_cast<QLineEdit *>(FindControlWidget(modal, field.first))
                    ->setText(QString::fromStdString(field.second));
            // click() runs the OK handler before it returns, so a dialog still visible after it
            // has not accepted the input, and reject() is what lets DoModal return.
            qobject_cast<QAbstractButton *>(FindControlWidget(modal, IDOK))->click();
            if (modal->isVisible())
                qobject_cast<QDialog *>(modal)->reject();
        });
        return dialog.DoModal();
    }
    std::string Source()
    {
        // Numbered from 5, a short line, values with more digits than kept.
        return Write("src.dat", "Frequence = 2.5 Ghz;\nN = 2;\nsin(f)\n"
                                "5   X = 1.23456789 mm; Y = -3 mm; Amplitude = 0.5; Faza = 30 degree; "
                                "FiMin = -90 degree; FiMax = 90 degree; cos(f)\n"
                                "6   X = 10 mm; Y = 0 mm; Amplitude = 2; Faza = 0 degree;\n");
    }
    std::map<UINT, std::string> Bounds(const std::string &to, const char *x, const char *y, const char *amplitude,
                                       const char *faza)
    {
        // Source() writes src.dat anew with the same bytes on each call. The x and y bounds are
        // distances and the faza bound is in degrees, but the amplitude bound is a percentage of
        // each emitter's own amplitude.
        return {{1130, Source()}, {1131, Path(to)}, {1134, x}, {1137, y}, {1139, amplitude}, {1140, faza}};
    }

    QTemporaryDir m_dir;
};

TEST_F(DeviationTools, ZeroBoundsRepeatTheSourceReformatted)
{
    cDeviation dialog;
    EXPECT_EQ(RunFilled(dialog, Bounds("same.dat", "0", "0", "0", "0")), IDOK);
    EXPECT_TRUE(g_shown.empty());
    const std::string made = Read(Path("same.dat"));
    // Rows 5 and 6 become 1 and 2, 1.23456789 is cut to six significant digits as 1.23457, and
    // lines end in "\r\n". The second row names no limits or pattern in the source and gets -180,
    // 180 and "1." written out.
    EXPECT_EQ(made, "Frequence = 2.5 Ghz;\r\nN = 2;\r\nsin(f)\r\n"
                    "1   X = 1.23457 mm; Y = -3 mm; Amplitude = 0.5; Faza = 30 degree; FiMin = -90 degree; "
                    "FiMax = 90 degree; cos(f)\r\n"
                    "2   X = 10 mm; Y = 0 mm; Amplitude = 2; Faza = 0 degree; FiMin = -180 degree; "
                    "FiMax = 180 degree; 1.\r\n");
}

TEST_F(DeviationTools, OneSeedGivesOneFileAndTheBoundsHold)
{
    for (const char *name : {"first.dat", "second.dat"}) {
        // Reseeding on each pass makes both runs draw the same numbers; otherwise the second would
        // go on where the first stopped.
        std::srand(1);  // as a fresh run of the program, which never seeds
        cDeviation dialog;
        EXPECT_EQ(RunFilled(dialog, Bounds(name, "0.5", "0.25", "10", "20")), IDOK);
    }
    const std::string first = Read(Path("first.dat"));
    // Two files that were never written would both read as empty and pass the comparison below.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, Read(Path("second.dat")));
    EXPECT_NE(first, Read(Source()));

    c2DArray source, moved;
    source.Load(Source().c_str());
    moved.Load(Path("first.dat").c_str());
    ASSERT_FALSE(moved.IsError()) << moved.GetError();
    ASSERT_EQ(moved.GetEmitterCount(), 2);
    for (int i = 0; i < 2; ++i) {
        double x0, y0, a0, p0, x, y, a, p;
        source.GetEmitter(i, &x0, &y0, &a0, &p0);
        moved.GetEmitter(i, &x, &y, &a, &p);
        // A bound of 10 percent lets 0.5 move within 0.45 to 0.55 and 2 within 1.8 to 2.2. The
        // last factor leaves room for rounding.
        EXPECT_LE(std::fabs(a - a0), 0.1 * a0 * 1.00001) << i;
        EXPECT_LE(std::fabs(p - p0), 20.00001) << i;
        // The file keeps six digits: in the first row 1.73456789, the far end of the range, is
        // written as 1.73457 and so lies 0.50000211 from the source.
        EXPECT_LE(std::fabs(x - x0), 0.5 + 1e-5) << i;
        EXPECT_LE(std::fabs(y - y0), 0.25 + 1e-5) << i;
        // Reformatting alone already makes the two texts differ, so this is what shows that values
        // were really moved.
        EXPECT_NE(a, a0) << i;
    }
}

TEST_F(DeviationTools, AMissingSourceIsShownAndNothingIsWritten)
{
    cDeviation dialog;
    std::map<UINT, std::string> fields = Bounds("none.dat", "0", "0", "10", "10");
    fields[1130] = Path("absent.dat");
    EXPECT_NE(RunFilled(dialog, fields), IDOK) << "the dialog stays open after a failure";
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0], "Error when open input data file " + Path("absent.dat"));
    EXPECT_FALSE(std::ifstream(Path("none.dat")).good());
}

TEST_F(DeviationTools, DeviationTableHasARowPerRequiredAngle)
{
    const std::string emitters = Write("pair.dat", EmitterFile(10, {Emitter(1, 0, -7.5, 1, 0), Emitter(2, 0, 7.5, 1, 0)}));
    // The steps of 30, 30 and 15 degrees are uneven, so the angles expected below can't come from
    // an evenly spaced grid. The "!" line must not count as a row.
    const std::string required = Write("need.opt", "! required\n-30 0.5\n0 1\n30 0.5\n45 0.1\n");
    CDeviatDirPat dialog;
    EXPECT_EQ(RunFilled(dialog, {{1134, emitters}, {1136, required}, {1137, Path("need.dev")}}), IDOK);
    // The message part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(g_shown.empty()) << g_shown.front();
    std::istringstream table(Read(Path("need.dev")));
    std::string line;
    std::getline(table, line);
    // getline removes "\n" but leaves the "\r" before it.
    EXPECT_EQ(line, "!Degree\tAmplitudeDirectPatternRequired\tAmplitudeDirectPattern\r");
    std::vector<double> angles;
    while (std::getline(table, line)) {
        double angle = 0, need = 0, got = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lg\t%lg\t%lg", &angle, &need, &got), 3) << line;
        angles.push_back(angle);
    }
    EXPECT_EQ(angles, std::vector<double>({-30, 0, 30, 45}));

    CDeviatDirPat missing;
    EXPECT_NE(RunFilled(missing, {{1134, Path("absent.dat")}, {1136, required}, {1137, Path("no.dev")}}), IDOK);
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0], "Error when open input data file " + Path("absent.dat"));
    EXPECT_FALSE(std::ifstream(Path("no.dev")).good());
}

}  // namespace
