// What the viewer writes of a pane: animations through the real export
// dialog, the rules of its proposals, series saved over their own file,
// pages printed to PDF and read back.
#include "animationexport.h"
#include "animationexportdialog.h"
#include "fielddocument.h"
#include "filedialoganswer.h"
#include "modalanswers.h"
#include "modalwatch.h"
#include "panetesthelpers.h"
#include "umxi18n.h"
#include "viewcommands.h"
#include "viewpage.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QMainWindow>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace {

using fluxtest::FrameSpec;
using umxflux::FieldPane;

// Builds small series whose frames can be told apart by number, opens them in a pane and runs the
// viewer's export, save and print commands on them. Commands that open dialogs block until these
// close, so each test sets up its answers first and looks at the results after the call returns.
// Results are checked from outside where possible: files are decoded or reopened, and messages are
// read from the status bar or from the boxes. The fixture shares the folder, the path of the
// opened file and the window, and resets language and settings after each test.
FrameSpec Frame(int nT)
{
    FrameSpec spec;
    spec.nX = 4;
    spec.nY = 3;
    spec.nT = nT;
    for (int k = 0; k < spec.nX * spec.nY; ++k)
        spec.values.push_back(0.25 * (k - 4) + nT);  // exact in 4-byte floats
    return spec;
}

// Frame index k carries nT 10 * (k + 1), so indexes 0, 1, 2 hold 10, 20, 30. The tests rely on
// this to tell which frame was read back.
std::vector<FrameSpec> Frames(int count)
{
    std::vector<FrameSpec> specs;
    for (int k = 0; k < count; ++k)
        specs.push_back(Frame(10 * (k + 1)));
    return specs;
}

// The GIF delays of every frame, read from the graphic control extensions.
std::vector<int> GifDelays(const QByteArray &gif)
{
    std::vector<int> delays;
    // The three bytes are the extension introducer, its label and the block size 4. The byte at +
    // 3 holds flags; the delay follows as two bytes, low one first, so 64 00 in hex reads as 100
    // hundredths of a second.
    for (qsizetype at = gif.indexOf("\x21\xF9\x04"); at >= 0; at = gif.indexOf("\x21\xF9\x04", at + 1))
        delays.push_back(uchar(gif[at + 4]) | uchar(gif[at + 5]) << 8);
    return delays;
}

class ViewCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The expected titles and messages in these tests are the Russian ones, so the language
        // must be set before a command builds its texts.
        umxi18n::setLanguage(1);
        window.resize(500, 400);
    }
    void TearDown() override
    {
        // The language is shared by the whole program and would otherwise carry over into the next
        // test.
        umxi18n::setLanguage(2);
        umxflux::settingsStore().clear();  // the next test starts from the defaults
    }

    // Keeps the written file's path in the fixture, so a test can later save over that file or
    // damage it while the pane has it open.
    std::unique_ptr<FieldPane> Open(const QString &name, int frames)
    {
        path = folder.Write(name, panetest::SeriesText(Frames(frames)));
        return panetest::OpenPane(path);
    }

    // Members are destroyed in reverse order, so the window goes before the folder. The panes are
    // locals of the tests and are gone before either.
    fluxtest::Folder folder;
    QString path;
    QMainWindow window;
};

