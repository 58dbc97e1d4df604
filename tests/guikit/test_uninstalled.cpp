#include "umxi18n.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Everything before install leaves texts alone; install then reads the stored
// choice, whatever its letter case.
TEST(BeforeInstall, TextsUnchangedThenInstallReadsStoredChoice)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());

    EXPECT_EQ(umxi18n::translate(QStringLiteral("Cancel")), QStringLiteral("Cancel"));
    umxi18n::install(); // no application yet: nothing happens

    int argc = 1;
    char arg0[] = "test_guikit_uninstalled";
    char* argv[] = {arg0, nullptr};
    QApplication app(argc, argv);

    for (int code : {1, 2}) {
        umxi18n::setLanguage(code);
        EXPECT_EQ(umxi18n::translate(QStringLiteral("Cancel")), QStringLiteral("Cancel"));
        EXPECT_EQ(umxi18n::translate(QStringLiteral("Отмена")), QStringLiteral("Отмена"));
    }
    QLabel label(QStringLiteral("Cancel"));
    label.show();
    umxi18n::translateWindow(&label);
    EXPECT_EQ(label.text(), QStringLiteral("Cancel"));

    // stored texts of an action apply even before install
    umxi18n::setLanguage(1);
    QAction action;
    umxi18n::setActionText(&action, "Гамма", "Gamma");
    EXPECT_EQ(action.text(), QStringLiteral("Гамма"));

    umxi18n::setLanguage(2); // flag English, stored "en"; a hand-written "RU" follows
    {
        QSettings settings(umxi18n::settingsPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("UI/Language"), QStringLiteral("RU"));
    }
    umxi18n::install();
    EXPECT_TRUE(umxi18n::isRussian());
    EXPECT_EQ(umxi18n::translate(QStringLiteral("Cancel")), QStringLiteral("Отмена"));

    QLabel shownAfter(QStringLiteral("Cancel"));
    shownAfter.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(shownAfter.text(), QStringLiteral("Отмена"));
}

} // namespace
