#pragma once

// The suite's colour dialog: a saturation/value field, hue and R, G, B
// strips, a hex code, a before/after preview, an eyedropper, two palettes and
// the recently chosen colours shared by every program of the suite.

#include <QColor>
#include <QDialog>
#include <QList>

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSettings;
class QSpinBox;
class QTimer;
class QToolButton;
class QVariantAnimation;

namespace umxcolor {
class ComparePreview;
class GradientSlider;
class Swatch;
class SvArea;

QLabel* roleLabel(const QString& text, const char* role, QWidget* parent);
// ColorPicker.ini in the suite's settings folder; the caller deletes it.
QSettings* pickerSettings();
} // namespace umxcolor

class UmxColorPickerDialog : public QDialog {
public:
    // Which control caused a change; only Hex changes what refresh does.
    enum ChangeSource { Initial, SvArea, Hue, Rgb, Hex, Direct, AnimationStep, ScreenPick };

    UmxColorPickerDialog(const QColor& initial, QWidget* parent = nullptr, const QString& title = QString());

    // Runs the dialog; true with *chosen set when it was accepted.
    static bool getColor(QWidget* parent, const QColor& initial, QColor* chosen, const QString& title);

    QColor currentColor() const { return current_; }
    void setColor(const QColor& color, ChangeSource source);
    void setHsv(ChangeSource source, double hue, double saturation, double value);
    void animateTo(const QColor& color, bool animate);
    void startPick();
    void endPick(bool commit);
    void sampleScreen();
    bool isPicking() const { return picking_; }

    // At most 12, newest first.
    static QList<QColor> loadRecent();
    static void rememberRecent(const QColor& color);

    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildUi(const QString& title);
    void refresh(ChangeSource source);
    void rebuildRecent();
    umxcolor::Swatch* makeSwatch(const QColor& color, const QString& name);
    QFrame* makeCard();
    void stopAnimation();
    void onHexEdited(const QString& text);

    QColor initial_;
    QColor current_;
    double hue_ = 0;
    double saturation_ = 0;
    double value_ = 0;
    umxcolor::SvArea* field_ = nullptr;
    umxcolor::GradientSlider* hueStrip_ = nullptr;
    umxcolor::GradientSlider* channelStrips_[3] = {};
    QSpinBox* channelSpins_[3] = {};
    QLineEdit* hexEdit_ = nullptr;
    umxcolor::ComparePreview* preview_ = nullptr;
    QToolButton* eyedropper_ = nullptr;
    QLabel* hint_ = nullptr;
    QHBoxLayout* recentRow_ = nullptr;
    QLabel* recentEmpty_ = nullptr;
    QList<umxcolor::Swatch*> swatches_;
    QVariantAnimation* animation_ = nullptr;
    QTimer* pickTimer_ = nullptr;
    bool picking_ = false;
    QColor savedColor_;
    bool updating_ = false;
};
