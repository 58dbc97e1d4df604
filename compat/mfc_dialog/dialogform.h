// Pieces of the dialog forms of the MFC-style programs: every form is placed
// by geometry, at a fixed size with an 8-point font, its controls named by
// the object names the control ids are registered under. Texts are English;
// the kit's dictionary turns them Russian at run time.
#pragma once

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// Names the form (a name given earlier stays), titles it and fixes its size.
void SetupDialogForm(QWidget *dialog, const char *objectName, const char *title, int width, int height);

// A label aligned left and vertically centred.
QLabel *AddFormLabel(QWidget *dialog, const char *name, const char *text, int x, int y, int w, int h);
QPushButton *AddFormButton(QWidget *dialog, const char *name, const char *text, int x, int y, int w, int h,
                           bool isDefault = false);
QRadioButton *AddFormRadio(QWidget *dialog, const char *name, const char *text, int x, int y, int w, int h);
QGroupBox *AddFormGroupBox(QWidget *dialog, const char *name, const char *text, int x, int y, int w, int h);
QCheckBox *AddFormCheck(QWidget *dialog, const char *name, const char *text, int x, int y, int w, int h);
// A one-line edit, read-only where it only shows a value.
QLineEdit *AddFormEdit(QWidget *dialog, const char *name, int x, int y, int w, int h, bool readOnly);
// A read-only text box without line wrapping, for texts that may be long.
QPlainTextEdit *AddFormTextBox(QWidget *dialog, const char *name, int x, int y, int w, int h);
// Radio buttons that exclude each other; owned by the form.
QButtonGroup *AddFormButtonGroup(QWidget *dialog, const char *name);

// Tab order along the named controls of the form, which is also the order
// in which a radio group counts its buttons.
void SetFormTabOrder(QWidget *dialog, const char *const *names, int count);
