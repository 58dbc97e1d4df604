/*
 * Finds the concrete Qt class of a control by trying casts in turn, then reads or writes its text
 * with that class's own calls. CopyControlText builds on GetWidgetText and adds the conversion to
 * CP1251 bytes. A null widget fails every cast, so reading gives an empty text and writing does
 * nothing.
 */
#include "controltext.h"

#include "mfccp1251.h"
#include "umxi18n.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <cstring>

QString GetWidgetText(const QObject *widget)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentText();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return plain->document()->toPlainText();
    if (auto *rich = qobject_cast<const QTextEdit *>(widget))
        return rich->toPlainText();
    return QString();
}

void SetWidgetText(QObject *widget, const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(widget);
    auto *plain = qobject_cast<QPlainTextEdit *>(widget);
    // The display-only cases come before the plain edit branches, which would otherwise take the
    // same widgets and set the text untranslated.
    if (edit && (!edit->isEnabled() || edit->isReadOnly())) {
        edit->setText(umxi18n::translate(text));
    } else if (plain && (!plain->isEnabled() || plain->isReadOnly())) {
        plain->setPlainText(umxi18n::translate(text));
    } else if (edit) {
        edit->setText(text);
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        label->setText(umxi18n::translate(text));
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        button->setText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // On a combo box that is not editable this selects the matching entry, and changes nothing
        // if there is none.
        combo->setCurrentText(text);
    } else if (plain) {
        plain->setPlainText(text);
    } else if (auto *rich = qobject_cast<QTextEdit *>(widget)) {
        rich->setPlainText(text);
    }
}

int CopyControlText(const QObject *widget, char *lpszString, int nMaxCount)
{
    if (!lpszString || nMaxCount < 1)
        return 0;
    const QByteArray bytes = QStringToCp1251(GetWidgetText(widget));
    // One byte is kept for the NUL: "Hello" with a count of 4 is copied as "Hel" and returns 3.
    const int n = bytes.size() < nMaxCount ? static_cast<int>(bytes.size()) : nMaxCount - 1;
    std::memcpy(lpszString, bytes.constData(), static_cast<std::size_t>(n));
    lpszString[n] = '\0';
    return n;
}
