// The pattern document, view and progress dialog driven for real: documents
// of emitter files computed on the worker behind the dialog, the refusal of
// a signal document, the angle commands, the legend, the dialog's fields,
// a worker that cannot start, and many calculations in a row.
#include "cdc.h"
#include "dnviewwidget.h"
#include "guitestenvironment.h"
#include "messagehook.h"
#include "modalwatch.h"
#include "patterndoc.h"
#include "patternview.h"
#include "pattesthelpers.h"
#include "recordingdevice.h"
#include "threadcalcdirpat.h"
#include "viewerdialogs.h"
#include "umxi18n.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The tests look for this text among the drawn ones by exact match and expect it to be absent,
// both after a finished calculation and after one that could not start.
const char kWait[] = "Please wait ... Data calculate";

// A row of n emitters half a wavelength apart at 3 GHz (50 mm).
std::string Row(int n, int firstNumber = 1)
{
    std::vector<std::string> lines;
    // Numbers run on from firstNumber while the position starts at 0: Row(3) gives emitters 1, 2,
    // 3 at 0, 50 and 100 mm.
    for (int i = 0; i < n; ++i)
        lines.push_back(Emitter(firstNumber + i, i * 50.0, 0, 1, 0, "1.", -90, 90));
    return EmitterFile(3, lines);
}

// Draws the view once onto a recording device and returns the drawn strings in drawing order, so a
// test can check what a user would read without comparing pixels. The painter is ended before the
// device's list is read.
std::vector<QString> RecordTexts(CPatternView &view)
{
    RecordingDevice device;
    QPainter painter(&device);
    CDC dc;
    dc.AttachPainter(&painter, &device);
    view.OnPrepareDC(&dc);
    view.OnDraw(&dc);
    painter.end();
    std::vector<QString> texts;
    for (const RecordedText &text : device.engine().texts)
        texts.push_back(text.text);
    return texts;
}

// Compares whole strings, not parts: an error has to be looked for together with its "Error : "
// prefix.
bool Has(const std::vector<QString> &texts, const std::string &text)
{
    for (const QString &t : texts)
        if (t.toStdString() == text)
            return true;
    return false;
}

// The view's worker can be refused, as when the system has no thread left.
class RefusedStartView : public CPatternView
{
protected:
    // A null return stands for a thread that was not created, which sends the view down its
    // failure path without exhausting real threads.
    CWinThread *StartCalculation() override { return nullptr; }
};

// The message hook is a plain function pointer and cannot capture a test's locals, so the messages
// are kept in globals. The mutex allows the hook to be called from a thread other than the one
// that reads the list.
std::mutex g_messagesMutex;
std::vector<std::string> g_messages;
void KeepMessage(const char *text)
{
    std::lock_guard<std::mutex> lock(g_messagesMutex);
    // A null text is stored as an empty string, because building a std::string from a null pointer
    // is undefined.
    g_messages.push_back(text ? text : "");
}

