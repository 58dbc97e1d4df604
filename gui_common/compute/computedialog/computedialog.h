#pragma once

// The window in which a kernel's user checks the video cards and chooses
// between the processor and a card. The check runs off the GUI thread: the
// inventory first, then the self-test of every card with double precision.

#include "umxcompute.h"
#include "umxinventory.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QList>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class ComputeDialog : public QDialog {
    Q_OBJECT

public:
    explicit ComputeDialog(QWidget* parent = nullptr);
    ~ComputeDialog() override;

    const umxcompute::Settings& settings() const { return settings_; }
    const umxcompute::CheckReport& report() const { return report_; }
    bool isBusy() const { return busy_; }

    // What the check runs; the defaults are the kit's inventory and
    // self-test. Null restores a default.
    using InventoryFunction = umxcompute::Inventory (*)();
    using SelfTestFunction = QVector<umxcompute::SelfTestResult> (*)(const QVector<umxcompute::Device>&);
    static void setCheckFunctionsForTest(InventoryFunction inventory, SelfTestFunction selfTests);

signals:
    void checkFinished();

public slots:
    void startCheck();
    void accept() override;

private slots:
    void onInventoryReady();
    void onTestsReady();
    void onCurrentRowChanged();
    void onDeviceComboChanged(int index);
    void updateControls();

private:
    QList<int> usableDevices() const;
    int bestDevice() const;
    void fillDeviceCombo();
    void updateSavedLabel();
    void fillTable();
    void updateDetails();

    umxcompute::Settings settings_;
    umxcompute::CheckReport report_;
    bool busy_ = false;
    bool testsDone_ = false;
    QFutureWatcher<umxcompute::Inventory>* inventoryWatcher_ = nullptr;
    QFutureWatcher<QVector<umxcompute::SelfTestResult>>* testsWatcher_ = nullptr;

    QLabel* status_ = nullptr;
    QProgressBar* busyBar_ = nullptr;
    QLabel* diagnosis_ = nullptr;
    QTreeWidget* table_ = nullptr;
    QLabel* details_ = nullptr;
    QCheckBox* useGpu_ = nullptr;
    QLabel* cardLabel_ = nullptr;
    QComboBox* cards_ = nullptr;
    QLabel* saved_ = nullptr;
    QPushButton* checkAgain_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};
