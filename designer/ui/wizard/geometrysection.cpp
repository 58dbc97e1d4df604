// The wizard's Geometry section: the canvas with its tool palette, tool bar,
// status strip, task-objects list and property panel, and the edits that act
// on the drawn geometry (full dialogs, merging, 3-D sections).

#include "mainwindow.h"

#include "appsettings.h"
#include "formwidgets.h"
#include "geometryview.h"
#include "hintline.h"
#include "import3ddialog.h"
#include "language.h"
#include "modelloader.h"
#include "portdialog.h"
#include "propertypanel.h"
#include "settingsdialog.h"
#include "shapedialog.h"
#include "toolicons.h"

#include <QAction>
#include <QButtonGroup>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// One palette row. Both languages are kept side by side because ::tr picks between them only when
// the palette is built, not when this table is.
struct ToolEntry
{
    // Passed to setTool by both the button and the shortcut, and stored on the button as its
    // toolId.
    GeometryView::Tool tool;
    const char *nameRu;
    const char *nameEn;
    const char *hintRu;
    const char *hintEn;
    // Parsed by QKeySequence and also printed in the tool tip, so the key shown and the key that
    // works come from the same text.
    const char *key;
};

// Palette order; Line comes before Rectangle although its value is higher.
const ToolEntry kTools[] = {
    {GeometryView::Select, "Выбор", "Select", "Выделять, двигать, менять размер", "Select, move, resize", "V"},
    {GeometryView::Line, "Линия", "Line", "Ломаная: клик за кликом, Enter — закончить",
     "Polyline: click after click, Enter — finish", "L"},
    {GeometryView::Rectangle, "Прямоугольник", "Rectangle", "Нажать и протянуть", "Press and drag", "R"},
    {GeometryView::Polygon, "Контур", "Polygon", "Замкнутый многоугольник", "Closed polygon", "C"},
    {GeometryView::Circle, "Круг", "Circle", "Из центра протянуть радиус", "Drag the radius from the center", "O"},
    {GeometryView::Sector, "Сектор", "Sector", "Центр, радиус, затем раскрыв", "Center, radius, then opening angle",
     "A"},
    {GeometryView::Arc, "Дуга", "Arc", "Два конца, потом выгиб: круглая стенка",
     "Two ends, then the bulge: a curved wall", "G"},
    {GeometryView::Port, "Порт", "Port", "Протянуть вдоль границы области", "Drag along the domain boundary", "P"},
};

// The property is set before the label is first shown, so a style sheet that selects on it applies
// from the start. The label has no parent yet; the layout it is added to brings it under a widget
// that owns it.
QLabel *dimLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setProperty("dim", true);
    return label;
}

} // namespace