TEST(ExportRules, FrameListsDelaysAndProposals)
{
    using umxflux::exportFrameList;
    // First and last count from 1 and the result from 0: frame 2 becomes index 1, then 4 and 7
    // follow; 10 would lie past the last index, 9.
    EXPECT_EQ(exportFrameList(2, 10, 3), (std::vector<int>{1, 4, 7}));
    EXPECT_EQ(exportFrameList(1, 10, 3), (std::vector<int>{0, 3, 6, 9})) << "the last frame when the step lands on it";
    EXPECT_EQ(exportFrameList(1, 4, 1), (std::vector<int>{0, 1, 2, 3}));
    // A first frame after the last gives an empty list, not a reversed one.
    EXPECT_TRUE(exportFrameList(5, 3, 1).empty());

    // Hundredths: 100 at 1 fps and below, else 100 / fps but never under 2.
    for (const auto &[fps, delay] : {std::pair{0, 100}, {1, 100}, {2, 50}, {25, 4}, {30, 3}, {33, 3}, {49, 2}, {50, 2}})
        EXPECT_EQ(umxflux::gifDelay(fps), delay) << fps << " fps";
    // About 200 frames from 400 on.
    for (const auto &[count, step] : {std::pair{1, 1}, {399, 1}, {400, 2}, {450, 2}, {1000, 5}})
        EXPECT_EQ(umxflux::proposedExportStep(count), step) << count << " frames";
    // The view's own width is kept between 160 and 960 pixels, and both limits are tried exactly
    // as well as from outside.
    for (const auto &[view, width] : {std::pair{100, 160}, {160, 160}, {500, 500}, {960, 960}, {1200, 960}})
        EXPECT_EQ(umxflux::proposedExportWidth(view), width) << view << " pixels";
    // Numbers are padded to four digits but never cut, so 12345 keeps all five. The name's own .ex
    // stays in front of the number.
    EXPECT_EQ(umxflux::exportPngName(QStringLiteral("run.ex"), 3), QStringLiteral("run.ex_0003.png"));
    EXPECT_EQ(umxflux::exportPngName(QStringLiteral("run"), 12345), QStringLiteral("run_12345.png"));
}

TEST(ExportRules, DialogProposesStepRateAndWidthFromThePane)
{
    struct Case
    {
        int frames, speed, view;
        int step, fps, width;
    };
    // The three cases cover a long series with a wide view, the last count that still gets step 1
    // with a narrow view, and a short series where nothing is limited.
    for (const Case &c : {Case{450, 10, 1200, 2, 10, 960}, Case{399, 60, 100, 1, 50, 160}, Case{3, 25, 400, 1, 25, 400}}) {
        // The rate is capped here, before the dialog gets it: speed 60 goes in as 50, which is why
        // 50 is expected back.
        umxflux::AnimationExportDialog dialog(c.frames, std::min(c.speed, 50), c.view);
        EXPECT_EQ(dialog.step(), c.step) << c.frames;
        EXPECT_EQ(dialog.fps(), c.fps);
        EXPECT_EQ(dialog.pictureWidth(), c.width);
        EXPECT_EQ(dialog.firstFrame(), 1);
        EXPECT_EQ(dialog.lastFrame(), c.frames);
        EXPECT_TRUE(dialog.gif());
    }
}

TEST_F(ViewCommands, PngExportOfEveryThirdFrameFromTheSecondWritesThreeNumberedFiles)
{
    auto pane = Open(QStringLiteral("run.ex.frames"), 12);
    // Index 5 is not among the exported ones, so the return to it at the end shows up in the
    // recorded list.
    pane->setFrameIndex(5);
    // Starting with the current index gives back() something to compare with on the first signal.
    // Signals that leave the frame unchanged add nothing, so the list holds only real moves.
    std::vector<int> shown{5};
    QObject::connect(pane.get(), &FieldPane::stateChanged, [&] {
        if (shown.back() != pane->frameIndex)
            shown.push_back(pane->frameIndex);
    });
    const QString target = folder.Path(QStringLiteral("png"));
    ASSERT_TRUE(QDir().mkpath(target));

    QString folderTitle;
    // One handler serves every dialog of the export in turn. The progress dialog is left alone,
    // since closing it would disturb the export; an unknown dialog fails the test and is rejected
    // so that the run does not hang on it.
    ModalWatch watch([&](QDialog *dialog, int) {
        if (auto *options = dynamic_cast<umxflux::AnimationExportDialog *>(dialog)) {
            options->findChild<QComboBox *>(QStringLiteral("format"))->setCurrentIndex(1);
            // Positions 2 to 10 in steps of 3 are 2, 5 and 8, because 11 is past the end; as
            // indexes these are 1, 4 and 7.
            options->findChild<QSpinBox *>(QStringLiteral("first"))->setValue(2);
            options->findChild<QSpinBox *>(QStringLiteral("last"))->setValue(10);
            options->findChild<QSpinBox *>(QStringLiteral("step"))->setValue(3);
            options->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        } else if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
            folderTitle = files->windowTitle();
            answerFileDialog(files, target);
        } else if (!qobject_cast<QProgressDialog *>(dialog)) {
            ADD_FAILURE() << "unexpected " << dialog->windowTitle().toStdString();
            dialog->reject();
        }
    });
    umxflux::exportPaneAnimation(&window, pane.get());

    EXPECT_EQ(folderTitle, QStringLiteral("Папка для кадров PNG"));
    const QStringList written = QDir(target).entryList(QDir::Files, QDir::Name);
    // Files are numbered by their place in the export, not by frame index, and the series suffix
    // .frames is dropped from the name.
    EXPECT_EQ(written, (QStringList{"run.ex_0001.png", "run.ex_0002.png", "run.ex_0003.png"}));
    for (const QString &name : written)
        EXPECT_FALSE(QImage(QDir(target).filePath(name)).isNull()) << name.toStdString();
    EXPECT_EQ(shown, (std::vector<int>{5, 1, 4, 7, 5})) << "frames 2, 5 and 8 counted from 1, then back";
    EXPECT_FALSE(pane->playing);
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Записано: ") + QDir::toNativeSeparators(target));
}

