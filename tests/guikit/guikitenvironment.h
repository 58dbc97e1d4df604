#pragma once

#include <QString>

// Path of the temporary folder that stands in for the user's HOME during the run.
QString testHome();
