#pragma once

#include <QWidget>

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tpl {
struct Project;
}

// The wizard's "What to compute" page: port excitation, geometry variants and
// the rotation sweep of the task. Holds no data of its own: reads the project
// on refresh and writes each change straight back, announced before and after.
class RunPlanPage : public QWidget
{
    Q_OBJECT
public:
    explicit RunPlanPage(QWidget *parent = nullptr);

    // Not owned; refreshes the page.
    void setProject(tpl::Project *project);
    void refresh();
    // -1 without a current row, a project or a variant for the row.
    int currentVariant() const;

signals:
    void aboutToEdit();
    void edited();

private:
    QGroupBox *buildSweepGroup();

    void refreshPorts();
    void refreshVariants();
    void refreshVariantShapes();
    void refreshRotation();
    void refreshSummary();

    void applyExcitation();
    void applyVariantText();
    void applyVariantShapes();
    void addVariant();
    void deleteVariant();
    void applyPreset();
    void applyRotation();
    void onRotationToggled(bool on);

    void setCurrentVariantRow(int row);

    tpl::Project *project_ = nullptr;
    bool updating_ = false;

    QListWidget *excitationList_ = nullptr;
    QLabel *excitationNote_ = nullptr;
    QGroupBox *variantsGroup_ = nullptr;
    QListWidget *variantList_ = nullptr;
    QLineEdit *variantName_ = nullptr;
    QLineEdit *variantTag_ = nullptr;
    QListWidget *variantShapes_ = nullptr;
    QPushButton *deleteButton_ = nullptr;
    QLabel *variantNote_ = nullptr;
    QLabel *summary_ = nullptr;

    QCheckBox *sweepOn_ = nullptr;
    QListWidget *sweepShapes_ = nullptr;
    QCheckBox *autoPivot_ = nullptr;
    QDoubleSpinBox *pivotX_ = nullptr;
    QDoubleSpinBox *pivotY_ = nullptr;
    QDoubleSpinBox *angleFrom_ = nullptr;
    QDoubleSpinBox *angleTo_ = nullptr;
    QDoubleSpinBox *angleStep_ = nullptr;
    QCheckBox *referenceStep_ = nullptr;
    QLabel *sweepStatus_ = nullptr;
};

// Check lists of ports and shapes: the id in the user role, the tick in the
// check state. Ids are read back from the rows, never from row positions.
// The list carries the style sheet's "checks" mark, which gives its rows
// room for the box.
QListWidget *newCheckList(const QString &objectName);
void addCheckRow(QListWidget *list, const QString &text, int id, bool ticked);
// Ids of the ticked (or unticked) rows, in row order.
QList<int> checkedRowIds(const QListWidget *list, bool ticked);
