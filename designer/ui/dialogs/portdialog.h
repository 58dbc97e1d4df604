#pragma once

#include "tplproject.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointF>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QWidget;
class SignalGallery;
class SignalPreview;

// Everything of one port in a modal dialog: its place, its filling, whether
// it radiates and what it launches, with live read-outs of what arrives and
// what the task file will hold. It edits a copy and reads the task without
// changing it; the caller takes port() after acceptance. Values the user
// leaves alone come back exactly as they went in.
class PortDialog : public QDialog
{
    Q_OBJECT
public:
    // The task must outlive the dialog.
    PortDialog(const tpl::Port &port, const tpl::Project *project, QWidget *parent = nullptr);

    tpl::Port port() const;
    // GHz; positive only for an active port fed from a signal file.
    double signalCenterFrequency() const;
    QSize sizeHint() const override;

public slots:
    void refresh();

private:
    void buildPlacementGroup(QWidget *content);
    void buildExcitationGroup(QWidget *content);
    void buildArrivalGroup(QWidget *content);
    QWidget *buildKernelPage();
    QWidget *buildSignalPage();
    void loadPort();
    void addTrackedRow(const QString &label, QWidget *field);
    void setRowVisible(QWidget *field, bool visible);
    void loadTablePoints();
    const tpl::Project &task() const;

    // Read-outs of refresh, one concern each.
    void refreshSummary(const tpl::Port &p);
    double refreshEps();
    void refreshNotes(const tpl::Port &p, double apertureWidth, double eps);

    tpl::Port heldPort;
    const tpl::Project *project = nullptr;
    tpl::Project emptyTask; // stands in when no task is given
    QList<QPointF> currentTable;
    QList<double> currentTones;
    int loadedKind = 0; // the gallery's kind right after loading
    QHash<QWidget *, QWidget *> rowLabels;

    QLineEdit *name = nullptr;
    QComboBox *side = nullptr;
    QDoubleSpinBox *apertureFrom = nullptr;
    QDoubleSpinBox *apertureTo = nullptr;
    QCheckBox *fromMedium = nullptr;
    QDoubleSpinBox *eps = nullptr;
    QLabel *epsNote = nullptr;
    QLabel *apertureNote = nullptr;

    QRadioButton *activeButton = nullptr;
    QRadioButton *passiveButton = nullptr;
    QComboBox *waveType = nullptr;
    QRadioButton *kernelButton = nullptr;
    QRadioButton *fileButton = nullptr;
    QStackedWidget *pages = nullptr;

    QComboBox *pulse = nullptr;
    QDoubleSpinBox *amp = nullptr;
    QDoubleSpinBox *phase = nullptr;
    QDoubleSpinBox *centre = nullptr;
    QDoubleSpinBox *duration = nullptr;

    SignalGallery *gallery = nullptr;
    QFormLayout *signalForm = nullptr;
    QDoubleSpinBox *sigAmp = nullptr;
    QDoubleSpinBox *sigStart = nullptr;
    QDoubleSpinBox *sigDur = nullptr;
    QDoubleSpinBox *f1 = nullptr;
    QDoubleSpinBox *f2 = nullptr;
    QDoubleSpinBox *tones = nullptr;
    QDoubleSpinBox *periods = nullptr;
    QDoubleSpinBox *width = nullptr;
    QDoubleSpinBox *rise = nullptr;
    QDoubleSpinBox *fall = nullptr;
    QLineEdit *expr = nullptr;
    QWidget *tableRow = nullptr;
    QLabel *tableLabel = nullptr;
    QLineEdit *sigName = nullptr;
    QLabel *sigNote = nullptr;

    SignalPreview *preview = nullptr;
    QLabel *summary = nullptr;
    QLabel *notes = nullptr;

    QWidget *content = nullptr;
    QWidget *buttonBox = nullptr;
};
