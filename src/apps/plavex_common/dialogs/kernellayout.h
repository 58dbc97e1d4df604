// What every kernel dialog layout does the same way: fixed size, 8 pt, the
// controls as direct children placed by geometry and named by their control
// ids, radio groups, one explicit tab chain.
#pragma once

#include <initializer_list>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

struct LayoutRect
{
    int x, y, w, h;
};

class KernelLayout
{
public:
    // Object name (when the widget has none), fixed size, title, 8 pt font.
    KernelLayout(QWidget *dialog, const char *dialogName, int width, int height, const char *title);

    QGroupBox *group(const char *name, LayoutRect r, const char *title);
    QLabel *label(const char *name, LayoutRect r, const char *text);
    // Read-only unless said otherwise.
    QLineEdit *edit(const char *name, LayoutRect r, bool readOnly = true);
    // Read-only, without line wrapping.
    QPlainTextEdit *text(const char *name, LayoutRect r);
    QPushButton *button(const char *name, LayoutRect r, const char *text, bool isDefault = false);
    QCheckBox *check(const char *name, LayoutRect r, const char *text);
    QRadioButton *radio(const char *name, LayoutRect r, const char *text);
    // Owned by the dialog.
    QButtonGroup *buttonGroup(const char *name);
    // One chain over the named controls, in this order.
    void tabOrder(std::initializer_list<const char *> names);
    void tabOrder(const char *const *names, int count);
    // Slots by name, last.
    void finish();

    QWidget *dialog() const { return m_pDialog; }

private:
    QWidget *m_pDialog;
};
