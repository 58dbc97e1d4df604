#pragma once

// Pictures of the designer's windows for a person to look at, taken only
// when UMX_SCREENSHOT_DIR names a folder, with the designer's own look.

#include "designerstylesheet.h"
#include "picturetest.h"

#include <QApplication>
#include <QString>

class DesignerScreens : public PictureTest
{
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        if (!IsSkipped())
            qApp->setStyleSheet(designerStyleSheet());
    }
    void TearDown() override { qApp->setStyleSheet(QString()); }
};
