/*
 * Prints a SquareView to a PDF, to an image and through the page set-up, print and preview
 * dialogs, then checks both the output and what the view was told while drawing. The dialog calls
 * block, so a DialogAnswer must exist before them: its timer fires in the dialog's own event loop
 * and closes it. The PDF is rendered by an external program if one is installed; without it the
 * test ends after checking the file's signature.
 */
#include "cpen.h"
#include "testviews.h"
#include "viewprinting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

// The tolerance applies to each channel on its own, and alpha is not compared.
bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(ViewPrinting, PrintToFileWritesAPdfThatShowsTheDrawing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("view.pdf"));
    SquareView view;
    ASSERT_TRUE(printViewToFile(&view, pdf));
    EXPECT_TRUE(view.printing) << "the view must see the printing flag";

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    file.close();

    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // GTEST_SKIP leaves the test here, so only the pixel checks are lost; the checks above have
    // already run.
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed: the PDF was not rendered";
    const QString prefix = dir.filePath(QStringLiteral("page"));
    QProcess render;
    // At 72 dots per inch one pixel is one point. With -singlefile no page number is added to the
    // name, so the output is exactly prefix plus ".ppm".
    render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QStringLiteral("1"),
                            QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, prefix});
    ASSERT_TRUE(render.waitForFinished(30000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const QImage page(prefix + QStringLiteral(".ppm"));
    ASSERT_FALSE(page.isNull());

    // The square spans 2..12 cm from the printable area's corner; whatever
    // the margins, 8 cm from the paper's corner lies inside it, and the
    // paper's corner itself stays blank. Paper takes the colour as it is,
    // not the dark screen's version of it.
    const int inside = static_cast<int>(std::lround(80 / 25.4 * 72));
    // 80 mm / 25.4 * 72 is 226.8, so the probe is pixel 227 on both axes.
    EXPECT_TRUE(near(page.pixelColor(inside, inside), QColor(255, 0, 0), 3))
        << "got " << page.pixelColor(inside, inside).name().toStdString();
    EXPECT_TRUE(near(page.pixelColor(2, 2), QColor(255, 255, 255), 3));
}

TEST(ViewPrinting, PrintToFileRefusesNoViewOrNoName)
{
    SquareView view;
    EXPECT_FALSE(printViewToFile(nullptr, QStringLiteral("x.pdf")));
    EXPECT_FALSE(printViewToFile(&view, QString()));
    EXPECT_EQ(view.draws, 0);
}

TEST(ViewPrinting, EveryPageGetsAFreshHimetricContextAtTheDeviceDpi)
{
    SquareView view;
    // Differs from the mode expected below, so the check proves that rendering does not take over
    // the view's own mode.
    view.m_nMapMode = MM_TEXT;
    int prepared = 0;
    view.onDraw = [&](CDC *pDC) {
        EXPECT_EQ(pDC->GetMapMode(), MM_HIMETRIC);
        EXPECT_EQ(pDC->m_ptVpOrg.x, 0);
        EXPECT_EQ(pDC->m_pPen, nullptr) << "nothing selected on an earlier page may remain";
        // Static, so the pen outlives both contexts. It is left selected, which the second page
        // would notice if the context were reused.
        static CPen pen(PS_SOLID, 10, RGB(0, 0, 0));
        pDC->SelectObject(&pen);
        ++prepared;
    };
    QImage page(900, 900, QImage::Format_RGB32);
    // 23622 dots per metre is 600 dpi: 600 / 0.0254, rounded.
    page.setDotsPerMeterX(23622);
    page.setDotsPerMeterY(23622);
    page.fill(Qt::white);
    renderViewToPainter(&page, &view);
    renderViewToPainter(&page, &view);
    EXPECT_EQ(prepared, 2);
    EXPECT_TRUE(view.printing);
    // 100000 units of 0.01 mm make one metre, which maps to the 23622 dots of a metre. The
    // vertical extent is negative because y points up in MM_HIMETRIC.
    EXPECT_EQ(view.windowExt.cx, 100000);
    EXPECT_EQ(view.viewportExt.cx, 23622);
    EXPECT_EQ(view.viewportExt.cy, -23622);
    // A null view has to be tolerated; returning without a crash is the whole check.
    renderViewToPainter(&page, nullptr);
}

// Answers the next modal dialog: records it, then accepts or rejects it.
class DialogAnswer
{
public:
    DialogAnswer(bool accept, std::function<void(QDialog *)> inspect = {})
    {
        // Capturing this is fine because timer_ is a member: it dies with the object, so no
        // timeout can come later.
        QObject::connect(&timer_, &QTimer::timeout, [this, accept, inspect] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before the dialog closes, so one DialogAnswer never answers a second dialog.
            // Until a dialog is found the timer keeps firing every 20 ms.
            timer_.stop();
            title = dialog->windowTitle();
            if (inspect)
                inspect(dialog);
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        timer_.start(20);
    }

    QString title;

private:
    QTimer timer_;
};

TEST(ViewPrinting, PageSetupAndPrintShareOnePrinterAndCancelPrintsNothing)
{
    QPrinter *setupPrinter = nullptr;
    {
        DialogAnswer answer(false, [&](QDialog *dialog) {
            if (auto *setup = qobject_cast<QPageSetupDialog *>(dialog))
                setupPrinter = setup->printer();
        });
        EXPECT_FALSE(printSetup(nullptr));
        EXPECT_EQ(answer.title, QStringLiteral("Print Setup"));
    }
    // Stays null if no dialog came up or it was of another type, and the comparison below would
    // then mean nothing.
    ASSERT_NE(setupPrinter, nullptr);

    SquareView view;
    QPrinter *printPrinter = nullptr;
    {
        DialogAnswer answer(false, [&](QDialog *dialog) {
            if (auto *print = qobject_cast<QPrintDialog *>(dialog))
                printPrinter = print->printer();
        });
        EXPECT_FALSE(printView(nullptr, &view, QStringLiteral("task.tpl")));
        EXPECT_EQ(answer.title, QStringLiteral("Print"));
    }
    EXPECT_EQ(printPrinter, setupPrinter) << "page set-up must carry over to printing";
    EXPECT_EQ(printPrinter->docName(), QStringLiteral("task.tpl"));
    EXPECT_EQ(view.draws, 0) << "a cancelled print dialog prints nothing";
    // No DialogAnswer is alive here, so a missing view must be refused before any dialog opens.
    EXPECT_FALSE(printView(nullptr, nullptr, QString()));
}

TEST(ViewPrinting, PreviewRendersThePrintingViewAndAnswersTrue)
{
    SquareView view;
    DialogAnswer answer(false);
    EXPECT_TRUE(printPreviewView(nullptr, &view, QStringLiteral("signals.tos")));
    EXPECT_EQ(answer.title, QStringLiteral("Print Preview"));
    // How often the preview repaints is not fixed, so the test asks only for at least one draw.
    EXPECT_GT(view.draws, 0);
    EXPECT_TRUE(view.printing);
    EXPECT_FALSE(printPreviewView(nullptr, nullptr, QString()));
}

}  // namespace
