/*
 * Fills a dialog widget step by step: the layout builder makes the controls, command handlers are
 * connected to them, OnInitDialog and the first data exchange give them their values, and content
 * without a Qt layout is moved into a scroll area. BuildDialog runs these steps, and the helpers
 * above it do the wiring and the move. The CDialog is attached to the widget before the rest,
 * because calls such as GetDlgItem or SetTimer from OnInitDialog work through it.
 */
#include "builddialog.h"

#include "cdialog.h"
#include "dialogregistry.h"
#include "mfcmessagemap.h"
#include "umxdialogfitter.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>

namespace {

// The signal a command handler listens to, by the kind of its control.
void connectCommand(QDialog *dialog, QWidget *control, const std::function<void()> &handler)
{
    // Holds its own copy of the handler, as the message map it came from is a local of
    // connectControls. A null control or one of another kind matches no branch and stays
    // unconnected.
    auto call = [handler] { handler(); };
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        QObject::connect(button, &QAbstractButton::clicked, dialog, call);
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        QObject::connect(edit, &QLineEdit::textEdited, dialog, call);
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        QObject::connect(combo, qOverload<int>(&QComboBox::activated), dialog, call);
    else if (auto *list = qobject_cast<QListWidget *>(control))
        QObject::connect(list, &QListWidget::itemClicked, dialog, call);
}

void connectControls(CDialog *dlg, QDialog *dialog)
{
    MfcMessageMap map;
    dlg->UmxBuildMessageMap(map);
    const std::pair<UINT, std::function<void()>> defaults[] = {
        {UINT(IDOK), [dlg] { dlg->OnOK(); }},
        {UINT(IDCANCEL), [dlg] { dlg->OnCancel(); }},
    };
    for (const auto &entry : defaults) {
        // An entry with an empty handler does not count as an override, so the button keeps its
        // default.
        if (map.commands.count(entry.first) && map.commands.at(entry.first))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(FindControlWidget(dialog, entry.first)))
            QObject::connect(button, &QAbstractButton::clicked, dialog, entry.second);
    }
    for (const auto &command : map.commands) {
        if (command.second)
            connectCommand(dialog, FindControlWidget(dialog, command.first), command.second);
    }
}

// The children in the order the focus chain meets them from the dialog.
QList<QWidget *> tabList(QWidget *dialog, const QList<QWidget *> &children)
{
    QList<QWidget *> list;
    QWidget *widget = dialog->nextInFocusChain();
    // The focus chain is a ring, so coming back to the dialog ends the walk; the limits stop it if
    // that does not happen.
    for (int visited = 0; widget && widget != dialog && list.size() < 4097 && visited < 1000000;
         ++visited) {
        if (children.contains(widget) && !list.contains(widget))
            list.append(widget);
        widget = widget->nextInFocusChain();
    }
    return list;
}

void wrapInScrollArea(QDialog *dialog)
{
    const QList<QWidget *> children = DirectChildWidgets(dialog);
    if (children.isEmpty())
        return;
    QRect bounds;
    for (QWidget *child : children)
        bounds = bounds.united(child->geometry());
    if (!bounds.isValid())
        return;
    // Taken before the move, since reparenting takes the children out of the dialog's focus chain;
    // the order is restored pair by pair below.
    const QList<QWidget *> tabs = tabList(dialog, children);

    auto *content = new QWidget;
    for (QWidget *child : children)
        child->setParent(content);
    for (qsizetype i = 0; i + 1 < tabs.size(); ++i)
        QWidget::setTabOrder(tabs.at(i), tabs.at(i + 1));
    // A control at x 10 with width 90 has right() 99, so the content becomes at least 107 wide.
    content->setMinimumSize(bounds.right() + 8, bounds.bottom() + 8);
    content->resize(content->minimumSize());

    auto *scroll = new QScrollArea(dialog);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    const QSize size = UmxDialogFitter::clampToScreen(content->minimumSize() + QSize(2, 2));
    scroll->setMinimumSize(size);
    dialog->setMinimumSize(size);
    dialog->resize(size);
    dialog->setSizeGripEnabled(true);

    new UmxDialogFitter(dialog, content, scroll);
    if (qEnvironmentVariableIsSet("UMX_DIALOG_DEBUG")) {
        std::fprintf(stderr, "диалог: элементов %d, содержимое %dx%d, окно %dx%d\n",
                     static_cast<int>(children.size()), content->minimumWidth(),
                     content->minimumHeight(), dialog->width(), dialog->height());
    }
}

}  // namespace

void BuildDialog(CDialog *dlg, QDialog *widget)
{
    if (!widget || !dlg)
        return;
    const UmxDialogLayoutBuilder builder = FindDialogLayout(dlg->m_nIDTemplate);
    dlg->UmxAttachWidget(widget);
    if (builder)
        builder(widget);
    connectControls(dlg, widget);
    // Runs before the load, so values it puts into members reach the controls.
    dlg->OnInitDialog();
    dlg->UpdateData(FALSE);
    if (!widget->layout())
        wrapInScrollArea(widget);
}
