// The forms of the graph viewers as data: every dialog of umxsig, umxsmat
// and umx_pat is a fixed-size widget whose controls are placed by geometry
// in a fixed creation order (later siblings lie above earlier ones), named
// by the object names their control ids are registered under. A form is a
// table of rows; a viewer's version of a shared form is the shared rows
// with its differences. Texts are English; the kit's dictionary turns them
// Russian when the dialog shows.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

class QButtonGroup;
class QWidget;

enum class FormKind
{
    LineEdit,
    Label,
    PushButton,
    GroupBox,
    CheckBox,
    RadioButton,
    ProgressBar,
    TextBox,  // QPlainTextEdit
};

// Properties of a control, or-ed together.
enum FormFlag : unsigned
{
    FormReadOnly = 1u << 0,
    FormDisabled = 1u << 1,
    FormHidden = 1u << 2,
    FormDefault = 1u << 3,  // the dialog's default button
    FormNoWrap = 1u << 4,   // text boxes
    // Labels are left-aligned and vertically centred unless one of these
    // says otherwise.
    FormAlignRight = 1u << 5,
    FormAlignHCenter = 1u << 6,
    FormAlignTop = 1u << 7,
    // A label two lines high whose translation may need both lines.
    FormWordWrap = 1u << 8,
};

struct FormControl
{
    FormKind kind;
    const char *name;
    int x, y, w, h;
    const char *caption;  // null: none; line edits get no text either way
    unsigned flags;
    // Radio buttons: the object name of their button group, null for none.
    const char *group;
};

struct ViewerForm
{
    const char *name;  // the dialog id name
    int width, height;
    const char *title;
    const FormControl *controls;
    std::size_t controlCount;
    const char *const *tabOrder;
    std::size_t tabCount;
};

template <std::size_t Controls, std::size_t Tabs>
constexpr ViewerForm MakeViewerForm(const char *name, int width, int height, const char *title,
                                    const FormControl (&controls)[Controls], const char *const (&tabOrder)[Tabs])
{
    return ViewerForm{name, width, height, title, controls, Controls, tabOrder, Tabs};
}

// Builds one form on an empty dialog. The constructor names the dialog
// (a name given before stays), fixes its size, titles it and gives it the
// 8-point font; add creates the controls in order; finish applies the tab
// order, marks the default button and connects the dialog's slots by name.
class ViewerFormBuilder
{
public:
    ViewerFormBuilder(QWidget *dialog, const char *name, const char *title, int width, int height);

    // A radio button joins its group right after construction, before it is
    // named; the group is created and named when its first member comes.
    QWidget *add(const FormControl &control);
    void add(const FormControl *controls, std::size_t count);
    void add(const std::vector<FormControl> &controls) { add(controls.data(), controls.size()); }

    // Pairs of consecutive names, in order; a name the form lacks is skipped.
    void finish(const char *const *tabOrder, std::size_t tabCount);
    void finish(const std::vector<const char *> &tabOrder) { finish(tabOrder.data(), tabOrder.size()); }

    // The controls made so far, in creation order.
    const std::vector<QWidget *> &controls() const { return m_controls; }

private:
    QButtonGroup *group(const char *name);

    QWidget *m_dialog;
    std::vector<QWidget *> m_controls;
    std::vector<QButtonGroup *> m_groups;
    QWidget *m_defaultButton = nullptr;
};

// The whole form in one call.
void BuildViewerForm(QWidget *dialog, const ViewerForm &form);

// A shared form with a viewer's differences: its rows in order, any of which
// a viewer may drop, replace or precede with rows of its own.
std::vector<FormControl> FormRows(const ViewerForm &form);
// The row of that object name, null when the rows have none.
FormControl *FindFormRow(std::vector<FormControl> &rows, const char *name);
// Drops the rows of these names; returns how many went.
std::size_t RemoveFormRows(std::vector<FormControl> &rows, std::initializer_list<const char *> names);
