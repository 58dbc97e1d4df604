#pragma once

#include "formwidgets.h"
#include "tplshape.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

// Every property of one shape in a modal dialog. It edits a copy; the caller
// takes shape() after acceptance. Values the user leaves alone come back
// exactly as they went in.
class ShapeDialog : public QDialog
{
    Q_OBJECT
public:
    ShapeDialog(const tpl::Shape &shape, int kernelMode, QWidget *parent = nullptr);

    tpl::Shape shape() const;
    QSize sizeHint() const override;

public slots:
    void onKindChanged();
    void onMaterialChanged();

private:
    using Quantity = QuantityWidgets;

    void buildGeneral(QWidget *content);
    void buildMaterial(QWidget *content);
    void buildPlasma(QWidget *content);
    void buildDimensions(QWidget *content);
    void buildMotion(QWidget *content);
    void loadShape();
    void updateEpsNote();
    void appendVertexRow(double x, double y);
    // A vertex cell typed by the user: both decimal separators are read; a
    // cell that is not a number keeps its value, is marked and blocks Apply.
    void vertexCellChanged(QTableWidgetItem *item);
    void updateVertexCheck();

    tpl::Shape initialShape;
    int kernelMode = 0;
    bool filling = false; // table cells being set by the dialog itself
    bool loading = false;

    QLineEdit *name = nullptr;
    QComboBox *kind = nullptr;
    QComboBox *material = nullptr;
    QDoubleSpinBox *eps = nullptr;
    QLabel *epsNote = nullptr;
    QCheckBox *profile = nullptr;
    QCheckBox *fromFile = nullptr;
    QLineEdit *formula = nullptr;
    QLabel *fileLabel = nullptr;
    QLineEdit *file = nullptr;
    QCheckBox *originBox = nullptr;
    QWidget *originRow = nullptr;
    QDoubleSpinBox *originX = nullptr;
    QDoubleSpinBox *originY = nullptr;
    QLabel *profileNote = nullptr;
    QGroupBox *plasmaGroup = nullptr;
    Quantity n, b, sigma, y;
    QCheckBox *bExact = nullptr;
    QStackedWidget *pages = nullptr;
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
    QTableWidget *table = nullptr;
    QLabel *kindHint = nullptr;
    QLabel *vertexNote = nullptr;
    QLabel *sidesNote = nullptr;
    QDoubleSpinBox *vx = nullptr;
    QDoubleSpinBox *vy = nullptr;
    QPushButton *apply = nullptr;
    QWidget *content = nullptr;
    QWidget *buttonBox = nullptr;
};
