#pragma once

#include <QString>

// The private HOME of this test run.
QString testHome();
