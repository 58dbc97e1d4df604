// umxsig's about form in the layer's dialog style. The Help menu shows the
// kit's about box instead; should the form be shown, the kit's dialog hook
// puts its about panel in place of these controls.
#pragma once

class QWidget;

void SetupLayout_IDD_ABOUTBOX(QWidget *dialog);
