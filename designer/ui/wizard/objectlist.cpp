// The task-objects list beside the canvas, kept in step with the canvas
// selection, and the canvas status: tool buttons and pointer position.

#include "mainwindow.h"

#include "geometryview.h"
#include "language.h"
#include "modelnames.h"

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QStringList>
#include <QToolButton>

namespace {

// What a shape is made of, in a few words.
QString shapeMaterialText(const tpl::Shape &shape)
{
    QString text;
    // The order decides what is named when several properties are set: plasma hides a permittivity
    // profile, and a profile hides the plain material.
    if (shape.nOn || shape.bOn || shape.yOn || shape.sigmaOn) {
        QStringList letters;
        if (shape.nOn)
            letters << QStringLiteral("N");
        if (shape.bOn)
            letters << QStringLiteral("B");
        if (shape.sigmaOn)
            letters << QStringLiteral("σ");
        if (shape.yOn)
            letters << QStringLiteral("Y");
        text = ::tr("плазма: %1", "plasma: %1").arg(letters.join(QLatin1Char('+')));
    } else if (shape.epsProfile && shape.epsFromFile && !shape.epsFileName().isEmpty()) {
        // A file profile without a file name is not described as one; it goes on to the tests
        // below.
        text = ::tr("eps из файла %1.eps", "eps from file %1.eps").arg(shape.epsFileName());
    } else if (shape.hasEpsProfile()) {
        text = ::tr("eps по формуле", "eps by formula");
    } else if (shape.material == 3) {
        // The shortest text that still reads back as the same number: 2.1 stays 2.1, without a
        // tail of rounding digits.
        text = QStringLiteral("eps = %1").arg(QString::number(shape.eps, 'g', QLocale::FloatingPointShortest));
    } else {
        text = tpl::materialName(shape.material);
    }
    if (shape.kind == 0 && !shape.hasUniformSides())
        text += ::tr(", стороны разные", ", sides differ");
    return text;
}

} // namespace

void MainWindow::refreshObjectList()
{
    if (!objectList)
        return;
    // Clearing and refilling would send selection signals for a half-built list. The former state
    // is kept, not assumed to be off, so that a caller's own blocking survives.
    const bool wasBlocked = objectList->blockSignals(true);
    objectList->clear();
    const auto addRow = [this](const QString &name, const QString &what, int id) {
        // Giving the list as parent both appends the row and makes the list its owner.
        auto *item = new QListWidgetItem(QStringLiteral("%1 — %2").arg(name, what), objectList);
        // The id is what ties a row to the canvas; the row number changes whenever shapes are
        // added or removed.
        item->setData(Qt::UserRole, id);
        return item;
    };
    for (const tpl::Shape &shape : project.shapes)
        addRow(shape.name, shapeMaterialText(shape), shape.id);
    for (const tpl::Port &port : project.ports) {
        QListWidgetItem *item =
            addRow(port.name, port.active ? ::tr("активный", "active") : ::tr("пассивный", "passive"), port.id);
        item->setForeground(port.active ? QColor(0x5c, 0xe0, 0x8a) : QColor(0xff, 0x6b, 0x6b));
    }
    // Clearing dropped the selection, so it is taken from the canvas again. This must follow the
    // last added row, or ports would stay unselected.
    syncObjectListFromCanvas();
    updateMergeState();
    objectList->blockSignals(wasBlocked);
}

void MainWindow::syncObjectListFromCanvas()
{
    // Stops the two selections from copying into each other without end when a copy is already
    // under way.
    if (selectionSyncing)
        return;
    selectionSyncing = true;
    // Blocks the list widget's own signals, but not those of its selection model, so the view
    // still repaints its rows.
    const bool wasBlocked = objectList->blockSignals(true);
    const QList<int> ids = geometryView->selectedIds();
    const int current = geometryView->currentSelection().id;
    QItemSelectionModel *model = objectList->selectionModel();
    for (int row = 0; row < objectList->count(); ++row) {
        QListWidgetItem *item = objectList->item(row);
        const int id = item->data(Qt::UserRole).toInt();
        // The canvas's current object counts as selected even when the list of selected ids does
        // not hold it.
        if (ids.contains(id) || id == current) {
            item->setSelected(true);
            // NoUpdate moves the current row and leaves the selection alone. With rows 2 and 5
            // selected and 5 current, an updating command such as ClearAndSelect would leave just
            // row 5.
            if (id == current)
                model->setCurrentIndex(objectList->indexFromItem(item), QItemSelectionModel::NoUpdate);
        } else {
            item->setSelected(false);
        }
    }
    objectList->blockSignals(wasBlocked);
    selectionSyncing = false;
}

void MainWindow::onToolChanged(int tool)
{
    // Each button is set, not just the new one, so the palette follows a tool change that did not
    // start from a click on it. setChecked does not emit clicked.
    for (QToolButton *button : toolButtons)
        button->setChecked(button->property("toolId").toInt() == tool);
}

void MainWindow::onCursorMoved(const QPointF &mm)
{
    cursorLabel->setText(::tr("X %1   Y %2 мм", "X %1   Y %2 mm").arg(mm.x(), 0, 'f', 2).arg(mm.y(), 0, 'f', 2));
}
