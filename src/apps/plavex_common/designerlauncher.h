// Finding and starting the task designer from a kernel window. Where the
// user pointed to the designer is kept in the suite's Paths.ini.
#pragma once

#include <QString>

class QWidget;

// The absolute path of the designer: the stored choice, then beside the
// kernel, then in PATH. When none exists and ask is set, the user is asked
// where it is and the choice is stored; empty when not found or cancelled.
QString locateDesigner(QWidget *parent, bool ask);

// Starts the designer detached in its own folder, with the task file when
// one is given; a failed start is reported in a warning box.
bool startDesigner(QWidget *parent, const QString &task);

// The suite's path settings file beside Common.ini.
QString designerSettingsPath();
