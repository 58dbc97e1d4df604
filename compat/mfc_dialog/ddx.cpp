/*
 * Moves values between dialog members and Qt widgets, in the direction m_bSaveAndValidate gives.
 * The DDX functions resolve the control id through the dialog and then read or write the widget;
 * the UINT, long and float forms convert and go through the int and double forms. The DDV length
 * limits act on the member and not on the control, so when saving they have to run after the DDX
 * call that filled it.
 */
#include "ddx.h"

#include "cdialog.h"
#include "controltext.h"
#include "cwndctrl.h"
#include "mfccp1251.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

QObject *controlOf(CDataExchange *pDX, int nIDC)
{
    if (!pDX || !pDX->m_pDlgWnd)
        return nullptr;
    return pDX->m_pDlgWnd->GetDlgItem(nIDC)->m_pWidget.data();
}

// Copies length bytes and adds the terminating NUL, so the source needs none at that point. The
// result comes from malloc and must be released with free; it is null when the allocation fails.
char *heapCopy(const char *bytes, std::size_t length)
{
    char *copy = static_cast<char *>(std::malloc(length + 1));
    if (!copy)
        return nullptr;
    std::memcpy(copy, bytes, length);
    copy[length] = '\0';
    return copy;
}

QAbstractButton *buttonOf(CDataExchange *pDX, int nIDC)
{
    return qobject_cast<QAbstractButton *>(controlOf(pDX, nIDC));
}

// Checks one button whatever its group would allow, so that "none checked"
// can be loaded too.
void setCheckedFreely(QAbstractButton *button, bool checked)
{
    // Qt refuses to uncheck the checked button of an auto-exclusive set, so the property is
    // switched off for the change and then put back.
    const bool autoExclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(checked);
    button->setAutoExclusive(autoExclusive);
}

// The group's buttons in tab order from the first one, then those the focus
// chain does not reach in the group's own order.
std::vector<QAbstractButton *> radioGroupButtons(QAbstractButton *first, QButtonGroup *group)
{
    std::vector<QAbstractButton *> buttons{first};
    auto listed = [&buttons](QAbstractButton *b) {
        return std::find(buttons.begin(), buttons.end(), b) != buttons.end();
    };
    // The focus chain is a ring, so the walk normally ends on returning to the first button; the
    // counter bounds it otherwise. Members placed before the first in tab order come last: with a
    // chain A, B, C and first B, the result is B, C, A.
    QWidget *widget = first->nextInFocusChain();
    for (int visited = 0; widget && widget != first && visited < 4096; ++visited) {
        auto *button = qobject_cast<QAbstractButton *>(widget);
        if (button && button->group() == group && !listed(button))
            buttons.push_back(button);
        widget = widget->nextInFocusChain();
    }
    const QList<QAbstractButton *> members = group->buttons();
    for (QAbstractButton *button : members) {
        if (!listed(button))
            buttons.push_back(button);
    }
    return buttons;
}

}  // namespace

void DDX_Text(CDataExchange *pDX, int nIDC, int &value)
{
    QObject *widget = controlOf(pDX, nIDC);
    if (!widget)
        return;
    if (pDX->m_bSaveAndValidate) {
        bool ok = false;
        // The whole text must be an int: " 42 " gives 42, while "42x" and "3000000000" give 0.
        const int parsed = GetWidgetText(widget).trimmed().toInt(&ok, 10);
        value = ok ? parsed : 0;
    } else {
        SetWidgetText(widget, QString::asprintf("%d", value));
    }
}

void DDX_Text(CDataExchange *pDX, int nIDC, UINT &value)
{
    // Values above the int range appear negative: 4294967295 is shown as -1, and saving "-1"
    // restores 4294967295. With no control the value passes through both casts unchanged.
    int signedValue = static_cast<int>(value);
    DDX_Text(pDX, nIDC, signedValue);
    value = static_cast<UINT>(signedValue);
}

void DDX_Text(CDataExchange *pDX, int nIDC, long &value)
{
    // Checked here as well, because the assignment below would otherwise cut a 64-bit value to its
    // low half even though nothing was read.
    if (!controlOf(pDX, nIDC))
        return;
    int low = static_cast<int>(static_cast<UINT>(value));
    DDX_Text(pDX, nIDC, low);
    if (pDX->m_bSaveAndValidate)
        value = low;
}

