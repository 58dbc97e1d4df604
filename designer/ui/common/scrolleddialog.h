#pragma once

#include <QSize>

class QDialog;
class QDialogButtonBox;
class QWidget;

// Size hint of a dialog whose form sits in a scroll area above its buttons:
// room for the whole form and a scroll bar, so the dialog opens showing all
// of it where the screen allows.
// Apply (the primary button) and Cancel, wired to accept and reject.
QDialogButtonBox *applyCancelButtons(QDialog *dialog);

QSize scrolledDialogSizeHint(const QWidget *dialog, QSize ownHint, const QWidget *content, const QWidget *buttons);
