/*
 * Makes the translated Apply and Cancel row of a dialog and works out the size at which its
 * scrolled form shows whole.
 */
#include "scrolleddialog.h"

#include "language.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLayout>
#include <QPushButton>
#include <QWidget>

QDialogButtonBox *applyCancelButtons(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton *apply = buttons->button(QDialogButtonBox::Ok);
    apply->setText(tr("Применить", "Apply"));
    apply->setProperty("accent", true);
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Отмена", "Cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QSize scrolledDialogSizeHint(const QWidget *dialog, QSize ownHint, const QWidget *content, const QWidget *buttons)
{
    // A scroll area caps its own hint however large its content is, so the form inside it is
    // measured instead.
    const QSize form = content->sizeHint();
    const QLayout *layout = dialog->layout();
    const QMargins m = layout->contentsMargins();
    const int w = form.width() + m.left() + m.right() + 24; // and a scroll bar
    const int h = form.height() + buttons->sizeHint().height() + layout->spacing() + m.top() + m.bottom();
    // Each side grows on its own: 400x300 against 350x500 gives 400x500.
    return ownHint.expandedTo(QSize(w, h));
}
