/*
 * A modest settings form whose private slots move values between the controls and the stored
 * settings, with one signal to tell the owner.
 */
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;

// Edits the designer's settings; every change is saved at once and announced.
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget *parent = nullptr);

signals:
    void settingsChanged();

private:
    void loadControls();
    void applyControls();
    void restoreDefaults();
    void updatePalettePreview();

    QCheckBox *gradient_ = nullptr;
    QCheckBox *colorBar_ = nullptr;
    QCheckBox *tooltip_ = nullptr;
    QCheckBox *grid_ = nullptr;
    QCheckBox *snap_ = nullptr;
    QCheckBox *dimensions_ = nullptr;
    QCheckBox *confirmOverwrite_ = nullptr;
    QComboBox *palette_ = nullptr;
    QLabel *preview_ = nullptr;
    // True while loadControls() sets the controls; applyControls() then returns at once.
    bool loading_ = false;
};
