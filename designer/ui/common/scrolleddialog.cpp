#include "scrolleddialog.h"

#include <QLayout>
#include <QWidget>

QSize scrolledDialogSizeHint(const QWidget *dialog, QSize ownHint, const QWidget *content, const QWidget *buttons)
{
    const QSize form = content->sizeHint();
    const QLayout *layout = dialog->layout();
    const QMargins m = layout->contentsMargins();
    const int w = form.width() + m.left() + m.right() + 24; // and a scroll bar
    const int h = form.height() + buttons->sizeHint().height() + layout->spacing() + m.top() + m.bottom();
    return ownHint.expandedTo(QSize(w, h));
}
