// umxsig's top-level window: the graph viewers' window with umxsig's
// identity and the graph-output library's own document and view.
#pragma once

#include "graphviewerwindow.h"

class MainWindow : public GraphViewerWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    static MainWindow *instance() { return static_cast<MainWindow *>(GraphViewerWindow::instance()); }
};
