/*
 * Draws a view through a CDC onto a printer, a preview page or a PDF file. Every output path ends
 * in renderViewToPainter, which sets up the painter and the mapping before it calls the view's
 * OnDraw. The dialogs work on one lazily created printer, while PDF output uses its own.
 */
#include "viewprinting.h"

#include "cdc.h"
#include "cview.h"

#include <QCoreApplication>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

QPrinter *g_sharedPrinter = nullptr;

// Clears the pointer too, so that a later sharedPrinter call would create a new printer and not
// return a deleted one.
void destroySharedPrinter()
{
    delete g_sharedPrinter;
    g_sharedPrinter = nullptr;
}

// Created on first use; goes with the application, before the platform
// print support does.
QPrinter *sharedPrinter()
{
    if (!g_sharedPrinter) {
        g_sharedPrinter = new QPrinter(QPrinter::HighResolution);
        // Registered only in the branch that creates the printer, so each printer gets one
        // clean-up call when the application object is destroyed.
        qAddPostRoutine(destroySharedPrinter);
    }
    return g_sharedPrinter;
}

}  // namespace

void renderViewToPainter(QPaintDevice *device, CView *view)
{
    if (!view || !device)
        return;
    QPainter painter(device);
    // A printer or file that could not be opened: Qt has said so, and there
    // is nothing to draw on.
    if (!painter.isActive())
        return;
    {
        // The inner block destroys the CDC, which refers to the painter, before painter.end() is
        // called.
        CDC dc;
        dc.AttachPainter(&painter, device);
        dc.m_bPrinting = TRUE;
        dc.SetMapMode(MM_HIMETRIC);
        dc.SetViewportOrg(0, 0);
        view->OnDraw(&dc);
    }
    painter.end();
}

BOOL printView(QWidget *parent, CView *view, const QString &documentName)
{
    if (!view)
        return FALSE;
    QPrinter *printer = sharedPrinter();
    printer->setDocName(documentName);
    QPrintDialog dialog(printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    if (dialog.exec() != QDialog::Accepted)
        return FALSE;
    renderViewToPainter(printer, view);
    return TRUE;
}

BOOL printPreviewView(QWidget *parent, CView *view, const QString &documentName)
{
    if (!view)
        return FALSE;
    QPrinter *printer = sharedPrinter();
    printer->setDocName(documentName);
    QPrintPreviewDialog dialog(printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print Preview"));
    // The preview may ask for its pages repeatedly, for example after a change of page settings,
    // so the view must stay alive until exec returns.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [view](QPrinter *target) { renderViewToPainter(target, view); });
    dialog.exec();
    return TRUE;
}

BOOL printSetup(QWidget *parent)
{
    QPageSetupDialog dialog(sharedPrinter(), parent);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    return dialog.exec() == QDialog::Accepted ? TRUE : FALSE;
}

BOOL printViewToFile(CView *view, const QString &fileName)
{
    if (!view || fileName.isEmpty())
        return FALSE;
    // A local printer keeps the PDF format and file name out of the shared one, where later print
    // jobs would inherit them.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    renderViewToPainter(&printer, view);
    return TRUE;
}
