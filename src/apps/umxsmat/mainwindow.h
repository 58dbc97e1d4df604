// umxsmat's top-level window: the graph viewers' window with the S-matrix
// viewer's names, texts, commands and dialogs, its graph document and view.
#pragma once

#include "graphviewerwindow.h"

class MainWindow : public GraphViewerWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

protected:
    CUMXSMATDoc *createDocument() override;
    CUMXSMATView *createView() override;
};