// Builds the section from the outside in: tool bar on top, then the palette beside a splitter with
// the canvas on the left and the list and panel on the right. The signals are wired last, once all
// these widgets exist. The page is returned without a parent; the constructor hands it to the
// section stack, which takes ownership.
QWidget *MainWindow::buildGeometryPage()
{
    // The palette's shortcuts live on the canvas, so it comes first.
    geometryView = new GeometryView;
    // Created with the canvas, ahead of the layout, because the width of the right column is
    // measured from the panel's size hint further down.
    propertyPanel = new PropertyPanel;

    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(8);
    pageLayout->addWidget(buildCanvasToolBar());
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    pageLayout->addLayout(row, 1);
    row->addWidget(buildToolPalette());

    auto *splitter = new QSplitter(Qt::Horizontal);
    // Neither side can be dragged shut, so the canvas keeps its 320 pixels and the panel its
    // measured minimum.
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(6);
    row->addWidget(splitter, 1);

    auto *left = new QWidget;
    left->setMinimumWidth(320);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(6);
    leftLayout->addWidget(geometryView, 1);
    // Under the canvas: the pointer's coordinates, then the hint over the
    // canvas's whole width. Both keep their height whatever they say, so
    // picking a tool never moves the drawing under the pointer.
    cursorLabel = new HintLine(1);
    cursorLabel->setProperty("dim", true);
    cursorLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    leftLayout->addWidget(cursorLabel);
    hintLabel = new HintLine(3);
    hintLabel->setProperty("mute", true);
    leftLayout->addWidget(hintLabel);

    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(6);
    rightLayout->addWidget(dimLabel(::tr("Объекты задания", "Task objects")));
    objectList = new QListWidget;
    objectList->setObjectName(QStringLiteral("legend"));
    objectList->setFixedHeight(176);
    objectList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    objectList->setToolTip(::tr("Del — удалить выделенное.\nCtrl или Shift — выбрать несколько: их можно "
                                "соединить, дублировать и удалить разом",
                                "Del — delete the selection.\nCtrl or Shift — select several: they can be "
                                "merged, duplicated and deleted at once"));
    rightLayout->addWidget(objectList);
    // The panel scrolls vertically only. With the horizontal bar off, a column narrower than the
    // panel would simply cut it, which is why the minimum width below is computed rather than
    // fixed.
    auto *panelArea = new QScrollArea;
    panelArea->setWidgetResizable(true);
    panelArea->setFrameShape(QFrame::NoFrame);
    panelArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panelArea->setWidget(propertyPanel);
    rightLayout->addWidget(panelArea, 1);
    // Room for the panel, the vertical scroll bar and 8 pixels of slack, but at least 300. With a
    // hint of 290 and a bar of 16 the sum is 314, so the column may range from 314 to 460; with a
    // hint of 430 it is 454, and the upper limit grows to 494.
    const int w = std::max(300, propertyPanel->sizeHint().width()
                                    + panelArea->verticalScrollBar()->sizeHint().width() + 8);
    right->setMinimumWidth(w);
    right->setMaximumWidth(std::max(460, w + 40));

    splitter->addWidget(left);
    splitter->addWidget(right);
    // Extra window width goes to the canvas; the right column keeps its size until the user drags
    // the handle.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({900, right->minimumWidth()});

    // Widget context means Del is taken only while the list itself has the focus, so it stays an
    // ordinary editing key in the panel's fields. It deletes the canvas selection, which
    // onObjectListSelectionChanged has already matched to the selected rows.
    auto *deleteKey = new QShortcut(QKeySequence(Qt::Key_Delete), objectList);
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, geometryView, &GeometryView::deleteSelected);

    // An edit starts by closing any change before it as a step of its own
    // and ends as one step when it changed anything.
    connect(geometryView, &GeometryView::aboutToEdit, this, &MainWindow::recordChange);
    // Slots run in the order they were connected: the window is refreshed first, then the finished
    // edit is compared with the last recorded state and stored as a step. The property panel's
    // edits below follow the same order.
    connect(geometryView, &GeometryView::projectEdited, this, &MainWindow::refresh);
    connect(geometryView, &GeometryView::projectEdited, this, &MainWindow::recordChange);
    connect(geometryView, &GeometryView::editRequested, this, &MainWindow::onEditRequested);
    connect(geometryView, &GeometryView::hintChanged, hintLabel, &QLabel::setText);
    connect(geometryView, &GeometryView::cursorMoved, this, &MainWindow::onCursorMoved);
    // onToolChanged takes a plain int, so the enum value is converted on the way.
    connect(geometryView, &GeometryView::toolChanged, this,
            [this](GeometryView::Tool t) { onToolChanged(static_cast<int>(t)); });
    // The canvas holds the selection that counts. The panel, the list and the merge button are
    // brought in line with it here, whichever way the selection was changed.
    connect(geometryView, &GeometryView::selectionChanged, this, [this] {
        propertyPanel->setSelection(geometryView->currentSelection());
        syncObjectListFromCanvas();
        updateMergeState();
    });
    connect(geometryView, &GeometryView::mergeRequested, this, &MainWindow::mergeSelection);

    connect(propertyPanel, &PropertyPanel::aboutToEdit, this, &MainWindow::recordChange);
    connect(propertyPanel, &PropertyPanel::edited, this, &MainWindow::refresh);
    connect(propertyPanel, &PropertyPanel::edited, this, &MainWindow::recordChange);
    connect(propertyPanel, &PropertyPanel::fullPropertiesRequested, this, &MainWindow::onEditRequested);
    connect(propertyPanel, &PropertyPanel::duplicateRequested, geometryView, &GeometryView::duplicateSelected);
    connect(propertyPanel, &PropertyPanel::deleteRequested, geometryView, &GeometryView::deleteSelected);
    connect(propertyPanel, &PropertyPanel::filletRequested, geometryView, &GeometryView::filletSelected);
    connect(propertyPanel, &PropertyPanel::mergeRequested, this, &MainWindow::mergeSelection);

    connect(objectList, &QListWidget::itemSelectionChanged, this, &MainWindow::onObjectListSelectionChanged);
    // Rows carry the object's id in UserRole, not its position, so a double click finds the right
    // shape or port whatever the order of the rows.
    connect(objectList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { onEditRequested(item->data(Qt::UserRole).toInt()); });
    return page;
}