// Each test writes its input into a temporary folder of its own and opens it with Open, which
// leaves the document, view and widget in the members for checking. The document is reached
// through a raw pointer in the view, and the view through one given to the widget.
class PatternViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        RegisterViewerDialogs();
    }
    void TearDown() override
    {
        // Users go before what they use: the widget was given a raw pointer to the view, and the
        // view holds one to the document.
        host.reset();
        view.reset();
        doc.reset();
        // The hook and the language are process-wide, so they are put back here even when a test
        // stopped early at a failed ASSERT.
        UmxMessageHook.store(nullptr);
        umxi18n::setLanguage(2);
    }

    std::string Write(const std::string &name, const std::string &text)
    {
        const std::string path = m_dir.filePath(QString::fromStdString(name)).toStdString();
        // Binary mode keeps the line ends exactly as given. The temporary stream closes at the end
        // of the statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string Read(const std::string &path)
    {
        // Binary mode keeps "\r\n" visible to the tests that look for it. A file that cannot be
        // opened reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Three curves in degrees over [-30, 30]: plain, Reduce given as 5, Reduce.
    std::string ThreeCurveDocument(int emitters = 4)
    {
        // The rows differ in length, by default 4, 5 and 6 emitters, so the three curves are not
        // copies of one another.
        Write("a.dat", Row(emitters));
        Write("b.dat", Row(emitters + 1));
        Write("c.dat", Row(emitters + 2));
        return Write("three.dop", "#UMXGROTS\n!Graphics parameters\n#nXType 1\n#nYType 2\n#Xmin -30\n#Xmax 30\n"
                                  "#nAFlagX 0\n#nAFlagY 1\n!Graphics data\n"
                                  "a.dat A 1 1 0 1 1\nb.dat B 1 1 5 1 1\nc.dat C 1 1 1 1 1\n");
    }
    // Opens the path in a shown view: the first update computes on the worker.
    void Open(const std::string &path, std::unique_ptr<CPatternView> made = nullptr)
    {
        doc = std::make_unique<CPatternDoc>();
        doc->m_strPathName = path;
        // A test may hand in its own subclass of the view; otherwise the ordinary one is made.
        view = made ? std::move(made) : std::make_unique<CPatternView>();
        view->m_pDocument = doc.get();
        host = std::make_unique<DnViewWidget>();
        host->resize(1000, 640);
        host->setView(view.get());
        host->show();
        // Comes last, since it starts the calculation and needs the document, view and widget
        // already joined. It returns after the progress dialog has closed, so tests can check the
        // results straight after Open.
        host->initialUpdate();
    }

    // Declared first and therefore destroyed last: the folder with the files outlives the objects
    // working on them.
    QTemporaryDir m_dir;
    std::unique_ptr<CPatternDoc> doc;
    std::unique_ptr<CPatternView> view;
    std::unique_ptr<DnViewWidget> host;
};

TEST_F(PatternViewTest, ThreeCurvesGoThroughTheProgressDialogThatClosesItselfAndAreDrawn)
{
    QString title;
    bool hideEnabled = false;
    // Runs while the dialog is up, so it copies what the test needs. It does not close the dialog:
    // that has to happen by itself, or Open would not return.
    ModalWatch watch([&](QDialog *dialog, int) {
        title = dialog->windowTitle();
        if (auto *hide = dialog->findChild<QPushButton *>(QStringLiteral("IDCANCEL")))
            hideEnabled = hide->isEnabled();
    });
    Open(ThreeCurveDocument());

    EXPECT_EQ(watch.count(), 1);
    EXPECT_EQ(title.toStdString(), "PLEASE WAIT : Calculate data for draw directional pattern");
    EXPECT_TRUE(hideEnabled);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(bCalcPatternsBusy.load(), 0);
    ASSERT_EQ(view->bPatternsReady.load(), 1);
    ASSERT_EQ(doc->GraphCount, 3);
    EXPECT_EQ(doc->ErrorText, "");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const GraphRecord &record = doc->Graphs[static_cast<size_t>(i)];
        EXPECT_EQ(record.Count, 400);
        // The document's range in degrees, the curve's angles in radians.
        EXPECT_NEAR(record.X.front(), -30 * 3.141592653589 / 180, 1e-12);
        EXPECT_NEAR(record.X.back(), 30 * 3.141592653589 / 180, 1e-12);
        EXPECT_GT(view->ScreenCurves[static_cast<size_t>(i)].Count, 1);
    }
    // The file gives 3 GHz; the document holds the value in Hz.
    EXPECT_DOUBLE_EQ(doc->Frequency, 3e9);
    const std::vector<QString> texts = RecordTexts(*view);
    EXPECT_FALSE(Has(texts, kWait));
    EXPECT_TRUE(Has(texts, view->LegendText(0)));
    EXPECT_TRUE(Has(texts, view->LegendText(2)));
}

