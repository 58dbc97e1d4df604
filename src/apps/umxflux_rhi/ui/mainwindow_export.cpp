// Copying, saving and printing the active pane's picture, and the view
// parameters dialog. Each handler finds the active pane itself.
#include "mainwindow.h"

#include "fieldpane.h"

namespace umxflux {

// Placeholders until the export, printing and parameters forms are wired in.
void MainWindow::copyImage() {}
void MainWindow::saveImage() {}
void MainWindow::saveFrameSeries() {}
void MainWindow::exportAnimationDialog() {}
void MainWindow::printView(bool) {}
void MainWindow::pageSetup() {}

void MainWindow::showParameters()
{
    if (!activePane())
        return;
    updateActions();
}

}  // namespace umxflux