// Needs geometryView to exist, since most actions connect straight to it. It also creates
// undoAction and redoAction, which the constructor later adds to the whole window, so this page
// has to be built before that point.
QWidget *MainWindow::buildCanvasToolBar()
{
    auto *bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    undoAction = bar->addAction(::tr("Отменить", "Undo"), this, &MainWindow::undo);
    undoAction->setShortcut(QKeySequence::Undo);
    redoAction = bar->addAction(::tr("Вернуть", "Redo"), this, &MainWindow::redo);
    // Platforms name either Ctrl+Y or Ctrl+Shift+Z; users reach for both.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)})
        if (!redoKeys.contains(key))
            redoKeys << key;
    // Replaces the action's whole key list. The platform's own bindings stay in front, so the
    // first of them remains the primary shortcut; on a platform that names only Ctrl+Y,
    // Ctrl+Shift+Z is appended after it.
    redoAction->setShortcuts(redoKeys);
    bar->addSeparator();

    QAction *grid = bar->addAction(::tr("Сетка", "Grid"));
    grid->setCheckable(true);
    // The check state is set before toggled is connected, so building the bar sends nothing to the
    // canvas. takeSavedGridAndSnap passes on the starting values instead.
    grid->setChecked(appSettings().grid);
    connect(grid, &QAction::toggled, geometryView, &GeometryView::setGridVisible);
    QAction *snap = bar->addAction(::tr("Привязка", "Snap"));
    snap->setCheckable(true);
    snap->setChecked(appSettings().snap);
    snap->setToolTip(::tr("Прилипать к концам и вершинам нарисованного, к точкам на его линиях, к углам "
                          "области — и, если рядом ничего нет, к шагу сетки DELTA",
                          "Stick to ends and vertices of what is drawn, to points on its lines, to the "
                          "domain corners — and, if nothing is near, to the grid step DELTA"));
    connect(snap, &QAction::toggled, geometryView, &GeometryView::setSnapEnabled);
    // Reads the settings afresh on each call instead of capturing their values, so the same lambda
    // serves both the first set-up and later changes from the settings dialog.
    const auto takeSavedGridAndSnap = [this] {
        geometryView->setGridVisible(appSettings().grid);
        geometryView->setSnapEnabled(appSettings().snap);
    };
    takeSavedGridAndSnap();
    QAction *colorBar = bar->addAction(::tr("Шкала eps", "eps scale"));
    colorBar->setCheckable(true);
    // Set before the connection below, otherwise opening the window could already write the
    // settings.
    colorBar->setChecked(appSettings().epsColorBar);
    colorBar->setToolTip(::tr("Цветовая шкала значений eps у правого края. Видна только когда на сцене есть "
                              "фигура с формулой",
                              "Color scale of eps values at the right edge. Shown only when the scene has a "
                              "shape with a formula"));
    connect(colorBar, &QAction::toggled, this, [this](bool on) {
        // Changes one field in a copy of the current settings and saves the whole, so the other
        // settings keep their values.
        AppSettings settings = appSettings();
        settings.epsColorBar = on;
        settings.save();
        // The canvas is a scroll area and draws on its viewport; the repaint has to be requested
        // there, not on the view itself.
        geometryView->viewport()->update();
    });
    bar->addAction(::tr("Настройки…", "Settings…"), this, [this, takeSavedGridAndSnap] {
        SettingsDialog dialog(this);
        // Connected before exec, so changes reach the canvas while the dialog is still open. The
        // dialog is a local object, and its connection goes with it when the handler returns.
        connect(&dialog, &SettingsDialog::settingsChanged, this, [this, takeSavedGridAndSnap] {
            takeSavedGridAndSnap();
            geometryView->viewport()->update();
        });
        dialog.exec();
    });
    bar->addSeparator();

    QAction *fit = bar->addAction(::tr("Вписать", "Fit"), geometryView, &GeometryView::fitToDomain);
    // This key and Ctrl+D belong to actions on this tool bar only, so they answer while the bar is
    // on show. Undo and Redo differ, because the constructor adds them to the window as well.
    fit->setShortcut(QKeySequence(QStringLiteral("Ctrl+0")));
    bar->addAction(::tr("Приблизить", "Zoom in"), geometryView, &GeometryView::zoomIn);
    bar->addAction(::tr("Отдалить", "Zoom out"), geometryView, &GeometryView::zoomOut);
    bar->addSeparator();
    QAction *duplicate =
        bar->addAction(::tr("Дублировать", "Duplicate"), geometryView, &GeometryView::duplicateSelected);
    duplicate->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    bar->addAction(::tr("Удалить", "Delete"), geometryView, &GeometryView::deleteSelected);
    return bar;
}

