// The frame around the designer's pages: a stack of the start page, the task
// wizard and the samples page, the moves between them with their questions,
// and the rebuild of all three when the interface language changes.
#pragma once

class MainWindow;
class QStackedWidget;
class SamplesPage;
class StartWindow;

// The pages now in the stack; a language switch replaces all three.
struct Pages
{
    StartWindow *startWindow = nullptr;
    MainWindow *wizard = nullptr;
    SamplesPage *samplesPage = nullptr;
};

// The pages' fixed places in the stack.
enum PageIndex { StartPageIndex = 0, WizardPageIndex = 1, SamplesPageIndex = 2 };

// Makes the three pages, hands them to the stack and wires their requests.
// `pages` must outlive the stack: the connections read it when they fire.
void buildPageStack(QStackedWidget *stack, Pages &pages);

// Builds the pages again in the language last chosen, keeping the page on
// show, the wizard's task with its undo and redo history, folder, name and
// companion files, its section, tool, canvas view and scroll places, the
// report of an opened file not yet read, and the samples page's search and
// open card. The old pages are deleted by the event loop. While a page is in
// use (a dialog or a menu is up, or a press's flow goes on) the rebuild
// waits until it is not, and nothing on screen changes language before it:
// the menus, Qt's own texts and the pages change together.
void rebuildPagesForLanguage(QStackedWidget *stack, Pages &pages);
