// umx_pat's top-level window: the graph viewers' window with umx_pat's
// identity, its pattern documents and views, and hosts the calculation
// thread can reach: a DnViewWidget per view and a StatusBarHost for the
// main frame's status bar.
#pragma once

#include "graphviewerwindow.h"

#include <memory>

class StatusBarHost;

class MainWindow : public GraphViewerWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    static MainWindow *instance() { return static_cast<MainWindow *>(GraphViewerWindow::instance()); }

protected:
    CUMXSMATDoc *createDocument() override;
    CUMXSMATView *createView() override;
    MfcViewWidget *createHost() override;

private:
    std::unique_ptr<StatusBarHost> m_statusHost;
};
