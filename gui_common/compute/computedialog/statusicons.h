#pragma once

// The small round status marks of the compute dialog's table and details.

#include <QIcon>
#include <QString>

namespace umxcompute {

enum class CheckStatus { Passed, Failed, Running, NotApplicable };

QIcon statusIcon(CheckStatus status);
// An inline image of the icon, made once per process.
QString statusIconHtml(CheckStatus status);
// One stage line of the details: its mark and the text as given.
QString checkLineHtml(bool ok, const QString& text);

} // namespace umxcompute