// Makes a button and a key for each row of kTools, both leading to GeometryView::setTool. The
// canvas must exist by now, because the shortcuts are its children. The buttons are appended in
// table order, which is not the order of the enum values, so match a button by its toolId and not
// by its position in toolButtons.
QWidget *MainWindow::buildToolPalette()
{
    auto *palette = new QWidget;
    palette->setObjectName(QStringLiteral("toolPalette"));
    palette->setFixedWidth(168);
    auto *layout = new QVBoxLayout(palette);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(dimLabel(::tr("Инструменты", "Tools")));

    toolGroup = new QButtonGroup(this);
    // Checking one button unchecks the one before it, and a click on the checked button leaves it
    // checked, so the palette is never without a current tool.
    toolGroup->setExclusive(true);
    for (const ToolEntry &entry : kTools) {
        // A copy for the lambdas, which capture it by value and run long after the loop variable
        // is gone.
        const GeometryView::Tool tool = entry.tool;
        auto *button = new QToolButton;
        button->setText(::tr(entry.nameRu, entry.nameEn));
        button->setIcon(canvasToolIcon(tool));
        button->setIconSize(QSize(22, 22));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setMinimumHeight(34);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setToolTip(QStringLiteral("%1  (%2)")
                               .arg(::tr(entry.hintRu, entry.hintEn), QLatin1String(entry.key)));
        button->setProperty("tool", true);
        button->setProperty("toolId", static_cast<int>(tool));
        // Uses clicked and not toggled: checking a button from code raises no clicked, so marking
        // the current tool in the palette does not call setTool again.
        connect(button, &QToolButton::clicked, geometryView, [this, tool] { geometryView->setTool(tool); });
        auto *key = new QShortcut(QKeySequence(QLatin1String(entry.key)), geometryView);
        // The letters pick a tool only while the canvas has the focus. With a wider context,
        // typing V or R into a text field would switch tools instead.
        key->setContext(Qt::WidgetShortcut);
        connect(key, &QShortcut::activated, geometryView, [this, tool] { geometryView->setTool(tool); });
        toolGroup->addButton(button);
        toolButtons.append(button);
        layout->addWidget(button);
    }
    // Select is the first row of kTools. This only marks the button, as setChecked does not raise
    // clicked and so does not reach setTool.
    toolButtons.first()->setChecked(true);

    layout->addSpacing(6);
    auto *import = new QPushButton(::tr("Импорт из 3D…", "Import from 3D…"));
    import->setObjectName(QStringLiteral("import3d"));
    import->setMinimumHeight(34);
    import->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    import->setToolTip(::tr("Взять сечение 3D-модели (%1) плоскостью XY, YZ или XZ и вставить его контуры "
                            "фигурами",
                            "Take a section of a 3D model (%1) by the XY, YZ or XZ plane and insert its "
                            "contours as shapes")
                           .arg(import3d::stepImportAvailable() ? QStringLiteral("STL, OBJ, STEP")
                                                      : QStringLiteral("STL, OBJ")));
    // The empty path makes onImport3D ask for a file. The lambda is needed because clicked carries
    // a bool, not a path.
    connect(import, &QPushButton::clicked, this, [this] { onImport3D(QString()); });
    layout->addWidget(import);
    layout->addSpacing(10);
    layout->addWidget(muteLabel(::tr("Колесо — зум, средняя кнопка или Alt+ЛКМ — сдвиг.\nCtrl+ЛКМ — выбрать "
                                     "несколько фигур.\nShift держит угол кратным 45°.\nEsc — бросить начатое.",
                                     "Wheel — zoom, middle button or Alt+LMB — pan.\nCtrl+LMB — select several "
                                     "shapes.\nShift keeps the angle a multiple of 45°.\nEsc — drop what was "
                                     "started.")));
    layout->addStretch();
    return palette;
}

