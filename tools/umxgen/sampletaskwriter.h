#pragma once

#include <QString>

namespace tpl {
struct Project;
}

// Checks the project, prints its warnings and errors and, when it has no
// errors, writes its task file (with the step macro file of a sweep) into
// the folder. False when nothing or not everything was written.
bool writeSampleTask(const tpl::Project &project, const QString &folder);

// One task-language text file, CP1251 with CR LF line ends, replaced only
// when complete; prints a failure or a lossy conversion.
bool writeOutputFile(const QString &path, const QString &text);