TEST_F(ViewCommands, CancellingAGifExportKeepsAShorterGifAndReportsTheAbort)
{
    auto pane = Open(QStringLiteral("run.frames"), 6);
    pane->setFrameIndex(2);
    const QString gif = folder.Path(QStringLiteral("run.gif"));
    int framesShown = 0;
    // This counts signals, and the equality makes the cancel happen once, on the third. The
    // progress dialog is looked up as a child of the window at that moment, because it does not
    // exist before the export starts.
    QObject::connect(pane.get(), &FieldPane::stateChanged, [&] {
        // The user presses "Прервать" while the second frame is written.
        if (++framesShown == 3)
            if (auto *progress = window.findChild<QProgressDialog *>())
                progress->cancel();
    });
    QString warning;
    ModalWatch watch([&](QDialog *dialog, int) {
        if (dynamic_cast<umxflux::AnimationExportDialog *>(dialog)) {
            // GIF is the dialog's proposal, so accepting it unchanged is enough here.
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        } else if (qobject_cast<QFileDialog *>(dialog)) {
            answerFileDialog(dialog, gif);
        } else if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            // The text is copied while the box still exists; accepting the box then lets the
            // export call return.
            warning = box->text();
            box->accept();
        } else if (!qobject_cast<QProgressDialog *>(dialog)) {
            ADD_FAILURE() << "unexpected " << dialog->windowTitle().toStdString();
            dialog->reject();
        }
    });
    umxflux::exportPaneAnimation(&window, pane.get());
    EXPECT_EQ(warning, QStringLiteral("Экспорт прерван: прервано"));
    QImageReader reader(gif);
    EXPECT_EQ(reader.imageCount(), 2) << "the frames written before the cancel, ended properly";
    // An aborted export also has to bring the user's frame back.
    EXPECT_EQ(pane->frameIndex, 2);
}

