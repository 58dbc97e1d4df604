// The kernel's view printed: it shows nothing but its background, and on
// paper that is the paper, whatever colour the window has.
#include "kernelwindowapp.h"
#include "mfcviewwidget.h"
#include "plavo_hdoc.h"
#include "plavo_hview.h"
#include "printedpage.h"
#include "viewprinting.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QTemporaryDir>

namespace {

// Prints a view with an empty document to a PDF and checks that the page comes out almost wholly
// white, although a grab of the same view in its widget is dark.
TEST(KernelViewPrinting, PrintedPageIsPaperNotTheWindowsDarkBlock)
{
    StartKernelWindowApplication("umxkprinttest");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CPlavo_HDoc doc;
    CPlavo_HView view;
    view.m_pDocument = &doc;
    view.SetScrollSizes(MM_HIMETRIC, SIZE{18000, 18000}, SIZE{18000, 18000}, SIZE{18000, 18000});
    MfcViewWidget widget;
    widget.setView(&view);
    widget.resize(900, 600);
    widget.show();
    const QImage window = widget.grab().toImage();
    // Lightness runs from 0 to 255, so under 80 is plainly dark. A light window would let the
    // white check at the end pass without telling anything.
    ASSERT_LT(QColor(window.pixel(450, 300)).lightness(), 80) << "the window is not dark: nothing to tell apart";

    const QString pdf = dir.filePath("task.pdf");
    ASSERT_TRUE(printViewToFile(&view, pdf));
    widget.setView(nullptr);
    view.m_pDocument = nullptr;
    PdfPage page;
    READ_PDF_PAGE_OR_SKIP(pdf, page);
    SavePagePicture(page, QStringLiteral("kernel_printed_page.png"));
    EXPECT_GT(WhiteShare(page, QRectF(QPointF(0, 0), page.size)), 0.98) << "the page is a block of the window's colour";
}

}  // namespace
