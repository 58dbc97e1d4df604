/*
 * Turns rows of control data into live widgets on a fixed-size Qt dialog. Each row is constructed,
 * grouped, named, placed, captioned and given its flags in that order, and the dialog owns the
 * result as its parent. The tab order and the slot connections are looked up by object name, so
 * finish belongs after the last add. The row functions at the end edit a copy of a form's table
 * before it is built.
 */
#include "viewerform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include <algorithm>
#include <cstring>

namespace {

QWidget *Construct(FormKind kind, QWidget *dialog)
{
    switch (kind) {
    case FormKind::LineEdit: return new QLineEdit(dialog);
    case FormKind::Label: return new QLabel(dialog);
    case FormKind::PushButton: return new QPushButton(dialog);
    case FormKind::GroupBox: return new QGroupBox(dialog);
    case FormKind::CheckBox: return new QCheckBox(dialog);
    case FormKind::RadioButton: return new QRadioButton(dialog);
    case FormKind::ProgressBar: return new QProgressBar(dialog);
    case FormKind::TextBox: return new QPlainTextEdit(dialog);
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind has no case.
    return new QWidget(dialog);
}

void SetCaption(QWidget *widget, const char *caption)
{
    if (!caption)
        return;
    const QString text = QString::fromLatin1(caption);
    // Push buttons, check boxes and radio buttons all derive from QAbstractButton, so one branch
    // serves the three. A progress bar matches no branch and ignores its caption.
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(text);
    else if (auto *box = qobject_cast<QGroupBox *>(widget))
        box->setTitle(text);
}

Qt::Alignment LabelAlignment(unsigned flags)
{
    // Right wins when both horizontal flags are set. FormAlignRight | FormAlignTop gives
    // AlignRight | AlignTop; no flags give AlignLeft | AlignVCenter.
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (flags & FormAlignRight)
        horizontal = Qt::AlignRight;
    else if (flags & FormAlignHCenter)
        horizontal = Qt::AlignHCenter;
    return horizontal | ((flags & FormAlignTop) ? Qt::AlignTop : Qt::AlignVCenter);
}

// A flag that does not fit the widget's type has no effect, because the cast guarding it yields
// null.
void SetProperties(QWidget *widget, unsigned flags)
{
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        label->setAlignment(LabelAlignment(flags));
        label->setWordWrap(flags & FormWordWrap);
    }
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setReadOnly(flags & FormReadOnly);
    if (auto *text = qobject_cast<QPlainTextEdit *>(widget)) {
        text->setReadOnly(flags & FormReadOnly);
        if (flags & FormNoWrap)
            text->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    // Enter presses only the button a form names as default.
    if (auto *button = qobject_cast<QPushButton *>(widget))
        button->setAutoDefault(false);
    if (flags & FormDisabled)
        widget->setEnabled(false);
    // An explicitly hidden child stays hidden when the dialog is shown, until code shows it.
    if (flags & FormHidden)
        widget->setHidden(true);
}

// Null equals nothing, not even another null, so a row without a name can be neither found nor
// removed by name.
bool SameName(const char *a, const char *b)
{
    return a && b && std::strcmp(a, b) == 0;
}

}  // namespace

ViewerFormBuilder::ViewerFormBuilder(QWidget *dialog, const char *name, const char *title, int width, int height)
    : m_dialog(dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QString::fromLatin1(name));
    dialog->resize(width, height);
    dialog->setMinimumSize(width, height);
    dialog->setMaximumSize(width, height);
    dialog->setWindowTitle(QString::fromLatin1(title));
    // Qt hands a widget's font down to its children, so controls added later take this size too.
    QFont font;
    font.setPointSize(8);
    dialog->setFont(font);
}

// Keeps one group per name: rows that give the same name share a group, and the dialog owns it.
QButtonGroup *ViewerFormBuilder::group(const char *name)
{
    for (QButtonGroup *group : m_groups)
        if (group->objectName() == QLatin1String(name))
            return group;
    auto *group = new QButtonGroup(m_dialog);
    group->setObjectName(QString::fromLatin1(name));
    m_groups.push_back(group);
    return group;
}

QWidget *ViewerFormBuilder::add(const FormControl &control)
{
    QWidget *widget = Construct(control.kind, m_dialog);
    // The id -1 lets QButtonGroup choose an id itself.
    if (control.group)
        if (auto *radio = qobject_cast<QAbstractButton *>(widget))
            group(control.group)->addButton(radio, -1);
    widget->setObjectName(QString::fromLatin1(control.name));
    widget->setGeometry(control.x, control.y, control.w, control.h);
    if (control.kind != FormKind::LineEdit && control.kind != FormKind::TextBox)
        SetCaption(widget, control.caption);
    SetProperties(widget, control.flags);
    // With several flagged rows the last one wins; finish acts on it only if it is a push button.
    if (control.flags & FormDefault)
        m_defaultButton = widget;
    m_controls.push_back(widget);
    return widget;
}

void ViewerFormBuilder::add(const FormControl *controls, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        add(controls[i]);
}

void ViewerFormBuilder::finish(const char *const *tabOrder, std::size_t tabCount)
{
    QWidget *previous = nullptr;
    for (std::size_t i = 0; i < tabCount; ++i) {
        // Direct children only, so a widget nested inside a control cannot be taken for one of the
        // form's rows.
        auto *widget =
            m_dialog->findChild<QWidget *>(QString::fromLatin1(tabOrder[i]), Qt::FindDirectChildrenOnly);
        if (!widget)
            continue;
        // A missing name does not break the chain: for a, b, c without b, the pair set is a to c.
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    if (auto *button = qobject_cast<QPushButton *>(m_defaultButton))
        button->setDefault(true);
    // Matches slots named on_<object name>_<signal> against the children that exist now, so it
    // needs every control created and named.
    QMetaObject::connectSlotsByName(m_dialog);
}

void BuildViewerForm(QWidget *dialog, const ViewerForm &form)
{
    // The builder ends with this call; the widgets and groups live on under the dialog.
    ViewerFormBuilder builder(dialog, form.name, form.title, form.width, form.height);
    builder.add(form.controls, form.controlCount);
    builder.finish(form.tabOrder, form.tabCount);
}

// Copies the rows but not their strings, which still point at the form's own text and must outlive
// the copy.
std::vector<FormControl> FormRows(const ViewerForm &form)
{
    return std::vector<FormControl>(form.controls, form.controls + form.controlCount);
}

// Gives the first match. The pointer goes into the vector, so inserting or erasing rows can
// invalidate it.
FormControl *FindFormRow(std::vector<FormControl> &rows, const char *name)
{
    for (FormControl &row : rows)
        if (SameName(row.name, name))
            return &row;
    return nullptr;
}

// The remaining rows keep their order, and with it the stacking of the controls. Duplicates all
// go, so the result can exceed the number of names.
std::size_t RemoveFormRows(std::vector<FormControl> &rows, std::initializer_list<const char *> names)
{
    const std::size_t before = rows.size();
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&names](const FormControl &row) {
                                  return std::any_of(names.begin(), names.end(),
                                                     [&row](const char *name) { return SameName(row.name, name); });
                              }),
               rows.end());
    return before - rows.size();
}