TEST_F(ViewCommands, GifExportDecodesWithTheDelayOfItsRateAndTheRequestedWidth)
{
    auto pane = Open(QStringLiteral("run.frames"), 4);
    // The three rates cover the slowest delay, a division that is rounded down (100 / 33 gives 3)
    // and the shortest delay allowed.
    for (const auto &[fps, delay] : {std::pair{1, 100}, {33, 3}, {50, 2}}) {
        const QString gif = folder.Path(QStringLiteral("run%1.gif").arg(fps));
        // Filled beforehand so that the check below proves a successful export clears the text,
        // rather than finding it empty by chance.
        QString error = QStringLiteral("stale");
        ASSERT_TRUE(umxflux::exportAnimation(pane.get(), {0, 1, 3}, gif, true, fps, 200, &error, nullptr))
            << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
        QFile file(gif);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // One delay per written frame: the list 0, 1, 3 skips an index, yet the file holds three
        // frames with equal delays.
        EXPECT_EQ(GifDelays(file.readAll()), (std::vector<int>{delay, delay, delay})) << fps << " fps";
        QImageReader reader(gif);
        EXPECT_EQ(reader.imageCount(), 3);
        EXPECT_EQ(reader.read().width(), 200);
    }
    QString error;
    const QString empty = folder.Path(QStringLiteral("none.gif"));
    // Nothing to export counts as success, so callers cannot take a true result as proof that a
    // file exists.
    EXPECT_TRUE(umxflux::exportAnimation(pane.get(), {}, empty, true, 10, 200, &error, nullptr));
    EXPECT_FALSE(QFile::exists(empty)) << "an empty list writes nothing";
}

TEST_F(ViewCommands, AViewWithoutPictureStopsExportAndPrintingWithTheirMessages)
{
    auto pane = Open(QStringLiteral("run.frames"), 3);
    // A hidden pane yields no picture, which brings about the failure that both commands have to
    // report.
    pane->hide();
    QString error;
    EXPECT_FALSE(umxflux::exportAnimation(pane.get(), {0, 1}, folder.Path(QStringLiteral("a.gif")), true, 10, 200,
                                          &error, nullptr));
    EXPECT_EQ(error, QStringLiteral("не удалось снять кадр"));

    ModalAnswers answers;
    QPrinter printer(QPrinter::HighResolution);
    // With false the command goes for the print dialog instead of the preview; the missing picture
    // must be noticed before that dialog opens.
    umxflux::printPane(&window, &printer, pane.get(), false);
    ASSERT_EQ(answers.boxes().size(), 1);
    EXPECT_EQ(answers.boxes()[0].title, QStringLiteral("UmxFlux"));
    EXPECT_EQ(answers.boxes()[0].text,
              QStringLiteral("Не удалось получить изображение вида (окно свёрнуто или графика не запущена)."));
    EXPECT_TRUE(answers.unexpected().isEmpty()) << "no print dialog after the warning";
    // The page painter reports the failure itself too, without a message box.
    EXPECT_FALSE(umxflux::paintViewPage(&printer, pane.get()));
}

TEST_F(ViewCommands, SeriesSavedOverItsOwnFileIsReadAgainFrameByFrame)
{
    auto pane = Open(QStringLiteral("run.ex.frames"), 4);  // 8-byte values: the saved copy is shorter
    ModalAnswers answers;
    // The answer is the very file the pane is reading from, so the command has to replace its own
    // source.
    answers.chooseFile(path);
    umxflux::savePaneSeries(&window, pane.get());
    ASSERT_EQ(answers.fileQuestions().size(), 1);
    EXPECT_EQ(answers.fileQuestions()[0].proposed, path) << "a series proposes its own path";
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Записано тактов: 4"));
    EXPECT_TRUE(pane->document->isSeries());
    // Every frame is visited because positions taken from the old, longer file would not fit the
    // new one; each number and value shows that the right frame was read.
    for (int k = 0; k < 4; ++k) {
        pane->setFrameIndex(k);
        ASSERT_TRUE(pane->currentFrame) << "frame " << k;
        EXPECT_EQ(pane->currentFrame->header.nT, 10 * (k + 1));
        EXPECT_EQ(pane->currentFrame->header.Accuracy, 4) << "read from the new file";
        const FrameSpec expected = Frame(10 * (k + 1));
        // Exact comparison works since the quarter steps survive the change from 8-byte to 4-byte
        // values.
        EXPECT_EQ(std::vector<double>(pane->currentFrame->values.begin(), pane->currentFrame->values.end()),
                  expected.values);
    }
}

