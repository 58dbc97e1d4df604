// How MFC-style dialog code reads and writes the text of a control, whatever
// Qt widget the layout made for it.
#pragma once

#include <QString>

class QObject;

// Line edit, label, button, combo box (current text), plain or rich text
// edit; an empty text for anything else or no widget.
QString GetWidgetText(const QObject *widget);
// Display-only texts (labels, disabled or read-only edits) pass through the
// run-time translation; texts the user edits, button captions and combo
// entries are set unchanged.
void SetWidgetText(QObject *widget, const QString &text);
// The widget's text in CP1251 into a buffer of nMaxCount bytes, cut to fit
// and NUL-terminated; the number of bytes copied. 0 for a null buffer or a
// count below 1.
int CopyControlText(const QObject *widget, char *lpszString, int nMaxCount);
