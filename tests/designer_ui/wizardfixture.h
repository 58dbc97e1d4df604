#pragma once

// One wizard window in English for a test, and what its Check section shows.

#include "calculationpage.h"
#include "checkpage.h"
#include "checkwait.h"
#include "designerscreens.h"
#include "language.h"
#include "mainwindow.h"
#include "qstringprint.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// The default task with one active port: no errors, so the preview shows
// the task file.
inline tpl::Project portedTask()
{
    tpl::Project p;
    tpl::Port in;
    in.id = 1;
    in.name = QStringLiteral("in");
    in.apertureFrom = 20;
    in.apertureTo = 60;
    in.active = true;
    in.amp = 1;
    p.ports = {in};
    return p;
}

class WizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setEnglish(true);
        window = std::make_unique<MainWindow>();
    }
    void TearDown() override
    {
        // Closed before it goes, as the program's windows are: a field still
        // in edit finishes while the window's task is alive.
        window->close();
        window.reset();
        setEnglish(false);
    }

    const tpl::Project &project() const { return window->currentProject(); }
    // What the Check section shows once the Check of the task has spoken.
    QString summary() const
    {
        waitForCheck(window->taskCheck());
        return window->checkPage()->summaryText->toPlainText();
    }
    QString preview() const
    {
        waitForCheck(window->taskCheck());
        return window->checkPage()->previewText->toPlainText();
    }
    // Types a frequency range into the Calculation section.
    void setRange(double from, double to, double step)
    {
        CalculationPage *page = window->calculationPage();
        page->freqRangeRadio->setChecked(true);
        page->freqStartSpin->setValue(from);
        page->freqEndSpin->setValue(to);
        page->freqStepSpin->setValue(step);
    }

    std::unique_ptr<MainWindow> window;
};
