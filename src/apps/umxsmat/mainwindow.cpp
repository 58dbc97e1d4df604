/*
 * Fits the shared graph viewer window to S-matrix files. The identity record hands the base class
 * the texts, the dialog registration function, the x-translation menu and the toolbar. The two
 * factory methods supply the document and view classes, which depend on each other: the view looks
 * for this document type to get the user axis. Menu and toolbar only carry command ids; for Home
 * and End the handlers are in the view's message map.
 */
#include "mainwindow.h"

#include "graphcommandids.h"
#include "smatrixdoc.h"
#include "smatrixids.h"
#include "smatrixview.h"
#include "viewerdialogs.h"

#include <iterator>

namespace {

// One value per command, used by both the menu and the toolbar, so a key and a button send the
// same id. CSMatrixView handles these two ids and removes the library's own pair.
const int kHome = static_cast<int>(ID_VIEW_TRANSLATE_HOME);
const int kEnd = static_cast<int>(ID_VIEW_TRANSLATE_END);

// Home and End of this viewer's view.
const MfcMenuItem kXTranslate[] = {{ID_VIEW_CHANGEXMAXXMIN_DECRIMENT, "Decrement", "Left"},
                                   {ID_VIEW_CHANGEXMAXXMIN_INCREMENT, "Increment", "Right"},
                                   {kHome, "Home", "Home"},
                                   {kEnd, "End", "End"}};

// A row of 0 and null pointers separates groups of buttons. The identity takes the length through
// std::size, so rows can be added or removed here without changing a count.
const MfcToolBarItem kToolBar[] = {
    {ID_FILE_OPEN, "ID_FILE_OPEN", "Open"},
    {0, nullptr, nullptr},
    {ID_EDIT_ADDCHARACTERISTICS, "ID_EDIT_ADDCHARACTERISTICS", "Add new S-matrix"},
    {ID_EDIT_DOCUMENT, "ID_EDIT_DOCUMENT", "Edit parameters"},
    {0, nullptr, nullptr},
    {ID_EDIT_GRAPHICSPARAMETERS, "ID_EDIT_GRAPHICSPARAMETERS", "Viewport"},
    {ID_VIEW_GRAPHICS, "ID_VIEW_GRAPHICS", "Update data"},
    {0, nullptr, nullptr},
    {ID_VIEW_RESIZECTRLR, "ID_VIEW_RESIZECTRLR", "Resize viewport"},
    {0, nullptr, nullptr},
    {ID_VIEW_ZOOM_ZOOMP, "ID_VIEW_ZOOM_ZOOMP", "Zoom +"},
    {ID_VIEW_ZOOM_ZOOMXP, "ID_VIEW_ZOOM_ZOOMXP", "Zoom +X"},
    {ID_VIEW_ZOOM_ZOOMYP, "ID_VIEW_ZOOM_ZOOMYP", "Zoom +Y"},
    {ID_VIEW_ZOOM_ZOOM, "ID_VIEW_ZOOM_ZOOM", "Zoom -"},
    {ID_VIEW_ZOOM_ZOOMX, "ID_VIEW_ZOOM_ZOOMX", "Zoom -X"},
    {ID_VIEW_ZOOM_ZOOMY, "ID_VIEW_ZOOM_ZOOMY", "Zoom -Y"},
    {0, nullptr, nullptr},
    {ID_VIEW_RESIZEWINDOW, "ID_VIEW_RESIZEWINDOW", "Resize  window"},
    {ID_VIEW_AUTOXSIZE, "ID_VIEW_AUTOXSIZE", "Auto size along X axies"},
    {ID_VIEW_AUTOYSIZE, "ID_VIEW_AUTOYSIZE", "Auto size along Y axies"},
    {0, nullptr, nullptr},
    {kHome, "ID_VIEW_TRANSLATE_HOME", "Change Xmin auto"},
    {kEnd, "ID_VIEW_TRANSLATE_END", "Change Xmax auto"},
    {ID_VIEW_CHANGEXMAXXMIN_DECRIMENT, "ID_VIEW_CHANGEXMAXXMIN_DECRIMENT", "Decrement Xmin and Xmax"},
    {ID_VIEW_CHANGEXMAXXMIN_INCREMENT, "ID_VIEW_CHANGEXMAXXMIN_INCREMENT", "Increment Xmin and Xmax"},
    {ID_VIEW_CHANGEYMAXYMIN_DECREMENT, "ID_VIEW_CHANGEYMAXYMIN_DECREMENT", "Decrement Ymin and Ymax"},
    {ID_VIEW_CHANGEYMAXYMIN_INCREMENT, "ID_VIEW_CHANGEYMAXYMIN_INCREMENT", "Increment Ymin and Ymax"},
    {0, nullptr, nullptr},
    {ID_FILE_PRINT, "ID_FILE_PRINT", "Print"},
    {ID_APP_ABOUT, "ID_APP_ABOUT", "About"},
};

// Filled by position, so the values must stay in the order of the structure's fields. The last
// four are two pairs of array and length; the arrays are static and outlive the window that uses
// them.
const GraphViewerIdentity kIdentity = {
    &RegisterViewerDialogs,
    "Ulmix S-matrix Output Characteristics Viewer",
    1100,
    780,
    "UMXSMAT",
    "UMXGRO (*.soc *.$oc *.s *.s2p *.s4p *.s6p *.s8p *.tab);;All Files (*.*)",
    "&About UMXSMAT...",
    "About UMXSMAT",
    "UMXSMAT",
    "Просмотр выходных характеристик S-матриц пакета UMX Suite.",
    true,
    false,
    true,
    kXTranslate,
    std::size(kXTranslate),
    kToolBar,
    std::size(kToolBar),
};

}  // namespace

MainWindow::MainWindow(QWidget *parent) : GraphViewerWindow(kIdentity, parent) {}

// CSMatrixView finds this class by dynamic_cast; with another document type the user axis would be
// neither loaded nor stored.
CUMXSMATDoc *MainWindow::createDocument()
{
    return new CSMatrixDoc;
}

CUMXSMATView *MainWindow::createView()
{
    return new CSMatrixView;
}
