/*
 * Ties dialog ids to their layout functions and registers the shared control-name table, whose row
 * count is also reported.
 */
#include "viewerdialogs.h"

#include "dialogregistry.h"
#include "graphdialogids.h"
#include "graphstylecontrols.h"
#include "idd_aboutbox.h"
#include "idd_dialog1.h"
#include "idd_dialog2.h"
#include "idd_dialog3.h"
#include "viewercontrolids.h"

std::size_t ViewerControlNameCount()
{
    return SharedViewerControlTable().size();
}

void RegisterViewerDialogs()
{
    // Keeps its value between calls, so a repeated call returns before anything is registered a
    // second time.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterDialogLayout(100, SetupLayout_IDD_ABOUTBOX);
    RegisterDialogLayout(IDD_DIALOG1, SetupLayout_IDD_DIALOG1);
    RegisterDialogLayout(IDD_DIALOG2, SetupLayout_IDD_DIALOG2);
    RegisterDialogLayout(IDD_DIALOG3, SetupLayout_IDD_DIALOG3);
    RegisterGraphStyleDialogs();
    RegisterControlTable(SharedViewerControlTable());
}