// Carries the list's selection over to the canvas. With rows for shapes 3 and 5 and port 7
// selected, ids is {3, 5, 7} and shapeIds is {3, 5}; the canvas selects the two shapes, and since
// the sizes differ the list is then synced back to them.
void MainWindow::onObjectListSelectionChanged()
{
    if (selectionSyncing)
        return;
    // The canvas reports its new selection while this runs, and that report leads back to the
    // list. The flag keeps a list change made in return from starting the whole exchange again.
    selectionSyncing = true;
    QList<int> ids;
    for (int i = 0; i < objectList->count(); ++i) {
        const QListWidgetItem *item = objectList->item(i);
        if (item->isSelected())
            ids.append(item->data(Qt::UserRole).toInt());
    }
    // Only shapes form a group; a port row alone selects that port.
    QList<int> shapeIds;
    // Ids come from the rows, and a row may stand for a shape or a port; asking the canvas for a
    // shape with that id tells them apart.
    for (int id : ids) {
        if (geometryView->findShape(id))
            shapeIds.append(id);
    }
    // A port is selected only when its row is the sole one. Two port rows without a shape fall to
    // the other branch, where selectIds gets an empty list.
    if (shapeIds.isEmpty() && ids.size() == 1 && geometryView->findPort(ids.first()))
        geometryView->setSelection({SelectionKind::Port, ids.first(), -1});
    else
        geometryView->selectIds(shapeIds);
    selectionSyncing = false;
    // Port rows beside shapes are not selected on the canvas: the list says so.
    if (shapeIds.size() != ids.size())
        syncObjectListFromCanvas();
    updateMergeState();
}

// Merging needs at least two selected objects, each of them a shape of kind 2 or 3. Below two the
// button is off with no explanation, since there is nothing to explain yet; with a wrong kind
// among them the reason is passed to the panel.
void MainWindow::updateMergeState()
{
    const QList<int> ids = geometryView->selectedIds();
    // Counts the selected shapes that qualify and is then compared with the whole selection. Three
    // ids with kinds 2, 3 and one other give 2 against 3, so a single unsuitable shape turns
    // merging off.
    int mergeable = 0;
    for (const tpl::Shape &s : project.shapes) {
        if (ids.contains(s.id) && (s.kind == 2 || s.kind == 3))
            ++mergeable;
    }
    if (ids.size() < 2)
        propertyPanel->setMergeEnabled(false, QString());
    else if (mergeable >= 2 && mergeable == ids.size())
        propertyPanel->setMergeEnabled(true, QString());
    else
        propertyPanel->setMergeEnabled(false, ::tr("Соединять можно только линии, дуги и контуры. Прямоугольник "
                                                   "и круг в языке записаны иначе.",
                                                   "Only lines, arcs and polygons can be merged. A rectangle and "
                                                   "a circle are written differently in the language."));
}

// Reached from both the canvas and the property panel. The canvas does the merging and fills the
// report either way: on failure it is the reason, and nothing is refreshed or recorded; on success
// it becomes the hint.
void MainWindow::mergeSelection()
{
    QString report;
    if (!geometryView->mergeShapes(geometryView->selectedIds(), &report)) {
        QMessageBox::information(this, ::tr("Соединить не удалось", "Could not merge"), report);
        return;
    }
    refresh();
    recordChange();
    // Set after refresh, because a refresh lets the canvas put its own hint in this label.
    hintLabel->setText(report);
    // The warning sign marks a gap that was closed by a straight line.
    if (report.contains(QChar(0x26A0)))
        QMessageBox::information(this, ::tr("Фигуры соединены", "Shapes merged"), report);
}