TEST_F(ViewCommands, AnUnreadableFrameIsLeftOutAndCountedAsSkipped)
{
    auto pane = Open(QStringLiteral("run.frames"), 4);
    // The damage must hit a frame that is not in memory yet, otherwise the save could use the good
    // copy. The current frame is therefore avoided: index 2 is taken if 1 is shown, else 1.
    const int damaged = pane->frameIndex == 1 ? 2 : 1;
    ASSERT_FALSE(pane->document->isCached(damaged));
    // The line end after the damaged frame's first row, once the index is taken.
    const FrameSpec spec = Frame(10 * (damaged + 1));
    // The sum skips the whole frames before the damaged one, then its header and first row, with
    // two bytes after each of the first two parts. A row is 4 values of 8 bytes, 32 bytes; the
    // peek below confirms that the sum lands on a line end.
    const qint64 offset = qint64(panetest::SeriesText(Frames(damaged)).size()) + 2
                        + qint64(fluxtest::HeaderText(spec).size()) + 2 + spec.nX * 8;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset));
    ASSERT_EQ(file.peek(2), QByteArray("\r\n"));
    // peek() leaves the position where it was, so these two bytes replace the line end. The file
    // keeps its length, and the frames behind keep their offsets.
    file.write("XX");
    file.close();

    const QString copy = folder.Path(QStringLiteral("copy.frames"));
    ModalAnswers answers;
    answers.chooseFile(copy);
    umxflux::savePaneSeries(&window, pane.get());
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Записано тактов: 3, пропущено нечитаемых: 1"));
    // A separate document reads the copy, so the count comes from the file and not from the pane's
    // state.
    umxflux::FieldDocument reread;
    ASSERT_TRUE(reread.open(copy));
    EXPECT_EQ(reread.frameCount(), 3);
}

TEST_F(ViewCommands, SeriesAndImageNamesComeFromTheDocument)
{
    // The suffix is added only when missing, and its case does not matter: .FRAMES is accepted and
    // left as typed.
    EXPECT_EQ(umxflux::suggestedSeriesPath(QStringLiteral("/d/run.ex")), QStringLiteral("/d/run.ex.frames"));
    EXPECT_EQ(umxflux::suggestedSeriesPath(QStringLiteral("/d/run.ex.FRAMES")), QStringLiteral("/d/run.ex.FRAMES"));

    auto pane = Open(QStringLiteral("run.ex.frames"), 2);
    ModalAnswers answers;
    const QString noSuffix = folder.Path(QStringLiteral("pictures/view"));
    // The folder is made first, so the failure below comes from the name without a suffix and not
    // from a missing folder.
    ASSERT_TRUE(QDir().mkpath(folder.Path(QStringLiteral("pictures"))));
    answers.chooseFile(noSuffix);
    umxflux::savePaneImage(&window, pane.get());
    ASSERT_EQ(answers.fileQuestions().size(), 1);
    // With no folder remembered yet, the proposal lies beside the document, with .frames replaced
    // by .png.
    EXPECT_EQ(answers.fileQuestions()[0].proposed, folder.Path(QStringLiteral("run.ex.png")));
    ASSERT_EQ(answers.boxes().size(), 1);
    EXPECT_EQ(answers.boxes()[0].text, QStringLiteral("Не удалось записать ") + noSuffix);
    EXPECT_EQ(umxflux::settingsStore().value(QStringLiteral("ImageDir")).toString(),
              folder.Path(QStringLiteral("pictures")))
        << "the folder is kept even when the write fails";

    // Forgets the first round's questions and boxes, so that index 0 below means the second file
    // dialog.
    answers.clear();
    const QString png = folder.Path(QStringLiteral("pictures/view.png"));
    answers.chooseFile(png);
    umxflux::savePaneImage(&window, pane.get());
    EXPECT_EQ(answers.fileQuestions()[0].proposed, folder.Path(QStringLiteral("pictures/run.ex.png")))
        << "the next proposal starts in the folder used last";
    EXPECT_FALSE(QImage(png).isNull());
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("Сохранено: ") + QDir::toNativeSeparators(png));
}

