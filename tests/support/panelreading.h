#pragma once

// What the property panel shows, as a person reads it: the text of every
// name and number field, the entry of every list, the tick of every box,
// every label, in the rows that are shown. A panel that shows the task as
// it is reads the same as a panel just opened on that task.

#include "propertypanel.h"
#include "textdifference.h"
#include "tplproject.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include <string>

inline QString panelReading(const PropertyPanel &panel)
{
    QStringList lines;
    for (const QWidget *w : panel.findChildren<QWidget *>()) {
        QString reading;
        if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
            reading = QStringLiteral("number ") + spin->text();
        else if (const auto *edit = qobject_cast<const QLineEdit *>(w);
                 edit && !qobject_cast<const QAbstractSpinBox *>(edit->parentWidget()))
            reading = QStringLiteral("text ") + edit->text();
        else if (const auto *combo = qobject_cast<const QComboBox *>(w))
            reading = QStringLiteral("list ") + combo->currentText();
        else if (const auto *box = qobject_cast<const QCheckBox *>(w))
            reading = box->text() + (box->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"));
        else if (const auto *label = qobject_cast<const QLabel *>(w))
            reading = QStringLiteral("label ") + label->text();
        else
            continue;
        // What a hidden row holds is nobody's to read.
        if (!w->isVisibleTo(&panel))
            reading = QStringLiteral("hidden ") + reading.section(QLatin1Char(' '), 0, 0);
        lines << reading;
    }
    return lines.join(QLatin1Char('\n'));
}

// Where the panel's reading ("written") parts from that of a panel opened
// afresh on the same task and selection ("again"); empty when the two read
// the same.
inline std::string staleInPanel(const PropertyPanel &panel, const tpl::Project &project, CanvasSelection selection)
{
    tpl::Project task = project;
    PropertyPanel fresh;
    fresh.setProject(&task);
    fresh.setSelection(selection);
    return firstDifference(panelReading(panel), panelReading(fresh)).toStdString();
}
