// The view parameters of one pane edited on a private copy: OK hands the
// copy back to the caller, Apply sends it through a callback while the
// dialog stays open. The dialog itself touches neither pane nor store.
#pragma once

#include "viewsettings.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace umxflux {

class FieldPane;

// What the caller knows of the pane and its file that the settings lack.
struct ParametersContext
{
    QString lengthUnit = QStringLiteral("m");
    QString timeUnit = QStringLiteral("s");
    double lengthFactor = 1.0;  // metres per length unit
    double xOrigin = 0;
    double yOrigin = 0;
    bool plasmaMaps = false;
    bool epsAvailable = false;
    QString epsReason;
    double fieldMin = -1, fieldMax = 1;
    double epsMin = 0, epsMax = 1;
};

// Units and origin of the pane's first frame, its topology state and the
// value ranges it draws with now.
ParametersContext parametersContext(const FieldPane &pane);

// The dialog over a pane: Apply and OK hand the settings to the pane while
// it lives; nothing without a pane.
void editPaneParameters(QWidget *window, FieldPane *pane);

class ParametersDialog : public QDialog
{
public:
    using ApplyCallback = std::function<void(const ViewSettings &)>;

    ParametersDialog(const ViewSettings &settings, const ParametersContext &context, ApplyCallback onApply,
                     QWidget *parent = nullptr);
    ~ParametersDialog() override;

    ViewSettings settings();
    void apply();

private:
    struct AxisWidgets
    {
        QCheckBox *whole = nullptr;
        QLineEdit *min = nullptr;
        QLineEdit *max = nullptr;
        QDoubleSpinBox *rotation = nullptr;
        QDoubleSpinBox *shift = nullptr;
        QCheckBox *size = nullptr;
    };
    struct LayerPage
    {
        bool field = false;
        QCheckBox *surface = nullptr;
        QCheckBox *mesh = nullptr;
        QRadioButton *flat = nullptr;
        QRadioButton *relief = nullptr;
        QSpinBox *opacity = nullptr;
        QCheckBox *modulus = nullptr;
        QDoubleSpinBox *height = nullptr;
        QComboBox *scale = nullptr;
        QLabel *preview = nullptr;
        QCheckBox *smooth = nullptr;
        QCheckBox *autoLimits = nullptr;
        QLineEdit *min = nullptr;
        QLineEdit *max = nullptr;
        QCheckBox *perFrame = nullptr;
        QCheckBox *zScale = nullptr;
        std::array<QRadioButton *, 4> type{};
    };

    QWidget *buildPlacement();
    QWidget *buildAxis(AxisWidgets &axis, const QString &title, const QString &name);
    QWidget *buildTopology();
    QWidget *buildLayer(LayerPage &page);
    LayerSettings &layerOf(const LayerPage &page);
    void load();
    void loadLayer(LayerPage &page, const LayerSettings &layer, double low, double high);
    void collectLayer(const LayerPage &page, LayerSettings &layer);
    void updateEnabled();
    void refreshPreviews();
    void chooseLevelColors(LayerPage &page);
    void resetLevelColors(LayerPage &page);

    ViewSettings m_settings;
    ParametersContext m_context;
    ApplyCallback m_apply;
    QTabWidget *m_tabs = nullptr;
    AxisWidgets m_x, m_y;
    QCheckBox *m_drawAxes = nullptr;
    QLabel *m_labelPreview = nullptr;
    QDoubleSpinBox *m_rotZ = nullptr;
    QDoubleSpinBox *m_shiftZ = nullptr;
    QDoubleSpinBox *m_scale = nullptr;
    QCheckBox *m_proportional = nullptr;
    std::array<QCheckBox *, 6> m_show{};
    std::array<QLabel *, 6> m_swatch{};
    QCheckBox *m_topoLines = nullptr;
    QCheckBox *m_topoSurface = nullptr;
    QRadioButton *m_topoFlat = nullptr;
    QRadioButton *m_topoSolid = nullptr;
    QCheckBox *m_topoBlocks = nullptr;
    QCheckBox *m_topoLinks = nullptr;
    QSpinBox *m_topoOpacity = nullptr;
    LayerPage m_eps, m_field;
};

// A number as the dialogs show it: C locale, 'g', 8 digits.
QString dialogNumber(double value);
// A dialog field read in the C locale; `fallback` when it holds no number.
double dialogNumber(const QString &text, double fallback);

}  // namespace umxflux
