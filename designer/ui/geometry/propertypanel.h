#pragma once

#include "canvasselection.h"
#include "formwidgets.h"

#include <QSet>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tpl {
struct Port;
struct Project;
struct Shape;
} // namespace tpl

// The inline form beside the canvas for the one selected shape, rectangle
// side, vertex or port. Every confirmed field goes straight into the project;
// only the fields the user touched are written, so the others keep their
// exact values.
class PropertyPanel : public QWidget
{
    Q_OBJECT
public:
    explicit PropertyPanel(QWidget *parent = nullptr);

    void setProject(tpl::Project *project);
    void setSelection(CanvasSelection selection);
    void setMergeEnabled(bool enabled, const QString &reason = QString());

signals:
    void aboutToEdit();
    void edited();
    void fullPropertiesRequested(int id);
    void filletRequested(double radius);
    void duplicateRequested();
    void deleteRequested();
    void mergeRequested();

private:
    // A plasma quantity with, for N, B and Y, the row holding its file name.
    struct Quantity : QuantityWidgets
    {
        QWidget *fileRow = nullptr;
    };

    void buildForm();
    QWidget *makeFileRow(Quantity &q, const QString &caption);
    void browseFile(Quantity &q, const QString &caption);
    tpl::Shape *currentShape() const;
    tpl::Port *currentPort() const;
    void loadValues();
    void refreshRows();
    QString plasmaNote(const tpl::Shape &shape) const;
    QString apertureNote(const tpl::Port &port) const;
    // Remembers that the user changed this widget, then writes.
    void touched(QWidget *widget);
    void pushToProject();
    void writeShape(tpl::Shape &shape, bool sideMode);
    void writePort(tpl::Port &port);
    bool changed(const QWidget *widget) const { return dirty.contains(widget); }

    tpl::Project *project = nullptr;
    CanvasSelection selection;
    bool loading = false;
    bool pushing = false;
    QSet<const QWidget *> dirty;

    QGridLayout *form = nullptr;
    QLabel *title = nullptr;
    QLabel *hint = nullptr;
    QLineEdit *name = nullptr;
    QComboBox *material = nullptr;
    QDoubleSpinBox *eps = nullptr;
    QLabel *materialNote = nullptr;
    Quantity n, b, sigma, y;
    QCheckBox *bExact = nullptr;
    QLabel *plasmaNoteLabel = nullptr;
    QDoubleSpinBox *xFrom = nullptr;
    QDoubleSpinBox *xTo = nullptr;
    QDoubleSpinBox *yFrom = nullptr;
    QDoubleSpinBox *yTo = nullptr;
    QDoubleSpinBox *centreX = nullptr;
    QDoubleSpinBox *centreY = nullptr;
    QDoubleSpinBox *innerRadius = nullptr;
    QDoubleSpinBox *outerRadius = nullptr;
    QDoubleSpinBox *angleFrom = nullptr;
    QDoubleSpinBox *angleTo = nullptr;
    QLabel *vertices = nullptr;
    QCheckBox *sideExists = nullptr;
    QCheckBox *sideOwn = nullptr;
    QComboBox *sideMaterial = nullptr;
    QComboBox *direction = nullptr;
    QDoubleSpinBox *plane = nullptr;
    QDoubleSpinBox *apertureFrom = nullptr;
    QDoubleSpinBox *apertureTo = nullptr;
    QComboBox *role = nullptr;
    QComboBox *waveType = nullptr;
    QLabel *apertureNoteLabel = nullptr;
    QWidget *filletRow = nullptr;
    QDoubleSpinBox *filletRadius = nullptr;
    QPushButton *allProperties = nullptr;
    QPushButton *merge = nullptr;
    QPushButton *duplicate = nullptr;
    QPushButton *remove = nullptr;
};
