/*
 * Gives the shared graph viewer window this program's identity record; the window adds nothing
 * beyond handing that record to the base constructor.
 */
#include "mainwindow.h"

#include "viewerdialogs.h"

namespace {

const GraphViewerIdentity kIdentity = {
    &RegisterViewerDialogs,
    "Ulmix Qz Output Signal Viewer",
    1100,
    780,
    "UMXQZOS",
    "UMXQZOS (*.toc *.$oc *.t *.tos *.$os);;All Files (*.*)",
    "&About UMXSIG...",
    "About UMXSIG",
    "UMXSIG",
    "Просмотр выходных сигналов (временных характеристик) пакета UMX Suite.",
    true,
    true,
    true,
};

}  // namespace

MainWindow::MainWindow(QWidget *parent) : GraphViewerWindow(kIdentity, parent) {}
