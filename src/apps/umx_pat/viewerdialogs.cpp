/*
 * Prepares the dialogs of the viewer for use by number: RegisterViewerDialogs ties each dialog id
 * to the function that lays it out, then registers the control table. PatternControlTable makes
 * that table by inserting this program's rows into a copy of the shared one.
 */
#include "viewerdialogs.h"

#include "dialogregistry.h"
#include "graphdialogids.h"
#include "graphstyleforms.h"
#include "graphstylecontrols.h"
#include "idd_dialog3.h"
#include "patternforms.h"
#include "threadcalcdirpat.h"

#include <mutex>

ViewerControlTable PatternControlTable()
{
    static const UmxControlNameRun kReduceRuns[] = {{"IDC_GREDIT_OUTFLAG", 22, 1193, 19}};
    ViewerControlTable table = SharedViewerControlTable();
    // Places counted from 1 in the finished table, so they go in rising order.
    InsertControlRows(table, 10, {{IDD_READDATA_THREAD, "IDD_READDATA_THREAD"}});
    // This place already counts the row put in at 10. Run out of order, a later insertion at a
    // lower place would push these rows away from their intended positions.
    InsertControlRows(table, 18,
                      {{IDD_DIALOGMAKEDEVIAT, "IDD_DIALOGMAKEDEVIAT"}, {IDD_DIALOGCALCDEVIAT, "IDD_DIALOGCALCDEVIAT"}});
    InsertControlRows(table, 29,
                      {{1011, "IDC_EDIT1"}, {1012, "IDC_EDIT2"}, {1013, "IDC_EDIT_TIMEELAPS"}, {1014, "IDC_EDIT_CURDIRPAT"}});
    InsertControlRows(table, 34, {{1017, "IDC_EDIT_NUMBEMITTERS"}, {1020, "IDC_PROGRESS1"}, {1021, "IDC_PROGRESS2"}});
    InsertControlRows(table, 198, ExpandControlNameRuns(kReduceRuns));
    return table;
}

void RegisterViewerDialogs()
{
    static std::once_flag once;
    // Later calls return at once, and a call from a second thread waits until the first
    // registration has finished. If the registration throws, the next call tries again.
    std::call_once(once, [] {
        RegisterDialogLayout(IDD_DIALOG1, &umxpat::SetupLayout_IDD_DIALOG1);
        RegisterDialogLayout(IDD_DIALOG2, &umxpat::SetupLayout_IDD_DIALOG2);
        RegisterDialogLayout(IDD_DIALOG3, &SetupLayout_IDD_DIALOG3);
        RegisterDialogLayout(IDD_DIALOGBARCOLORH, &SetupLayout_IDD_DIALOGBARCOLORH);
        RegisterDialogLayout(IDD_DIALOGGRPARALL, &SetupLayout_IDD_DIALOGGRPARALL);
        RegisterDialogLayout(IDD_DIALOGMAKEDEVIAT, &SetupLayout_IDD_DIALOGMAKEDEVIAT);
        RegisterDialogLayout(IDD_DIALOGCALCDEVIAT, &SetupLayout_IDD_DIALOGCALCDEVIAT);
        RegisterDialogLayout(IDD_READDATA_THREAD, &SetupLayout_IDD_READDATA_THREAD);
        RegisterControlTable(PatternControlTable());
    });
}