void DDX_Text(CDataExchange *pDX, int nIDC, double &value)
{
    QObject *widget = controlOf(pDX, nIDC);
    if (!widget)
        return;
    if (pDX->m_bSaveAndValidate) {
        bool ok = false;
        const double parsed = GetWidgetText(widget).trimmed().toDouble(&ok);
        value = ok ? parsed : 0.0;
    } else {
        // "%g" keeps six significant digits: 1234567 is shown as 1.23457e+06, and saving that text
        // gives 1234570.
        SetWidgetText(widget, QString::asprintf("%g", value));
    }
}

void DDX_Text(CDataExchange *pDX, int nIDC, float &value)
{
    double wide = value;
    DDX_Text(pDX, nIDC, wide);
    value = static_cast<float>(wide);
}

void DDX_Text(CDataExchange *pDX, int nIDC, char *&value)
{
    QObject *widget = controlOf(pDX, nIDC);
    if (!widget)
        return;
    if (pDX->m_bSaveAndValidate) {
        // An empty control yields an allocated empty string, not a null pointer.
        const QByteArray bytes = QStringToCp1251(GetWidgetText(widget));
        value = heapCopy(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    } else {
        SetWidgetText(widget, Cp1251ToQString(value));
    }
}

void DDX_Text(CDataExchange *pDX, int nIDC, char *value, int nMaxLen)
{
    QObject *widget = controlOf(pDX, nIDC);
    if (!widget || !value)
        return;
    if (pDX->m_bSaveAndValidate)
        CopyControlText(widget, value, nMaxLen);
    else
        SetWidgetText(widget, Cp1251ToQString(value));
}

void DDX_Check(CDataExchange *pDX, int nIDC, int &value)
{
    QAbstractButton *button = buttonOf(pDX, nIDC);
    if (!button)
        return;
    if (pDX->m_bSaveAndValidate)
        value = button->isChecked() ? 1 : 0;
    else
        button->setChecked(value != 0);
}

void DDX_Radio(CDataExchange *pDX, int nIDC, int &value)
{
    QAbstractButton *first = buttonOf(pDX, nIDC);
    if (!first)
        return;
    if (QButtonGroup *group = first->group()) {
        const std::vector<QAbstractButton *> buttons = radioGroupButtons(first, group);
        if (pDX->m_bSaveAndValidate) {
            // -1 stands for no checked button; otherwise the position in the list is stored, so
            // the third button gives 2.
            value = -1;
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                if (buttons[i]->isChecked())
                    value = static_cast<int>(i);
            }
        } else {
            // An exclusive group would not let its checked button be cleared. With exclusivity
            // off, value 1 checks only the second button, and -1 or an index past the end clears
            // them all.
            const bool exclusive = group->exclusive();
            group->setExclusive(false);
            for (std::size_t i = 0; i < buttons.size(); ++i)
                buttons[i]->setChecked(static_cast<int>(i) == value);
            group->setExclusive(exclusive);
        }
        return;
    }
    // Without a group, button i is the one with id nIDC + i, and the first id that has no button
    // ends the run.
    for (int i = 0; i < 66; ++i) {
        QAbstractButton *button = buttonOf(pDX, nIDC + i);
        if (!button)
            break;
        if (pDX->m_bSaveAndValidate) {
            if (button->isChecked())
                value = i;
        } else {
            setCheckedFreely(button, i == value);
        }
    }
}

void DDX_Control(CDataExchange *pDX, int nIDC, CWndCtrl &rControl)
{
    if (!pDX || !pDX->m_pDlgWnd) {
        rControl.m_pWidget = nullptr;
        return;
    }
    rControl.m_pWidget = controlOf(pDX, nIDC);
}

// Works on CP1251 bytes, one per character: "abcdef" with a limit of 4 becomes a new "abcd". A
// negative limit counts as 0, and a string within the limit keeps its pointer.
void DDV_MaxChars(CDataExchange *pDX, char *&value, int nChars)
{
    if (!pDX || !pDX->m_bSaveAndValidate || !value)
        return;
    const std::size_t limit = nChars < 0 ? 0 : static_cast<std::size_t>(nChars);
    if (std::strlen(value) > limit)
        value = heapCopy(value, limit);
}

// Shortens the text in place, so the buffer must already be NUL-terminated. The NUL is written
// only when the text is longer than nChars, which keeps the write inside the existing string.
void DDV_MaxCharsBuffer(CDataExchange *pDX, char *buffer, int nChars)
{
    if (!pDX || !pDX->m_bSaveAndValidate || !buffer || nChars < 0)
        return;
    if (std::strlen(buffer) > static_cast<std::size_t>(nChars))
        buffer[nChars] = '\0';
}

void DDV_MinMaxInt(CDataExchange *, int, int, int)
{
}

void DDV_MinMaxDouble(CDataExchange *, double const &, double, double)
{
}
