// Printing of MFC-style views: the view draws one page into a CDC on the
// printer in 0.01 mm with y up, its printing flag set. Print, Print Preview
// and Print Setup share one printer, so page set-up carries over.
#pragma once

#include "mfctypes.h"

#include <QString>

class CView;
class QPaintDevice;
class QWidget;

// One page; nothing for a null view.
void renderViewToPainter(QPaintDevice *device, CView *view);

// FALSE for a null view or a cancelled dialog.
BOOL printView(QWidget *parent, CView *view, const QString &documentName);
// TRUE whatever the user did; FALSE only for a null view.
BOOL printPreviewView(QWidget *parent, CView *view, const QString &documentName);
BOOL printSetup(QWidget *parent);
// A PDF file; FALSE for a null view or an empty name. A file that cannot be
// written is left to Qt and still gives TRUE.
BOOL printViewToFile(CView *view, const QString &fileName);
