// The designer's real window for one test: menus, the page stack and its
// three pages, in English, with the user's samples in an empty folder.
#pragma once

#include "designerwindow.h"
#include "environmentguard.h"
#include "guitestenvironment.h"
#include "language.h"
#include "mainwindow.h"
#include "pagestack.h"
#include "qstringprint.h"
#include "registry.h"
#include "samplespage.h"
#include "startwindow.h"
#include "taskfiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>


// The task text the writer makes of a project: two projects that write the
// same text are the same task.
inline QString writtenTask(const tpl::Project &project)
{
    QString text;
    for (const tpl::TaskFile &file : tpl::buildTaskFiles(project))
        text += file.name + QLatin1Char('\n') + file.taskText + file.stepText;
    return text;
}

// A built-in sample whose task comes with companion files.
inline const tpl::samples::Sample *sampleWithCompanions()
{
    for (const tpl::samples::Sample &sample : tpl::samples::all())
        if (sample.builder && !tpl::samples::build(sample, {}).companions.isEmpty())
            return &sample;
    return nullptr;
}

class DesignerWindowTest : public ::testing::Test
{
protected:
    DesignerWindowTest()
    {
        stack = setUpDesignerWindow(window, pages);
        // The kit's layer translates a window when it is shown.
        window.show();
    }
    ~DesignerWindowTest() override
    {
        if (!isEnglish())
            chooseLanguage("English");
    }

    // A button of the start page by its text.
    QPushButton *startButton(const QString &text)
    {
        for (QPushButton *button : pages.startWindow->findChildren<QPushButton *>())
            if (button->text() == text)
                return button;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }

    // A button of a page by its object name, else by its text.
    static QPushButton *pageButton(QWidget *page, const QString &nameOrText)
    {
        QPushButton *button = page->findChild<QPushButton *>(nameOrText);
        for (QPushButton *candidate : page->findChildren<QPushButton *>())
            if (!button && candidate->text() == nameOrText)
                button = candidate;
        EXPECT_NE(button, nullptr) << "no button " << nameOrText.toStdString();
        return button;
    }

    // Picks a language in the window's menu and lets the event loop run the
    // rebuild and delete the old pages.
    void chooseLanguage(const char *name)
    {
        QAction *chosen = nullptr;
        for (QAction *action : window.findChildren<QAction *>())
            if (action->text() == QString::fromUtf8(name))
                chosen = action;
        ASSERT_NE(chosen, nullptr) << name;
        const bool english = chosen->text() == QLatin1String("English");
        QPointer<QWidget> oldWizard = pages.wizard;
        chosen->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return isEnglish() == english; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(oldWizard.isNull()) << "the old wizard outlived the rebuild";
    }

    // The window in the language named ("English" or "Русский"), switched
    // through the menu when it shows the other.
    void useLanguage(const char *name)
    {
        if ((QString::fromUtf8(name) == QLatin1String("English")) != isEnglish())
            chooseLanguage(name);
    }

    // Picks a section in the wizard's section list, as a click does.
    void showSection(int section)
    {
        auto *list = pages.wizard->findChild<QTreeWidget *>();
        ASSERT_NE(list, nullptr);
        list->setCurrentItem(list->topLevelItem(section));
        ASSERT_EQ(pages.wizard->currentSection(), section);
    }

    // Shows the samples page with the built-in sample current and presses
    // its "Open in editor".
    void openFromSamplesPage(const tpl::samples::Sample &sample)
    {
        stack->setCurrentIndex(SamplesPageIndex);
        const QList<SamplesPage::Entry> &entries = pages.samplesPage->entryList();
        int index = -1;
        for (int i = 0; i < entries.size(); ++i)
            if (entries.at(i).key == QStringLiteral("b:") + sample.id)
                index = i;
        ASSERT_GE(index, 0) << sample.id.toStdString();
        pages.samplesPage->selectEntry(index);
        auto *open = pages.samplesPage->findChild<QPushButton *>(QStringLiteral("sampleOpen"));
        ASSERT_NE(open, nullptr);
        open->click();
    }

    QTemporaryDir userSamples;
    EnvironmentGuard userSamplesFolder{"UXDR_USER_SAMPLES", userSamples.path().toLocal8Bit()};
    Pages pages;
    QMainWindow window;
    QStackedWidget *stack = nullptr;
};

// The same window on a display of its own (run_under_xvfb.sh), with pictures
// of it for a person to look at (UMX_SCREENSHOT_DIR).
class DesignerOnScreenTest : public DesignerWindowTest
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a display of its own (run_under_xvfb.sh)";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void picture(const QString &name)
    {
        QTest::qWait(50);
        saveScreenshot(&window, QStringLiteral("umxdraft_%1_%2.png").arg(name, isEnglish() ? "en" : "ru"));
    }
};
