/*
 * Runs the shared viewer start-up with this program's names and window factory.
 */
#include "graphviewermain.h"
#include "mainwindow.h"

int main(int argc, char **argv)
{
    return RunGraphViewer(argc, argv, "UMXSMAT", "umxsmat",
                          [] { return std::unique_ptr<GraphViewerWindow>(std::make_unique<MainWindow>()); });
}