TEST_F(PatternViewTest, AnEmitterFileGetsItsOwnDocumentBesideIt)
{
    // The new document takes the emitter file's name with .dop, and falls back to .$op when a .dop
    // is already there, so the existing file is not overwritten.
    const struct
    {
        bool dopExists;
        const char *made;
    } cases[] = {{false, "array.dop"}, {true, "array.$op"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.made);
        // Both cases share one folder, and the first leaves an array.dop behind that would change
        // the outcome of a later run.
        QFile::remove(m_dir.filePath(QStringLiteral("array.dop")));
        QFile::remove(m_dir.filePath(QStringLiteral("array.$op")));
        if (c.dopExists)
            Write("array.dop", "taken");
        Open(Write("array.dat", Row(3)));
        EXPECT_EQ(doc->m_strPathName, m_dir.filePath(QString::fromLatin1(c.made)).toStdString());
        ASSERT_EQ(doc->GraphCount, 1);
        EXPECT_EQ(doc->Graphs[0].Count, 400);
        // rfind with start 0 finds only a match at the very beginning, so this is a prefix test.
        EXPECT_EQ(Read(doc->m_strPathName).rfind("#UMXGROTS", 0), 0u);
    }
}

TEST_F(PatternViewTest, AnEmitterFileWithBlanksInItsNameKeepsItThroughTheDocument)
{
    Open(Write("ring slot.dat", Row(3)));
    const std::string document = m_dir.filePath(QStringLiteral("ring slot.dop")).toStdString();
    ASSERT_EQ(doc->m_strPathName, document);
    // Both the file name and the curve name are quoted; without quotes the blank would split each
    // into two fields of the line.
    EXPECT_NE(Read(document).find("\r\n\"ring slot.dat\" \"ring slot.dat\" 1 1 1 1 1\r\n"), std::string::npos)
        << Read(document);
    // Saving and reopening shows that the reader accepts the quoting the writer produces.
    ASSERT_EQ(doc->Save(), 0);
    host.reset();
    Open(document);
    ASSERT_EQ(doc->GraphCount, 1);
    EXPECT_EQ(doc->Graphs[0].TFileName, "ring slot.dat");
    EXPECT_EQ(doc->Graphs[0].Count, 400);
}

