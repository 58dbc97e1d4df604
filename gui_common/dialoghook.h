#pragma once

// One process-wide hook that sees every dialog the compatibility layer builds,
// after its controls exist and before it is shown or run.

class QWidget;

using UmxDialogCreatedHook = void (*)(QWidget* dialog);

void setDialogCreatedHook(UmxDialogCreatedHook hook);
UmxDialogCreatedHook dialogCreatedHook();
