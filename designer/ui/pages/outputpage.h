#pragma once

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
    // Fits the project's windows to its run time and shows what changed,
    // with a note under a window the fit changed. True when it changed any.
    bool fitWindows(tpl::Project &project);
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

    // A window the fit changed: as the user had it and as it is now.
    struct FitNote
    {
        bool shown = false;
        double userFrom = 0, userTo = 0, from = 0, to = 0, runTime = 0;
        void clear();
        void note(double wasFrom, double wasTo, double nowFrom, double nowTo, double run);
    };
    void showFitNotes();
    FitNote sMatrixFit;
    FitNote patternFit;
};
