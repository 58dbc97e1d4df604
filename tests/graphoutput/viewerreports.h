// Status reports of a graph document as its view sends them: the axis it
// shows, said after every drawing; queued, so they arrive with the events
// that follow.
#pragma once

#include "mfcmdiframewindow.h"
#include "mfcviewwidget.h"
#include "umxsmatview.h"

namespace viewerreports {

inline void PostAxisReport(MfcDocumentWindow *record)
{
    const MfcViewWidget::Speaking speaking(record->host);
    static_cast<CUMXSMATView *>(record->mfcView())->ShowAxisInfo();
}

}  // namespace viewerreports
