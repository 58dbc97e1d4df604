// Copying, saving and printing the active pane's picture, and the view
// parameters dialog. Each handler finds the active pane itself.
#include "mainwindow.h"

#include "fieldpane.h"
#include "parametersdialog.h"
#include "viewcommands.h"

namespace umxflux {

void MainWindow::copyImage()
{
    copyPaneImage(this, activePane());
}

void MainWindow::saveImage()
{
    savePaneImage(this, activePane());
}

void MainWindow::saveFrameSeries()
{
    savePaneSeries(this, activePane());
}

void MainWindow::exportAnimationDialog()
{
    exportPaneAnimation(this, activePane());
}

void MainWindow::printView(bool preview)
{
    printPane(this, printer.get(), activePane(), preview);
}

void MainWindow::pageSetup()
{
    setUpPage(this, printer.get());
}

void MainWindow::showParameters()
{
    FieldPane *pane = activePane();
    if (!pane)
        return;
    editPaneParameters(this, pane);
    updateActions();
}

}  // namespace umxflux
