#include "messagehook.h"

std::atomic<UmxMessageHookFn> UmxMessageHook{nullptr};
