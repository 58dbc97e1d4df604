#pragma once

#include <QString>

// The designer's application-wide dark style sheet.
QString designerStyleSheet();
