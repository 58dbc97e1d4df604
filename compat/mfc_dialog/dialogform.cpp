/*
 * Builds fixed-size dialog forms out of Qt widgets. SetupDialogForm prepares the dialog, the
 * AddForm functions create named children at given coordinates, and SetFormTabOrder links them
 * once they exist. The object names tie these steps together, since controls are looked up by them
 * later. The dialog owns everything created here, so callers must not delete the returned pointers
 * while it lives.
 */
#include "dialogform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

namespace {

// Returns the control with its own type, so a caller can create, place and go on configuring it in
// one expression. Names are read as Latin-1, as are the form's texts.
template <class Control>
Control *Place(Control *control, const char *name, int x, int y, int w, int h)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(x, y, w, h);
    return control;
}

}  // namespace

void SetupDialogForm(QWidget *dialog, const char *objectName, const char *title, int width, int height)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QString::fromLatin1(objectName));
    dialog->setWindowTitle(QString::fromLatin1(title));
    dialog->setFixedSize(width, height);
    QFont font = dialog->font();
    // Child widgets inherit the dialog's font, so this also sets the size for controls that choose
    // no font of their own.
    font.setPointSize(8);
    dialog->setFont(font);
}

QLabel *AddFormLabel(QWidget *dialog, const char *name, const char *text, int x, int y, int w, int h)
{
    auto *label = Place(new QLabel(QString::fromLatin1(text), dialog), name, x, y, w, h);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QPushButton *AddFormButton(QWidget *dialog, const char *name, const char *text, int x, int y, int w, int h,
                           bool isDefault)
{
    auto *button = Place(new QPushButton(QString::fromLatin1(text), dialog), name, x, y, w, h);
    // Push buttons inside a QDialog are auto-default, which lets Enter press whichever has the
    // focus. Turning that off leaves Enter to the button marked as default.
    button->setAutoDefault(false);
    button->setDefault(isDefault);
    return button;
}

QRadioButton *AddFormRadio(QWidget *dialog, const char *name, const char *text, int x, int y, int w, int h)
{
    return Place(new QRadioButton(QString::fromLatin1(text), dialog), name, x, y, w, h);
}

// The box is a sibling of the controls it frames, not their parent, so their coordinates stay
// relative to the dialog.
QGroupBox *AddFormGroupBox(QWidget *dialog, const char *name, const char *text, int x, int y, int w, int h)
{
    return Place(new QGroupBox(QString::fromLatin1(text), dialog), name, x, y, w, h);
}

QCheckBox *AddFormCheck(QWidget *dialog, const char *name, const char *text, int x, int y, int w, int h)
{
    return Place(new QCheckBox(QString::fromLatin1(text), dialog), name, x, y, w, h);
}

QLineEdit *AddFormEdit(QWidget *dialog, const char *name, int x, int y, int w, int h, bool readOnly)
{
    auto *edit = Place(new QLineEdit(dialog), name, x, y, w, h);
    edit->setReadOnly(readOnly);
    return edit;
}

QPlainTextEdit *AddFormTextBox(QWidget *dialog, const char *name, int x, int y, int w, int h)
{
    auto *text = Place(new QPlainTextEdit(dialog), name, x, y, w, h);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    return text;
}

// The group starts empty, and buttons have to be added to it by the caller. It is exclusive by
// default.
QButtonGroup *AddFormButtonGroup(QWidget *dialog, const char *name)
{
    auto *group = new QButtonGroup(dialog);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

void SetFormTabOrder(QWidget *dialog, const char *const *names, int count)
{
    QWidget *previous = nullptr;
    for (int i = 0; i < count; ++i) {
        auto *widget = dialog->findChild<QWidget *>(QString::fromLatin1(names[i]), Qt::FindDirectChildrenOnly);
        // An unknown name is skipped without breaking the chain: for a, b, missing, d the links
        // are a to b and b to d.
        if (!widget)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}
