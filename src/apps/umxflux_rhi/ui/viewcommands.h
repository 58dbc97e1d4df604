// What the field viewer writes or prints of its active pane: the view
// picture copied, saved or printed, the frames saved as a series, an
// animation exported. Each does nothing without a pane; messages go to the
// window's status bar or a warning box over it.
#pragma once

#include <QString>

class QMainWindow;
class QPrinter;

namespace umxflux {

class FieldPane;

void copyPaneImage(QMainWindow *window, FieldPane *pane);
void savePaneImage(QMainWindow *window, FieldPane *pane);
void savePaneSeries(QMainWindow *window, FieldPane *pane);
void exportPaneAnimation(QMainWindow *window, FieldPane *pane);
void printPane(QMainWindow *window, QPrinter *printer, FieldPane *pane, bool preview);
void setUpPage(QMainWindow *window, QPrinter *printer);

// The series path offered for a document: its own when it is a series.
QString suggestedSeriesPath(const QString &documentPath);
// The status text after a series was saved.
QString seriesSavedText(int written, int skipped);

}  // namespace umxflux