TEST_F(PatternViewTest, ReduceGivenAsFiveIsStoredAsOne)
{
    const std::string path = ThreeCurveDocument();
    Open(path);
    ASSERT_EQ(doc->GraphCount, 3);
    // Mod1 holds the third number after the curve's name: 0, 5 and 1 in the file become 0, 1 and
    // 1.
    EXPECT_EQ(doc->Graphs[0].Mod1, 0);
    EXPECT_EQ(doc->Graphs[1].Mod1, 1);
    EXPECT_EQ(doc->Graphs[2].Mod1, 1);
    ASSERT_EQ(doc->Save(), 0) << doc->ErrorText;
    const std::string saved = Read(path);
    EXPECT_NE(saved.find("b.dat B 1 1 1 1 1"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("b.dat B 1 1 5"), std::string::npos) << saved;
}

TEST_F(PatternViewTest, SignalDocumentsAreRefusedWithTheTextNamingTheSignalViewer)
{
    // The spellings differ in case only, so the refusal must not depend on the case of the
    // extension.
    for (const char *name : {"signals.tos", "Signals.TOS", "mixed.ToS"}) {
        SCOPED_TRACE(name);
        Write("a.dat", Row(3));
        const std::string path = Write(name, "#UMXGROTS\n!Graphics parameters\n!Graphics data\na.dat A 1 1 1 1 1\n");
        Open(path);
        EXPECT_EQ(doc->GraphCount, 0);
        const std::string refusal =
            path + " is a document of UMXSIG (signals), not of UMX_PAT - open it in UMXSIG";
        EXPECT_EQ(doc->ErrorText, refusal);
        const std::vector<QString> texts = RecordTexts(*view);
        // The error is the only text drawn: no axis figures or legend beside it.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].toStdString(), "Error : " + refusal);
    }
}

TEST_F(PatternViewTest, HomeAndEndInDegreesMoveTheRangeAndRecomputeThePatterns)
{
    Open(ThreeCurveDocument());
    ASSERT_EQ(view->nXType, 1);
    // Both commands keep the width of the range, here 60 degrees. Home moves its start to 0,
    // giving 0 to 60, and End moves its end to 180, giving 120 to 180.
    const struct
    {
        const char *what;
        void (CPatternView::*command)();
        double from, to;
    } cases[] = {
        {"Home", &CPatternView::OnViewHome, 0, 60},
        {"End", &CPatternView::OnViewEnd, 120, 180},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from -30 to 30 with the automatic range off, since the previous
        // command has moved the range.
        view->Xmin = -30;
        view->Xmax = 30;
        view->nAFlagX = 0;
        (view.get()->*c.command)();
        EXPECT_DOUBLE_EQ(view->Xmin, c.from);
        EXPECT_DOUBLE_EQ(view->Xmax, c.to);
        EXPECT_DOUBLE_EQ(doc->Xmin, c.from);
        EXPECT_DOUBLE_EQ(doc->Xmax, c.to);
        EXPECT_EQ(doc->nAFlagX, 0);
        for (const GraphRecord &record : doc->Graphs) {
            ASSERT_EQ(record.Count, 400);
            // The curve's own end angles show that the patterns were computed anew and not just
            // shown over another range: 60 degrees must arrive as about 1.047 radians.
            EXPECT_NEAR(record.X.front(), c.from * 3.141592653589 / 180, 1e-12);
            EXPECT_NEAR(record.X.back(), c.to * 3.141592653589 / 180, 1e-12);
        }
    }
    // With the automatic range on, neither moves anything.
    view->nAFlagX = 1;
    view->Xmin = -30;
    view->OnViewHome();
    view->OnViewEnd();
    EXPECT_DOUBLE_EQ(view->Xmin, -30);
}

TEST_F(PatternViewTest, LegendCarriesNameAndFiguresInTheReduceAndPlainForms)
{
    Open(ThreeCurveDocument());
    ASSERT_EQ(doc->GraphCount, 3);
    // The forms differ in the name part: "- A " without Reduce, "-C;" with it. The groups accept
    // blanks because the figures are padded to a least width.
    const std::regex plain(R"(- A Knd =([ 0-9.e+-]{7,})dB; Kip =([ 0-9.e+-]{5,});)");
    const std::regex reduce(R"(-C; Knd =([ 0-9.e+-]{7,})dB; Kip =([ 0-9.e+-]{5,});)");
    for (const auto &c : {std::make_pair(0, &plain), std::make_pair(2, &reduce)}) {
        const std::string text = view->LegendText(c.first);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, *c.second)) << text;
        const c2DArray *array = doc->Array(c.first);
        // The legend prints rounded figures, so the tolerance is relative plus a fixed part that
        // still leaves room near 0 dB: at 10 dB it is 0.011.
        EXPECT_NEAR(std::stod(m[1].str()), 10 * std::log10(array->GetKND()), 1e-3 * std::fabs(array->GetKNDdB()) + 1e-3);
        EXPECT_NEAR(std::stod(m[2].str()), array->GetKip(), 0.06 * array->GetKip());
    }
    // A curve whose file fails shows its error as name and no figures.
    Write("bad.dat", "Frequence = 3 Ghz;\nN = 3;\n1.\n" + Emitter(1, 0, 0, 1, 0) + "\n");
    // The data file says N = 3 but holds one emitter line, so reading it fails. The curve stays in
    // the document with no points, and its name carries the error.
    Write("bad.dop", "#UMXGROTS\n!Graphics parameters\n!Graphics data\nbad.dat Bad 1 1 0 1 1\n");
    host.reset();
    Open(m_dir.filePath("bad.dop").toStdString());
    ASSERT_EQ(doc->GraphCount, 1);
    EXPECT_EQ(doc->Graphs[0].Count, 0);
    const std::string legend = view->LegendText(0);
    EXPECT_EQ(legend.rfind("- Error_when_read_bad.dat:_", 0), 0u) << legend;
    EXPECT_EQ(legend.back(), ' ');
}

