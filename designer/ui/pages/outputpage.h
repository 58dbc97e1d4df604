#pragma once

#include "outputwindows.h"

#include <QScrollArea>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tpl {
struct Project;
}

// The wizard's "Output" section: what the kernel writes besides the port
// signals, with the S-matrix and pattern windows and advice on the cost of
// the pattern and of field export. Holds no task data.
class OutputPage : public QScrollArea
{
    Q_OBJECT
public:
    explicit OutputPage(QWidget *parent = nullptr);

    void readInto(tpl::Project &project) const;
    // The project into the fields, without announcing edits.
    void loadFrom(const tpl::Project &project);
    void updateEnabledStates(const tpl::Project &project);
    // Shows the windows a fit changed, without announcing edits. A field the
    // fit took back to its value in `before` says why in its tip.
    void showFittedWindows(const tpl::Project &project, OutputWindowsFit fit, const tpl::Project &before);
    // Under each window, what the fit that made it what it is changed.
    void showFitNotes(const OutputFitNotes &notes, const tpl::Project &project);
    void showPatternAdvice(const tpl::Project &project);
    void showFieldAdvice(const tpl::Project &project);

    QLineEdit *signalFileEdit = nullptr;
    QCheckBox *topologyCheck = nullptr;
    QCheckBox *fieldsCheck = nullptr;
    QRadioButton *fieldsFirstRadio = nullptr;
    QRadioButton *fieldsAllRadio = nullptr;
    QLabel *fieldsInfoLabel = nullptr;
    QCheckBox *sMatrixCheck = nullptr;
    QLineEdit *sMatrixFileEdit = nullptr;
    QCheckBox *limitWindowCheck = nullptr;
    QDoubleSpinBox *sFromSpin = nullptr;
    QDoubleSpinBox *sToSpin = nullptr;
    QCheckBox *patternCheck = nullptr;
    QLineEdit *patternFileEdit = nullptr;
    QDoubleSpinBox *patternFromSpin = nullptr;
    QDoubleSpinBox *patternToSpin = nullptr;
    QLabel *patternInfoLabel = nullptr;
    // Say that the fit to the run time changed a window, from what to what.
    QLabel *sMatrixFitNote = nullptr;
    QLabel *patternFitNote = nullptr;
    QCheckBox *timingCheck = nullptr;

signals:
    // Any field changed, also while it is being typed in.
    void edited();
    // A change is complete: a field left or confirmed with Enter, a box
    // ticked. Raised after `edited`.
    void committed();

private:
    // The windows as loaded or fitted: an untouched field hands its value
    // back exactly, not as its 3 decimals show it.
    struct Windows
    {
        double sFrom = 0, sTo = 0, patternFrom = 0, patternTo = 0;
    };
    Windows loaded_;
};
