// What umxdraft's main does around the page stack, as calls a test can also
// make on a window of its own.
#pragma once

#include <QStringList>

class QApplication;
class QMainWindow;
class QStackedWidget;
struct Pages;

// Names, the kit's program identity, fonts and translation layer, the
// designer's language, style sheet, wheel guard, the STEP reading in the
// reader program and window icon.
void setUpDesignerApplication(QApplication &app);

// Gives the window its title, the page stack as central widget, the Config
// and Help menus and its first size; a language choice rebuilds the pages
// from the event loop. Returns the stack.
QStackedWidget *setUpDesignerWindow(QMainWindow &window, Pages &pages);

// Opens the task named first on the command line, unless that argument is a
// switch; the wizard is shown when the task was read. Later arguments are
// not looked at.
bool openCommandLineTask(const QStringList &arguments, QStackedWidget *stack, const Pages &pages);
