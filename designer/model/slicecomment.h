#pragma once

// The task description's line for a plane section of a 3-D model. A
// project keeps it in the language of the import; the task is written in
// its own language, so the writer puts the line into that one.

#include <QString>

namespace tpl {

// "Geometry: slice of model %1 by plane %2 at %3 = %4 mm" in the current
// language, the parts as given.
QString sliceComment(const QString &modelFile, const QString &plane, const QString &axis, const QString &offset);

// The description with every section line, in either language, put into
// the current language; the rest of it as it is.
QString descriptionInLanguage(const QString &description);

} // namespace tpl
