// The host widget of a pattern view. A message box asked for on the worker
// is queued with its own caption (an empty one stays empty) and answered
// OK at once; the other requests are queued by the base already.
#pragma once

#include "mfcviewwidget.h"

class DnViewWidget : public MfcViewWidget
{
    Q_OBJECT

public:
    explicit DnViewWidget(QWidget *parent = nullptr) : MfcViewWidget(parent) {}

    int messageBox(const char *text, const char *caption, UINT type) override;
};