TEST_F(PatternViewTest, ProgressDialogShowsPercentsAndElapsedTimeInItsFormats)
{
    // A larger unit appears only once its limit is passed: 60 s stays "60" and 3600 s stays "60:
    // 0", while 3661 s becomes " 1: 1: 1". Each part is padded with a blank to two places.
    const struct
    {
        int seconds;
        const char *text;
    } elapsed[] = {{0, " 0"}, {59, "59"}, {60, "60"}, {61, " 1: 1"}, {3600, "60: 0"}, {3661, " 1: 1: 1"},
                   {7322, " 2: 2: 2"}};
    for (const auto &e : elapsed)
        EXPECT_EQ(FormatElapsed(e.seconds), e.text) << e.seconds;

    // The second of three patterns half done, 3661 s after the start.
    doc = std::make_unique<CPatternDoc>();
    view = std::make_unique<CPatternView>();
    view->m_pDocument = doc.get();
    // The test plays the worker by setting the progress itself. The curve index counts from 0, so
    // 1 is shown as pattern 2. With 200 of 400 points done the pattern is at 50%, and the whole is
    // (1 + 0.5) / 3, also 50%.
    doc->Progress.SetCurveCount(3);
    doc->Progress.SetCurrentCurve(1);
    doc->Progress.StartPattern(400, 7);
    doc->Progress.SetDone(200);
    for (bool russian : {true, false}) {
        SCOPED_TRACE(russian ? "Russian" : "English");
        umxi18n::setLanguage(russian ? 1 : 2);
        view->tCalcStart.store(static_cast<long long>(std::time(nullptr)) - 3661);
        // Set before DoModal, because the dialog closes itself once it finds the flag at 0.
        bCalcPatternsBusy.store(1);
        std::map<std::string, QString> fields;
        int one = -1, all = -1;
        bool closedByHide = false;
        QString hideText;
        whenModalShown([&](QDialog *dialog) {
            // Lets the dialog's timer tick, so that the fields are filled before they are read.
            QTest::qWait(350);
            for (const char *name : {"IDC_EDIT1", "IDC_EDIT2", "IDC_EDIT_CURDIRPAT", "IDC_GRPAR_DATFILENAME",
                                     "IDC_EDIT_TIMEELAPS", "IDC_EDIT_NUMBEMITTERS"})
                if (auto *edit = dialog->findChild<QLineEdit *>(QString::fromLatin1(name)))
                    fields[name] = edit->text();
            one = dialog->findChild<QProgressBar *>(QStringLiteral("IDC_PROGRESS1"))->value();
            all = dialog->findChild<QProgressBar *>(QStringLiteral("IDC_PROGRESS2"))->value();
            saveScreenshot(dialog, QStringLiteral("pattern_progress") + (russian ? "_ru.png" : "_en.png"));
            auto *hide = dialog->findChild<QPushButton *>(QStringLiteral("IDCANCEL"));
            hideText = hide->text();
            // Neither the button nor close() may end the dialog while the flag is 1; the wait
            // afterwards gives a wrong closing time to show.
            hide->click();
            dialog->close();
            QTest::qWait(150);
            closedByHide = !dialog->isVisible();
            // The worker's end closes it at the next tick.
            bCalcPatternsBusy.store(0);
        });
        CThreadCalcDirPat dialog(nullptr);
        dialog.m_pView = view.get();
        // Ended by the worker's end: not accepted.
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_FALSE(closedByHide);
        EXPECT_EQ(hideText.toStdString(), russian ? "Скрыть" : "Hide");
        EXPECT_EQ(fields["IDC_EDIT1"].toStdString(), " 50.0%");
        EXPECT_EQ(fields["IDC_EDIT2"].toStdString(), " 50.0%");
        EXPECT_EQ(fields["IDC_EDIT_CURDIRPAT"].toStdString(), "2");
        EXPECT_EQ(fields["IDC_GRPAR_DATFILENAME"].toStdString(), "3");
        EXPECT_EQ(fields["IDC_EDIT_NUMBEMITTERS"].toStdString(), "7");
        // A second may pass between the start and the tick.
        const std::string time = fields["IDC_EDIT_TIMEELAPS"].toStdString();
        EXPECT_TRUE(time == " 1: 1: 1" || time == " 1: 1: 2") << time;
        EXPECT_EQ(one, 50);
        EXPECT_EQ(all, 50);
    }
}

