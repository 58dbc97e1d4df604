#include "mfcqthost.h"

MfcQtHost::~MfcQtHost() = default;
