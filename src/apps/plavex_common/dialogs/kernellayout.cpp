/*
 * Builds a fixed-size dialog piece by piece on a widget that the caller owns. The constructor
 * prepares the dialog, the control methods each create one named child at a given rectangle, and
 * the tab order and slot connection then find those children by object name. That makes the order
 * of calls matter: controls first, then tabOrder, then finish.
 */
#include "kernellayout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <vector>

namespace {

// Parenting to the dialog gives it ownership and makes the rectangle relative to the dialog, even
// for a control that is drawn inside a group box.
template <typename T>
T *place(QWidget *dialog, const char *name, LayoutRect r)
{
    auto *widget = new T(dialog);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(r.x, r.y, r.w, r.h);
    return widget;
}

} // namespace

KernelLayout::KernelLayout(QWidget *dialog, const char *dialogName, int width, int height, const char *title)
    : m_pDialog(dialog)
{
    // A name the caller has already set is kept, so code that looks the dialog up by it goes on
    // working.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QString::fromLatin1(dialogName));
    dialog->resize(width, height);
    // Equal minimum and maximum sizes are what stop the user from resizing the window.
    dialog->setMinimumSize(width, height);
    dialog->setMaximumSize(width, height);
    dialog->setWindowTitle(QString::fromLatin1(title));
    QFont font = dialog->font();
    font.setPointSize(8);
    dialog->setFont(font);
}

QGroupBox *KernelLayout::group(const char *name, LayoutRect r, const char *title)
{
    auto *box = place<QGroupBox>(m_pDialog, name, r);
    box->setTitle(QString::fromLatin1(title));
    return box;
}

QLabel *KernelLayout::label(const char *name, LayoutRect r, const char *text)
{
    auto *label = place<QLabel>(m_pDialog, name, r);
    label->setText(QString::fromLatin1(text));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QLineEdit *KernelLayout::edit(const char *name, LayoutRect r, bool readOnly)
{
    auto *edit = place<QLineEdit>(m_pDialog, name, r);
    edit->setReadOnly(readOnly);
    return edit;
}

QPlainTextEdit *KernelLayout::text(const char *name, LayoutRect r)
{
    auto *edit = place<QPlainTextEdit>(m_pDialog, name, r);
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    return edit;
}

QPushButton *KernelLayout::button(const char *name, LayoutRect r, const char *text, bool isDefault)
{
    auto *button = place<QPushButton>(m_pDialog, name, r);
    button->setText(QString::fromLatin1(text));
    button->setDefault(isDefault);
    return button;
}

QCheckBox *KernelLayout::check(const char *name, LayoutRect r, const char *text)
{
    auto *box = place<QCheckBox>(m_pDialog, name, r);
    box->setText(QString::fromLatin1(text));
    return box;
}

QRadioButton *KernelLayout::radio(const char *name, LayoutRect r, const char *text)
{
    auto *button = place<QRadioButton>(m_pDialog, name, r);
    button->setText(QString::fromLatin1(text));
    return button;
}

// The group has no geometry and starts empty; the caller adds the radio buttons to it. Buttons in
// one group exclude each other.
QButtonGroup *KernelLayout::buttonGroup(const char *name)
{
    auto *group = new QButtonGroup(m_pDialog);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

void KernelLayout::tabOrder(std::initializer_list<const char *> names)
{
    tabOrder(names.begin(), static_cast<int>(names.size()));
}

void KernelLayout::tabOrder(const char *const *names, int count)
{
    std::vector<QWidget *> chain;
    for (int i = 0; i < count; ++i) {
        // A name without a matching direct child is skipped and its neighbours are linked to each
        // other, so a misspelt name shows only as a gap in the chain.
        if (QWidget *widget = m_pDialog->findChild<QWidget *>(QString::fromLatin1(names[i]), Qt::FindDirectChildrenOnly))
            chain.push_back(widget);
    }
    // Links neighbours pairwise: A, B, C gives A to B, then B to C. With fewer than two widgets
    // the loop does not run.
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void KernelLayout::finish()
{
    // Qt matches slots called on_<object name>_<signal> against the children that exist at this
    // moment; a control added later would stay unconnected.
    QMetaObject::connectSlotsByName(m_pDialog);
}
