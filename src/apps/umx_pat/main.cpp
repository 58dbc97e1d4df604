/*
 * Starts the shared graph viewer, giving it a factory for this program's main window.
 */
#include "graphviewermain.h"
#include "mainwindow.h"

int main(int argc, char **argv)
{
    return RunGraphViewer(argc, argv, "UMX_PAT", "umx_pat",
                          [] { return std::unique_ptr<GraphViewerWindow>(std::make_unique<MainWindow>()); });
}