TEST_F(PatternViewTest, AWorkerThatCannotStartShowsTheErrorInsteadOfWaiting)
{
    UmxMessageHook.store(&KeepMessage);
    {
        std::lock_guard<std::mutex> lock(g_messagesMutex);
        // The list is global and may still hold messages from an earlier test.
        g_messages.clear();
    }
    // No dialog is expected here. Should one appear, rejecting it tries to keep the test from
    // hanging, and the count below reports it.
    ModalWatch watch([](QDialog *dialog, int) { dialog->reject(); });
    Open(ThreeCurveDocument(), std::make_unique<RefusedStartView>());
    const std::string error = "Error when open thread for optimization All Partitional";
    EXPECT_EQ(watch.count(), 0);
    // The flag is shared by the whole process, so a failed start must leave it at 0 as a finished
    // calculation does.
    EXPECT_EQ(bCalcPatternsBusy.load(), 0);
    EXPECT_EQ(view->bPatternsReady.load(), 0);
    EXPECT_EQ(doc->ErrorText, error);
    {
        // The block frees the mutex before the view is drawn again; the hook takes the same mutex,
        // which cannot be locked twice by one thread.
        std::lock_guard<std::mutex> lock(g_messagesMutex);
        ASSERT_EQ(g_messages.size(), 1u);
        EXPECT_EQ(g_messages[0], error);
    }
    const std::vector<QString> texts = RecordTexts(*view);
    EXPECT_FALSE(Has(texts, kWait));
    EXPECT_TRUE(Has(texts, "Error : " + error));
}

TEST_F(PatternViewTest, HundredCalculationsInARowWhileTheDialogPollsEndCleanly)
{
    Open(ThreeCurveDocument(12));
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        // Marks the curves as changed before the reload, so that every round computes again
        // instead of keeping the finished patterns.
        view->CurvesChanged();
        view->ReloadGraphics();
        // ReloadGraphics must return only after the worker has ended, with the flag cleared and
        // all patterns ready. The ASSERTs stop at the first bad round, whose number the trace
        // gives.
        ASSERT_EQ(bCalcPatternsBusy.load(), 0);
        ASSERT_EQ(view->bPatternsReady.load(), 1);
        ASSERT_EQ(doc->GraphCount, 3);
        for (const GraphRecord &record : doc->Graphs)
            ASSERT_EQ(record.Count, 400);
    }
    // A view torn down right after a calculation returns without a dialog.
    view->OnDestroy();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PatternViewTest, PatternViewWithItsLegendInBothLanguages)
{
    for (bool russian : {true, false}) {
        umxi18n::setLanguage(russian ? 1 : 2);
        Open(ThreeCurveDocument(6));
        QTest::qWait(100);
        saveScreenshot(host.get(), QStringLiteral("pattern_view") + (russian ? "_ru.png" : "_en.png"));
        EXPECT_EQ(view->bPatternsReady.load(), 1);
        // The widget goes before the next Open replaces the document and view it shows.
        host.reset();
    }
}

}  // namespace