// Opens the full dialog for a shape or a port. Shapes are searched first, so ids must not repeat
// between the two lists. A negative id is ignored, and one found in neither list does nothing.
void MainWindow::onEditRequested(int id)
{
    if (id < 0)
        return;
    for (int i = 0; i < project.shapes.size(); ++i) {
        if (project.shapes[i].id != id)
            continue;
        ShapeDialog dialog(project.shapes[i], project.kernel, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Closes an edit still pending elsewhere as its own step, so that undoing the dialog does
        // not take that edit along. The second call records the dialog's result, or nothing when
        // OK was pressed without a change.
        recordChange();
        project.shapes[i] = dialog.shape();
        refresh();
        recordChange();
        return;
    }
    for (int i = 0; i < project.ports.size(); ++i) {
        if (project.ports[i].id != id)
            continue;
        PortDialog dialog(project.ports[i], &project, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        recordChange();
        project.ports[i] = dialog.port();
        // The port's signal may set the task frequency, but only where at most one is given; a
        // list of several is left alone. With {4.0} and f = 5.2 the difference is 1.2, so the list
        // becomes {5.2}; with f = 4.0 it is within 1e-9 and nothing changes. The isEmpty test must
        // stand before first(), which needs a non-empty list.
        const double f = dialog.signalCenterFrequency();
        const bool setFrequency = f > 0 && project.frequencies.size() <= 1
                                  && (project.frequencies.isEmpty() || std::abs(project.frequencies.first() - f) > 1e-9);
        // The form has to be reloaded as well: pullFromForm reads it back into the task on the
        // next edit, and a box still holding the old frequency would undo this one.
        if (setFrequency) {
            project.frequencies = {f};
            // The Calculation section shows the one frequency in its own box.
            pushToForm();
        }
        refresh();
        recordChange();
        // After the refresh: the canvas would otherwise replace the note with
        // its own hint before anyone could read it.
        if (setFrequency) {
            hintLabel->setText(::tr("Частота задания поставлена в %1 ГГц — на ней ядро согласует этот порт.",
                                    "The task frequency is set to %1 GHz — the kernel matches this port at it.")
                                   .arg(f, 0, 'f', 4));
        }
        return;
    }
}

// Runs in stages, each of which can end the import: choosing a file, reading it, accepting the
// dialog. The task is changed only by insertSection at the very end, so leaving earlier costs
// nothing.
void MainWindow::onImport3D(const QString &path)
{
    QString file = path;
    if (file.isEmpty()) {
        file = QFileDialog::getOpenFileName(this, ::tr("3D-модель для среза", "3D model for the section"),
                                            QString(), import3d::modelFileFilter());
        if (file.isEmpty())
            return;
    }
    Import3DDialog dialog(project, this);
    QString error;
    // Read before the dialog opens, so a bad file gives a warning instead of a dialog with no
    // model in it.
    if (!dialog.loadModel(file, &error)) {
        QMessageBox::warning(this, ::tr("Модель не прочитана", "Model not read"), error, QMessageBox::Ok);
        return;
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Stays empty unless the dialog changed the domain, which tells insertSection to keep the
    // task's present bounds.
    std::optional<SectionDomain> domain;
    if (dialog.domainChanged()) {
        const Import3DDialog::Domain &d = dialog.newDomain();
        domain = SectionDomain{d.xMin, d.xMax, d.yMin, d.yMax};
    }
    insertSection(dialog.sectionResult().shapes, dialog.geometryComment(), domain);
}

// Adds the shapes, the optional domain and the comment as a single undo step, bracketed by the two
// recordChange calls. With no shapes it returns at once, and a new domain is not applied either.
void MainWindow::insertSection(const QList<tpl::Shape> &shapes, const QString &comment,
                               const std::optional<SectionDomain> &domain)
{
    if (shapes.isEmpty())
        return;
    recordChange();
    if (domain) {
        project.xMin = domain->xMin;
        project.xMax = domain->xMax;
        project.yMin = domain->yMin;
        project.yMax = domain->yMax;
    }
    QList<int> ids;
    // The ids are used as they come, without renumbering, so they must be free in the task
    // already: onEditRequested opens the first object that carries the id.
    for (const tpl::Shape &s : shapes) {
        project.shapes.append(s);
        ids.append(s.id);
    }
    // Importing the same section twice adds its comment once. A description "Horn" and a comment
    // "XY section" give "Horn. XY section"; an empty description takes the comment alone, without
    // the separator.
    if (!comment.isEmpty() && !project.description.contains(comment))
        project.description = project.description.isEmpty() ? comment : project.description + ". " + comment;
    // The form is filled from the task before anything can read it back, or pullFromForm could
    // restore the values it held before the import.
    pushToForm();
    geometryView->setProject(&project);
    refresh();
    recordChange();
    // Left until the canvas has the new shapes, so the ids can be found. The view is fitted last
    // because the domain may have changed size.
    geometryView->selectIds(ids);
    geometryView->fitToDomain();
}
