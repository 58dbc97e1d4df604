// The program started as a user or a kernel starts it: on a Touchstone file,
// for which it makes its graph document beside the file.
#include "graphtesthelpers.h"
#include "smatrixdoc.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The document umxsmat makes for the data file, once its curve line is
// written; the program is then stopped as a user's session ends it.
std::string DocumentMadeBy(const graphtest::TempFolder &folder, const char *data, const char *document,
                           const std::string &curveLine)
{
    QProcess viewer;
    viewer.setProcessEnvironment(graphtest::PrivateProgramEnvironment(folder));
    viewer.start(UMXSMAT_PATH, {QString::fromStdString(folder.Path(data))});
    if (!viewer.waitForStarted(10000))
        return std::string();
    QElapsedTimer clock;
    clock.start();
    while (graphtest::ReadBytes(folder.Path(document)).find(curveLine) == std::string::npos
           && clock.elapsed() < 30000)
        QThread::msleep(50);
    viewer.terminate();
    viewer.waitForFinished(10000);
    if (viewer.state() != QProcess::NotRunning) {
        viewer.kill();
        viewer.waitForFinished(5000);
    }
    return graphtest::ReadBytes(folder.Path(document));
}

TEST(UmxsmatProgram, OpensATouchstoneFileAsTheGraphDocumentMadeBesideIt)
{
    graphtest::TempFolder folder;
    folder.Write("line.s2p", "# GHz S RI R 50\n1 0.1 0 0.9 0 0.9 0 0.1 0\n2 0.2 0 0.8 0 0.8 0 0.2 0\n");
    const std::string text = DocumentMadeBy(folder, "line.s2p", "line.soc", "line.s2p line.s2p 1 1 1 1 1");
    EXPECT_EQ(text.rfind("#UMXSMAT", 0), 0u) << text;
    EXPECT_NE(text.find("line.s2p line.s2p 1 1 1 1 1"), std::string::npos) << text;
}

// A file named with '#' first made a curve line the reader took for a
// parameter line: "Error : number of graphic = 0".
TEST(UmxsmatProgram, AFileNamedWithAHashFirstShowsItsCurves)
{
    graphtest::TempFolder folder;
    folder.Write("#1.s2p", "# GHz S RI R 50\n1 0.1 0 0.9 0 0.9 0 0.1 0\n2 0.2 0 0.8 0 0.8 0 0.2 0\n");
    const std::string line = "\"#1.s2p\" \"#1.s2p\" 1 1 1 1 1";
    const std::string text = DocumentMadeBy(folder, "#1.s2p", "#1.soc", line);
    EXPECT_NE(text.find("\r\n" + line + "\r\n"), std::string::npos) << text;

    graphtest::LoadedDocumentOf<CSMatrixDoc> shown(folder.Path("#1.soc"));
    EXPECT_EQ(shown.doc.ErrorText, "");
    ASSERT_EQ(shown.doc.GraphCount, 1);
    EXPECT_EQ(shown.doc.Graphs[0].TFileName, "#1.s2p");
    EXPECT_EQ(shown.doc.Graphs[0].Count, 2);
}

}  // namespace
