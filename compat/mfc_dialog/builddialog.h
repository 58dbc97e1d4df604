// Turns an empty dialog widget into the working window of a CDialog.
#pragma once

class CDialog;
class QDialog;

// Runs the id's layout builder (none leaves the widget empty), wires OK,
// Cancel and the class's command handlers to the controls, runs
// OnInitDialog and loads the members into the controls. Content placed by
// geometry is moved into a scroll area that is fitted to its texts on the
// first show. A message-map entry for id 1 or 2 replaces the button's
// default OnOK or OnCancel; Escape and the close box still cancel.
void BuildDialog(CDialog *dlg, QDialog *widget);
