#include "idd_aboutbox.h"

#include "aboutdata.h"
#include "dialogform.h"

#include <QLabel>

void SetupLayout_IDD_ABOUTBOX(QWidget *dialog)
{
    SetupDialogForm(dialog, "IDD_ABOUTBOX", "About  Ulmix Qz Output Signal Viewer", 351, 120);
    QLabel *manual = AddFormLabel(dialog, "IDC_UMX_DOCLINK", "", 60, 96, 255, 16);
    const QString manualUrl = umxabout::onlineManualUrl();
    // The address serves as both link target and visible text. Escaping keeps characters such as &
    // or a quote from breaking the markup.
    manual->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(manualUrl.toHtmlEscaped()));
    // Without this the label would only emit linkActivated on a click and open nothing.
    manual->setOpenExternalLinks(true);
    AddFormLabel(dialog, "IDC_STATIC_6", "", 77, 75, 159, 13)->setText(umxabout::websiteUrl());
    AddFormLabel(dialog, "IDC_STATIC_5", "Version 4.1", 60, 41, 105, 16);
    AddFormLabel(dialog, "IDC_STATIC_4", "for draw output data Ulmix program on graphics ", 60, 24, 263, 16);
    AddFormButton(dialog, "IDOK", "OK", 249, 68, 68, 23, true);
    AddFormLabel(dialog, "IDC_STATIC_3", "", 60, 57, 168, 13)
        ->setText(QStringLiteral("Copyright (C) %1 %2").arg(QLatin1String(umxabout::kYear),
                                                            QLatin1String(umxabout::kAuthor)));
    AddFormLabel(dialog, "IDC_STATIC_2", "Ulmix Qz Output Signal Viewer", 60, 8, 270, 16);
    AddFormLabel(dialog, "IDC_STATIC", "", 17, 28, 30, 33);
}
