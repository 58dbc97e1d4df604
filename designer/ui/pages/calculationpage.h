#pragma once

#include <QList>
#include <QScrollArea>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tpl {
struct Project;
}

// The wizard's "Calculation" section: task name, kernel, domain, grid step,
// run time and the frequencies with their split into several tasks. Holds no
// task data: the wizard copies the fields into its project and back.
class CalculationPage : public QScrollArea
{
    Q_OBJECT
public:
    explicit CalculationPage(QWidget *parent = nullptr);

    // The fields into the project; a frequency range too large to plan
    // leaves the project's list as it was.
    void readInto(tpl::Project &project) const;
    // The project into the fields, without announcing edits.
    void loadFrom(const tpl::Project &project);
    void updateEnabledStates();
    // The frequency and split advice under the frequency fields.
    void showAdvice(const tpl::Project &project);

    // For From and To of the form.
    double suggestFrequencyStep() const;
    // How many frequencies the range fields ask for when that is more than
    // can be planned, else 0.
    qint64 unplannedFrequencyCount() const;

    void onFrequencyInfoLink(const QString &link);

    QLineEdit *taskNameEdit = nullptr;
    QComboBox *kernelCombo = nullptr;
    QComboBox *unitCombo = nullptr;
    QDoubleSpinBox *xMinSpin = nullptr;
    QDoubleSpinBox *xMaxSpin = nullptr;
    QDoubleSpinBox *yMinSpin = nullptr;
    QDoubleSpinBox *yMaxSpin = nullptr;
    QDoubleSpinBox *deltaSpin = nullptr;
    QDoubleSpinBox *timeSpin = nullptr;
    QRadioButton *singleFreqRadio = nullptr;
    QRadioButton *freqRangeRadio = nullptr;
    // Only for a task whose frequencies no range describes: its list, kept
    // until the user picks one frequency or a range instead.
    QRadioButton *freqListRadio = nullptr;
    QDoubleSpinBox *freqSpin = nullptr;
    QDoubleSpinBox *freqStartSpin = nullptr;
    QDoubleSpinBox *freqEndSpin = nullptr;
    QDoubleSpinBox *freqStepSpin = nullptr;
    QLabel *freqInfoLabel = nullptr;
    QCheckBox *splitCheck = nullptr;
    QDoubleSpinBox *perTaskSpin = nullptr;
    QLabel *splitInfoLabel = nullptr;

signals:
    // Any field changed, also while it is being typed in.
    void edited();
    // A change is complete: a field left or confirmed with Enter, a choice
    // picked, a value set from elsewhere. Raised after `edited`. What derives
    // from a field follows only this: the digits on the way to a value
    // change nothing else.
    void committed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showSplitText(const tpl::Project &project);
    // The remarks under the frequency fields grow and shrink while the user
    // types. A page that got shorter while scrolled to its end would pull
    // every field away from under the pointer, so it keeps the height it
    // reached until the view itself changes size.
    void holdPageHeight();

    // The task's values as loaded: a field the user has not touched hands
    // its value back exactly, not as the 3-decimal field rounded or clamped
    // it, and the frequency block hands back the list as it was read until
    // the user picks another way to give the frequencies or edits them.
    struct Loaded
    {
        int kernel = 0;
        int canvasUnit = 0;
        double xMin = 0, xMax = 0, yMin = 0, yMax = 0, delta = 0, runTime = 0;
        QList<double> frequencies;
        const QRadioButton *frequencyChoice = nullptr;
    };
    Loaded loaded_;
};
