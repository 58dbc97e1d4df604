#include "dialoghook.h"

namespace {

// Written once at start-up, before any dialog exists; read on the GUI thread.
UmxDialogCreatedHook g_dialogCreatedHook = nullptr;

} // namespace

void setDialogCreatedHook(UmxDialogCreatedHook hook)
{
    g_dialogCreatedHook = hook;
}

UmxDialogCreatedHook dialogCreatedHook()
{
    return g_dialogCreatedHook;
}