// The page printed to a PDF file: its caption read back as text, the view
// picture found below it when the page is rendered.
TEST_F(ViewCommands, PrintedPageCarriesTheCaptionAndThePicture)
{
    auto pane = Open(QStringLiteral("run.frames"), 3);
    // Index 1 carries nT 20, the number the caption is searched for.
    pane->setFrameIndex(1);
    ASSERT_FALSE(pane->timeText.isEmpty());
    const QString pdf = folder.Path(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(umxflux::paintViewPage(&printer, pane.get()));

    QProcess text;
    // The final dash sends the text to standard output, where it is read without another file.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!text.waitForStarted())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(text.waitForFinished());
    const QString caption = QString::fromUtf8(text.readAllStandardOutput()).trimmed();
    // The text layer of the embedded face leaves out "=", so it is not asked for.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^run\\.frames +nT +=? *20 ; t +=? *0\\.25 ns;")).match(caption).hasMatch())
        << caption.toStdString();

    QProcess render;
    // 30 dots per inch keeps the picture small and is enough for a shape and a colour. The tool
    // adds the page number and .png to the prefix.
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("30"), pdf, folder.Path("page")});
    ASSERT_TRUE(render.waitForFinished());
    const QStringList pages = QDir(folder.Path(QString())).entryList({QStringLiteral("page*.png")});
    // One picture is written per page, so a single match also proves that the print has one page;
    // page.pdf does not fit the pattern.
    ASSERT_EQ(pages.size(), 1);
    const QImage page(folder.Path(pages[0]));
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height()) << "landscape";
    // The view's dark background fills the middle of the page.
    const QColor middle = page.pixelColor(page.width() / 2, page.height() / 2);
    // Lightness runs from 0 to 255 and blank paper would give 255, so a dark middle means the view
    // was really painted.
    EXPECT_LT(middle.lightness(), 128) << middle.name().toStdString();
}

TEST_F(ViewCommands, PrintingWithoutAPrinterWritesThePageToTheChosenPdfFile)
{
    auto pane = Open(QStringLiteral("run.frames"), 2);
    const QString pdf = folder.Path(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    // A file name ending in .pdf switches QPrinter to PDF output, so the test needs no installed
    // printer.
    printer.setOutputFileName(pdf);
    QString title;
    // Accepting the dialog stands for the user pressing Print; the title is kept to check
    // afterwards which dialog it was.
    ModalWatch watch([&](QDialog *dialog, int) {
        title = dialog->windowTitle();
        dialog->accept();
    });
    umxflux::printPane(&window, &printer, pane.get(), false);
    EXPECT_EQ(title, QStringLiteral("Печать"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the print job went to the file";
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
}

TEST_F(ViewCommands, PreviewPaintsOnePageAndStopsPaintingOnceThePaneIsGone)
{
    auto pane = Open(QStringLiteral("run.frames"), 3);
    QPrinter printer(QPrinter::HighResolution);
    // Stays at -1 if the preview widget is never found, which differs from a preview with no
    // pages.
    int pages = -1;
    QString title;
    QSize size;
    ModalWatch watch([&](QDialog *dialog, int) {
        title = dialog->windowTitle();
        size = dialog->size();
        auto *preview = dialog->findChild<QPrintPreviewWidget *>();
        if (preview) {
            pages = preview->pageCount();
            // The pane is destroyed while the preview is still open, and only after the page count
            // was read. The repaint that follows must then do without the pane instead of using a
            // dead pointer.
            pane.reset();
            preview->updatePreview();  // asks for the page once more
        }
        dialog->reject();
    });
    umxflux::printPane(&window, &printer, pane.get(), true);
    // Shows that the handler really got as far as destroying the pane; without this the repaint
    // case could be skipped unnoticed.
    EXPECT_FALSE(pane);
    EXPECT_EQ(title, QStringLiteral("Предварительный просмотр"));
    EXPECT_EQ(size, QSize(1000, 760));
    EXPECT_EQ(pages, 1);
}

}  // namespace
