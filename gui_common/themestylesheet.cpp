/*
 * Holds the colours, borders, paddings and fonts of the suite's widgets in one constant Qt style
 * sheet and returns it as a QString; applying it is left to the caller. The rules run broadly from
 * the general to the particular: the QWidget base, the widget kinds, the same kinds inside a
 * QDialog, then a few widgets picked by object name. Qt lets the more specific selector win and,
 * between equals, the later one, so the place of a rule matters too. There are no variables: a new
 * accent colour has to replace #34e3c4 in every rule that uses it.
 */
#include "umxtheme.h"

namespace theme {

namespace {

// A push button shows how the rules add up. On its own it has min-width 76px and padding 6px 14px;
// inside a dialog the two-type selector QDialog QPushButton beats the one-type rule and gives 0
// and 2px 6px; in a button box there the three-type selector gives 88px and 4px 14px, with 9pt
// text instead of 8pt. QMessageBox QPushButton has two types, as QDialog QPushButton has, and
// prevails over it by standing later, so these two rules must keep their order. Properties the
// stronger rule leaves out, such as the background, still come from the weaker ones.
const char kStyleSheet[] = R"QSS(
/* Base: dark window and field background, suite typeface. */
QWidget { background: #0a0e16; color: #e7eef7; font-family: 'Inter', 'Segoe UI', 'DejaVu Sans', sans-serif; font-size: 10pt; }
QMainWindow::separator { background: #243049; width: 1px; height: 1px; }

/* Menus */
QMenuBar { background: #131a28; border-bottom: 1px solid #243049; }
QMenuBar::item { padding: 5px 10px; background: transparent; }
QMenuBar::item:selected { background: #1b2436; color: #34e3c4; }
QMenu { background: #131a28; border: 1px solid #243049; padding: 4px; }
QMenu::item { padding: 5px 26px 5px 22px; }
QMenu::item:selected { background: #1b2436; color: #34e3c4; }
QMenu::item:disabled { color: #6c7d97; }
QMenu::separator { height: 1px; background: #243049; margin: 4px 8px; }

/* Toolbars. Tool buttons stay transparent: the button's tile is drawn inside
   the toolbar icon itself; hover shows a thin accent border, and a checked
   toggle shows its state in its "_on" picture, not by a background. */
QToolBar { background: #131a28; border-bottom: 1px solid #243049; padding: 3px; spacing: 2px; }
QToolBar::separator { background: #243049; width: 1px; margin: 3px 5px; }
QToolButton { background: transparent; border: 1px solid transparent; border-radius: 7px; padding: 1px; }
QToolButton:hover { border: 1px solid #34e3c4; }
QToolButton:pressed { background: #1b2436; border: 1px solid #34e3c4; }
QToolButton:checked { background: transparent; }
QToolButton:disabled { background: transparent; }

/* Status bar */
QStatusBar { background: #131a28; border-top: 1px solid #243049; color: #9fb0c8; }
QStatusBar::item { border: none; }

/* MDI area */
QMdiArea { background: #070a10; }
QMdiSubWindow { background: #0a0e16; border: 1px solid #243049; }
QMdiSubWindow:!active { border: 1px solid #1b2436; }

/* Group boxes must stay transparent: the dialog layouts converted from
   Windows resources create a group frame after the controls it surrounds,
   and an opaque frame would hide them. */
QGroupBox { background: transparent; border: 1px solid #243049; border-radius: 12px; margin-top: 18px; padding: 12px 10px 10px 10px; font-weight: 600; }
QGroupBox::title { subcontrol-origin: margin; left: 12px; top: 2px; padding: 0 6px; color: #34e3c4; }

/* Labels: the dynamic properties "dim" and "mute" give secondary and muted texts. */
QLabel { background: transparent; }
QLabel[dim="true"] { color: #9fb0c8; }
QLabel[mute="true"] { color: #6c7d97; }

/* Input fields and lists */
QLineEdit, QSpinBox, QDoubleSpinBox, QComboBox, QPlainTextEdit, QTextEdit, QListWidget, QTreeWidget, QTableWidget { background: #0a0e16; border: 1px solid #243049; border-radius: 8px; padding: 4px 6px; selection-background-color: #34e3c4; selection-color: #0a0e16; }
QLineEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QComboBox:focus, QPlainTextEdit:focus { border: 1px solid #34e3c4; }
QLineEdit:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled, QComboBox:disabled { color: #6c7d97; background: #10151f; }
QComboBox::drop-down { border: none; width: 18px; }
QComboBox QAbstractItemView { background: #131a28; border: 1px solid #243049; selection-background-color: #1b2436; selection-color: #34e3c4; }
QHeaderView::section { background: #131a28; color: #9fb0c8; border: none; border-right: 1px solid #243049; border-bottom: 1px solid #243049; padding: 4px 6px; }

/* Push buttons */
QPushButton { background: #1b2436; border: 1px solid #243049; border-radius: 8px; padding: 6px 14px; min-width: 76px; }
QPushButton:hover { border: 1px solid #34e3c4; }
QPushButton:pressed { background: #243049; }
QPushButton:default { border: 1px solid #34e3c4; }
QPushButton:disabled { color: #6c7d97; background: #10151f; }

/* Check boxes and radio buttons */
QCheckBox, QRadioButton { background: transparent; spacing: 7px; }
QCheckBox::indicator, QRadioButton::indicator { width: 15px; height: 15px; }
QCheckBox::indicator { background: #0a0e16; border: 1px solid #243049; border-radius: 4px; }
QCheckBox::indicator:checked { background: #34e3c4; border: 1px solid #34e3c4; }
QRadioButton::indicator { background: #0a0e16; border: 1px solid #243049; border-radius: 8px; }
QRadioButton::indicator:checked { background: #34e3c4; border: 3px solid #0a0e16; }

/* Scroll bars */
QScrollBar:vertical { background: #0a0e16; width: 12px; margin: 0; }
QScrollBar:horizontal { background: #0a0e16; height: 12px; margin: 0; }
QScrollBar::handle { background: #243049; border-radius: 6px; min-height: 26px; min-width: 26px; }
QScrollBar::handle:hover { background: #34506b; }
QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }

/* Tabs */
QTabBar::tab { background: #131a28; border: 1px solid #243049; padding: 5px 12px; margin-right: 2px; border-top-left-radius: 8px; border-top-right-radius: 8px; }
QTabBar::tab:selected { color: #34e3c4; border-bottom: 1px solid #0a0e16; }

/* Inside dialogs every listed widget kind gets 8 points and small paddings,
   and push buttons lose their minimum width: the converted dialog layouts
   place controls by coordinates made for an 8-point dialog font. The size is
   set for each kind because the 10-point QWidget rule would otherwise win over
   the dialog's font. */
QDialog, QDialog QWidget, QDialog QLabel, QDialog QPushButton, QDialog QCheckBox, QDialog QRadioButton, QDialog QGroupBox, QDialog QLineEdit, QDialog QComboBox, QDialog QListWidget, QDialog QSpinBox, QDialog QDoubleSpinBox, QDialog QTextEdit, QDialog QPlainTextEdit, QDialog QProgressBar, QDialog QTreeWidget, QDialog QTabWidget { font-family: 'Inter', 'Segoe UI', 'Liberation Sans', sans-serif; font-size: 8pt; }
QDialog QPushButton { min-width: 0; padding: 2px 6px; }

/* Qt's standard dialogs lay themselves out with a button box; their buttons
   get a larger size so that "OK" and "Cancel" do not come out tiny. */
QDialog QDialogButtonBox QPushButton, QMessageBox QPushButton { min-width: 88px; min-height: 26px; padding: 4px 14px; font-size: 9pt; }
QDialog QLineEdit, QDialog QComboBox, QDialog QSpinBox, QDialog QDoubleSpinBox { padding: 1px 4px; border-radius: 5px; }

/* Multi-line edits are often one text line high in the converted layouts. */
QDialog QPlainTextEdit, QDialog QTextEdit { padding: 0px 2px; border-radius: 5px; }
QDialog QGroupBox { margin-top: 14px; padding: 8px 6px 6px 6px; border-radius: 8px; }
QDialog QCheckBox, QDialog QRadioButton { spacing: 3px; }

/* Smaller indicators so that the labels fit. */
QDialog QCheckBox::indicator, QDialog QRadioButton::indicator { width: 12px; height: 12px; }
QDialog QRadioButton::indicator { border-radius: 6px; }
QDialog QRadioButton::indicator:checked { border: 1px solid #34e3c4; background: qradialgradient(cx: 0.5, cy: 0.5, radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 #34e3c4, stop: 0.5 #34e3c4, stop: 0.56 #0a0e16, stop: 1 #0a0e16); }
QDialog QGroupBox::title { left: 6px; padding: 0 3px; }
QDialog QLabel { padding: 0; }

/* The kernels' status bar: thin calculation progress bar, the stage label
   (dynamic property "state" = "ok", "err" or "warn") and the compute-device label. */
QProgressBar#umxProgress { background: #243049; border: none; border-radius: 3px; margin: 0 6px; }
QProgressBar#umxProgress::chunk { background: #34e3c4; border-radius: 3px; }
QLabel#umxProgressStage { color: #34e3c4; padding: 0 4px; font-weight: 600; }
QLabel#umxProgressStage[state="ok"] { color: #5ce08a; }
QLabel#umxProgressStage[state="err"] { color: #ff6b6b; }
QLabel#umxProgressStage[state="warn"] { color: #ffd166; }
QLabel#umxComputeStatus { color: #9fb0c8; padding: 0 6px; }

/* Tool tips */
QToolTip { font-family: 'Inter', 'Segoe UI', 'DejaVu Sans', sans-serif; font-size: 10pt; background: #131a28; color: #e7eef7; border: 1px solid #34e3c4; padding: 4px 6px; }
)QSS";

} // namespace

// Some rules reach a widget only through names set in code: umxProgress, umxProgressStage and
// umxComputeStatus must be object names, and dim, mute and state dynamic properties with exactly
// the quoted values. Qt does not match the selectors again when such a property changes, so code
// that changes one on a widget already styled has to unpolish and polish it with its style. With
// state "warn" the stage label goes from #34e3c4 to #ffd166, because the attribute makes that
// selector more specific than the object name alone; its padding and weight stay.
QString styleSheet()
{
    // The constant is a raw string that ends only at its QSS delimiter, so quotes and line breaks
    // in it need no escapes. Notes inside it are part of the text Qt parses and must be block
    // comments, since style sheets know no line comments. The compiler checks none of the rules: a
    // missing brace or a misspelt property comes to light only when Qt reads the sheet at run
    // time. Each call decodes the whole text into a new string.
    return QString::fromUtf8(kStyleSheet);
}

} // namespace theme
