/*
 * Checks that the texts of a whole window tree, of single actions and of Qt itself follow the
 * language in use, and that the choice is stored and read back. Form builds one dialog from
 * English source texts and keeps a list of probes; a test switches the language with useRussian(),
 * shows or hides the dialog, and expectLanguage() compares the live texts with each probe's pair.
 * The language and the stored setting are shared by the whole process, so tests that depend on
 * them set them first instead of relying on the order in which they run.
 */
#include "guikitenvironment.h"
#include "umxi18n.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Code 1 is Russian and 2 is English. setLanguage() also stores the choice, so a call changes the
// settings file too. A failed ASSERT here leaves only this helper; the calling test goes on.
void useRussian(bool russian)
{
    umxi18n::setLanguage(russian ? 1 : 2);
    ASSERT_EQ(umxi18n::isRussian(), russian);
}

// Showing a window posts events; processEvents() handles them here, so that the caller does not
// read the texts too early.
void showAndSettle(QWidget* w)
{
    w->show();
    QCoreApplication::processEvents();
}

// The text is a call rather than a stored string, so one probe can be read again after every
// switch. Equal en and ru mean that the text must stay as written, as for the contents of the line
// edit.
struct Probe {
    const char* what;
    std::function<QString()> text;
    const char* en;
    const char* ru;
};

// A dialog whose code writes English texts, as the programs do.
struct Form {
    // Owns, directly or through its children, the widgets and actions the probes look at; their
    // raw pointers are valid only while this dialog lives.
    std::unique_ptr<QDialog> dialog = std::make_unique<QDialog>();
    std::vector<Probe> probes;

    // Neighbouring properties get different words, so a translation put into the wrong one shows
    // up: the button has &Open, Close and Help as text, tool tip and status tip.
    Form()
    {
        QDialog* d = dialog.get();
        d->setWindowTitle(QStringLiteral("Recent File"));
        auto* layout = new QVBoxLayout(d);

        auto* label = new QLabel(QStringLiteral("Cancel"), d);
        auto* button = new QPushButton(QStringLiteral("&Open"), d);
        button->setToolTip(QStringLiteral("Close"));
        button->setStatusTip(QStringLiteral("Help"));
        auto* group = new QGroupBox(QStringLiteral("Apply"), d);
        auto* groupLayout = new QVBoxLayout(group);
        auto* check = new QCheckBox(QStringLiteral("Yes"), group);
        auto* radio = new QRadioButton(QStringLiteral("No"), group);
        groupLayout->addWidget(check);
        groupLayout->addWidget(radio);
        auto* combo = new QComboBox(d);
        // Save has a translation and Quasi item has none, so one combo box covers both outcomes;
        // the unknown text must come through unchanged.
        combo->addItems({QStringLiteral("Save"), QStringLiteral("Quasi item")});
        auto* tabs = new QTabWidget(d);
        tabs->addTab(new QWidget, QStringLiteral("Help"));
        tabs->addTab(new QWidget, QStringLiteral("Abort"));
        // The contents of a line edit are the user's data and must not be translated, even when
        // they equal a known word; the placeholder below is program text and is.
        auto* edit = new QLineEdit(QStringLiteral("Cancel"), d);
        edit->setPlaceholderText(QStringLiteral("Retry"));
        auto* tree = new QTreeWidget(d);
        tree->setHeaderLabels({QStringLiteral("Close"), QStringLiteral("Ignore")});
        auto* table = new QTableWidget(1, 2, d);
        // Column 1 gets no header item, and Qt returns null for it, so the table also covers a
        // header with a gap.
        table->setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("Discard")));
        // Its title names it in a main window's context menu.
        auto* bar = new QToolBar(QStringLiteral("Toolbar"), d);
        // A bar whose toggle action the program named itself, as a panels
        // menu does: the title's translation must not rename the action.
        auto* namedBar = new QToolBar(QStringLiteral("Toolbar"), d);
        QAction* namedToggle = namedBar->toggleViewAction();
        // Qt sets this action's text from the bar's title again whenever the title changes, so
        // translating Toolbar would overwrite Status Bar if nothing kept the name.
        namedToggle->setText(QStringLiteral("Status Bar"));

        // A marked widget keeps its texts and actions; its children are still ours.
        auto* frozen = new QLabel(QStringLiteral("Cancel"), d);
        frozen->setProperty("umxNoTranslate", true);
        frozen->setToolTip(QStringLiteral("Close"));
        auto* frozenAction = new QAction(QStringLiteral("Save"), frozen);
        frozen->addAction(frozenAction);
        auto* childOfFrozen = new QPushButton(QStringLiteral("Reset"), frozen);

        // The braced list needs one common type, hence the casts. The check box and the radio
        // button are left out because they sit in the group's own layout.
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(button), static_cast<QWidget*>(group),
                           static_cast<QWidget*>(combo), static_cast<QWidget*>(tabs), static_cast<QWidget*>(edit),
                           static_cast<QWidget*>(tree), static_cast<QWidget*>(table), static_cast<QWidget*>(bar), static_cast<QWidget*>(namedBar),
                           static_cast<QWidget*>(frozen)})
            layout->addWidget(w);

        auto* open = new QAction(QStringLiteral("&Open"), d);
        open->setToolTip(QStringLiteral("Retry"));
        open->setStatusTip(QStringLiteral("Ignore"));
        d->addAction(open);
        // The toggle belongs to its bar; added here, it is one of the dialog's actions as well,
        // and its own name is expected in translation.
        d->addAction(namedToggle);
        auto* sub = new QMenu(QStringLiteral("&Save"), d);
        // No tool tip is set, so QAction derives it from the text; it must follow the language
        // along with the text.
        QAction* apply = sub->addAction(QStringLiteral("Apply"));
        // A menu's title is the text of its menuAction(), so this is how the submenu hangs among
        // the dialog's actions.
        d->addAction(sub->menuAction());
        auto* own = new QAction(d);
        // The Russian text comes first, then the English one. The status tip set next is a known
        // word, yet its probe expects Cancel in both languages: an action with its own pair is
        // kept out of the dictionary.
        umxi18n::setActionText(own, "Альфа-зонд", "Alpha probe");
        own->setStatusTip(QStringLiteral("Cancel"));
        d->addAction(own);

        // The lambdas capture the pointers by value, since the local variables are gone once the
        // constructor returns.
        probes = {
            {"window title", [d] { return d->windowTitle(); }, "Recent File", "Недавние файлы"},
            {"label", [label] { return label->text(); }, "Cancel", "Отмена"},
            {"button", [button] { return button->text(); }, "&Open", "&Открыть"},
            {"button tool tip", [button] { return button->toolTip(); }, "Close", "Закрыть"},
            {"button status tip", [button] { return button->statusTip(); }, "Help", "Справка"},
            {"group title", [group] { return group->title(); }, "Apply", "Применить"},
            {"check box", [check] { return check->text(); }, "Yes", "Да"},
            {"radio button", [radio] { return radio->text(); }, "No", "Нет"},
            {"combo item", [combo] { return combo->itemText(0); }, "Save", "Сохранить"},
            {"unknown combo item", [combo] { return combo->itemText(1); }, "Quasi item", "Quasi item"},
            {"tab 0", [tabs] { return tabs->tabText(0); }, "Help", "Справка"},
            {"tab 1", [tabs] { return tabs->tabText(1); }, "Abort", "Прервать"},
            {"line edit contents", [edit] { return edit->text(); }, "Cancel", "Cancel"},
            {"line edit placeholder", [edit] { return edit->placeholderText(); }, "Retry", "Повторить"},
            {"tree header 0", [tree] { return tree->headerItem()->text(0); }, "Close", "Закрыть"},
            {"tree header 1", [tree] { return tree->headerItem()->text(1); }, "Ignore", "Пропустить"},
            {"table header", [table] { return table->horizontalHeaderItem(0)->text(); }, "Discard", "Не сохранять"},
            {"tool bar title", [bar] { return bar->windowTitle(); }, "Toolbar", "Панель инструментов"},
            {"named tool bar title", [namedBar] { return namedBar->windowTitle(); }, "Toolbar", "Панель инструментов"},
            {"tool bar's own toggle name", [namedToggle] { return namedToggle->text(); }, "Status Bar",
             "Строка состояния (Status Bar)"},
            {"marked label", [frozen] { return frozen->text(); }, "Cancel", "Cancel"},
            {"marked label tool tip", [frozen] { return frozen->toolTip(); }, "Close", "Close"},
            {"action of marked label", [frozenAction] { return frozenAction->text(); }, "Save", "Save"},
            {"child of marked label", [childOfFrozen] { return childOfFrozen->text(); }, "Reset", "Сбросить"},
            {"action", [open] { return open->text(); }, "&Open", "&Открыть"},
            {"action tool tip", [open] { return open->toolTip(); }, "Retry", "Повторить"},
            {"action status tip", [open] { return open->statusTip(); }, "Ignore", "Пропустить"},
            {"submenu title", [sub] { return sub->title(); }, "&Save", "&Сохранить"},
            {"submenu entry", [apply] { return apply->text(); }, "Apply", "Применить"},
            {"submenu entry derived tool tip", [apply] { return apply->toolTip(); }, "Apply", "Применить"},
            {"action with own texts", [own] { return own->text(); }, "Alpha probe", "Альфа-зонд"},
            {"status tip of action with own texts", [own] { return own->statusTip(); }, "Cancel", "Cancel"},
        };
    }

    // Uses EXPECT, so one wrong text does not hide the others; the message names the probe, the
    // moment and the language.
    void expectLanguage(bool russian, const char* moment) const
    {
        for (const Probe& p : probes) {
            EXPECT_EQ(p.text(), QString::fromUtf8(russian ? p.ru : p.en))
                << p.what << " (" << moment << ", " << (russian ? "Russian" : "English") << ")";
        }
    }
};

// Goes from English source to Russian, back to English and to Russian again. The way back works
// only if the source text is still known after the translation: the label reads Cancel, Отмена,
// Cancel, Отмена.
TEST(WidgetTranslation, WindowTreeFollowsEveryLanguageSwitch)
{
    // Russian is chosen before the form exists, so no later switch can have translated it by the
    // first check.
    useRussian(true);
    Form form;
    showAndSettle(form.dialog.get()); // translated when shown
    form.expectLanguage(true, "first show");

    form.dialog->hide();
    useRussian(false); // hidden windows are switched too
    form.expectLanguage(false, "switched while hidden");
    showAndSettle(form.dialog.get());
    form.expectLanguage(false, "shown again");

    useRussian(true); // and shown ones
    form.expectLanguage(true, "switched while shown");
}

// The counterpart to the test above: with English chosen, a first show must leave the source texts
// exactly as written.
TEST(WidgetTranslation, WindowShownInEnglishStaysEnglish)
{
    useRussian(false);
    Form form;
    showAndSettle(form.dialog.get());
    form.expectLanguage(false, "first show");
}

TEST(WidgetTranslation, ActionWithOwnTextsSwitchesWithoutDictionary)
{
    useRussian(false);
    // This action has no parent and sits on no widget, so the test calls translateAction() itself
    // after the switch instead of counting on a window to reach it.
    QAction action;
    umxi18n::setActionText(&action, "Бета-зонд", "Beta probe");
    EXPECT_EQ(action.text(), QStringLiteral("Beta probe"));
    useRussian(true);
    umxi18n::translateAction(&action);
    EXPECT_EQ(action.text(), QStringLiteral("Бета-зонд"));
}

// QCoreApplication::translate() returns the source text when no translator knows it, so any other
// result proves that a catalogue is active. The exact Russian word is left open because it belongs
// to Qt's catalogue; after the switch back the source text must return.
TEST(WidgetTranslation, QtOwnTextsFollowTheLanguage)
{
    useRussian(true);
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"))
        << "Qt's Russian catalogue was not loaded";
    useRussian(false);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// Opens the file anew for each call and returns the raw word, not a code; a missing key gives an
// empty string.
QString storedLanguage()
{
    QSettings settings(umxi18n::settingsPath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("UI/Language")).toString();
}

// Entry 0 is the system, 1 Russian and 2 English. Their texts must stay fixed, so that a user can
// find the way back from a language they cannot read.
TEST(LanguageMenu, EntriesNeverChangeAndEachSwitchesAndStores)
{
    useRussian(false);
    QMenu menu(QStringLiteral("Config"));
    QMenu* sub = umxi18n::addLanguageMenu(&menu);
    ASSERT_NE(sub, nullptr);
    // Asserted before the entries are indexed, since at() must not go past the end.
    ASSERT_EQ(sub->actions().size(), 3);
    const QStringList texts = {QStringLiteral("System / Как в системе"), QStringLiteral("Русский"),
                               QStringLiteral("English")};
    auto expectUnchanged = [&](const char* moment) {
        EXPECT_EQ(sub->title(), QStringLiteral("Language / Язык")) << moment;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(sub->actions().at(i)->text(), texts.at(i)) << moment;
    };
    EXPECT_TRUE(sub->actions().at(2)->isChecked()) << "the stored choice is English";

    // trigger() runs the same path as a click: the language switches at once and the word for it
    // is stored.
    sub->actions().at(1)->trigger();
    EXPECT_TRUE(umxi18n::isRussian());
    EXPECT_EQ(storedLanguage(), QStringLiteral("ru"));
    expectUnchanged("after Russian");

    sub->actions().at(2)->trigger();
    EXPECT_FALSE(umxi18n::isRussian());
    EXPECT_EQ(storedLanguage(), QStringLiteral("en"));
    expectUnchanged("after English");
    EXPECT_TRUE(sub->actions().at(2)->isChecked());
    // Checking one entry must uncheck the one chosen before.
    EXPECT_FALSE(sub->actions().at(1)->isChecked());
}

TEST(LanguageSetting, LivesInCommonIniUnderTheConfigFolder)
{
    EXPECT_EQ(umxi18n::settingsPath(), testHome() + QStringLiteral("/.config/UMX_Suite_Qt/Common.ini"));
}

TEST(LanguageSetting, StoredValueReadWithoutRegardToCase)
{
    // The codes are 0 for the system, 1 for Russian and 2 for English. An unknown word such as
    // klingon and a missing key both fall back to 0.
    const struct {
        const char* stored; // nullptr: key missing
        int code;
    } cases[] = {
        {"RU", 1}, {"ru", 1}, {"En", 2}, {"en", 2}, {"system", 0}, {"SYSTEM", 0}, {"klingon", 0}, {"", 0}, {nullptr, 0},
    };
    for (const auto& c : cases) {
        {
            // The inner block ends this object before languageSetting() is called; its destructor
            // writes pending changes to the file.
            QSettings settings(umxi18n::settingsPath(), QSettings::IniFormat);
            if (c.stored)
                settings.setValue(QStringLiteral("UI/Language"), QString::fromUtf8(c.stored));
            else
                settings.remove(QStringLiteral("UI/Language"));
        }
        EXPECT_EQ(umxi18n::languageSetting(), c.code) << (c.stored ? c.stored : "(missing)");
    }
}

TEST(LanguageSetting, ChoosingSystemFollowsTheSystemAndStoresSystem)
{
    const bool systemRussian = QLocale::system().language() == QLocale::Russian;
    // Starts from the language the system does not have, so that choosing the system has to change
    // something: on a Russian system the test begins in English.
    useRussian(!systemRussian);
    umxi18n::setLanguage(0);
    EXPECT_EQ(umxi18n::isRussian(), systemRussian);
    EXPECT_EQ(storedLanguage(), QStringLiteral("system"));
    EXPECT_EQ(umxi18n::languageSetting(), 0);

    umxi18n::setLanguage(7); // unknown codes count as the system
    EXPECT_EQ(umxi18n::isRussian(), systemRussian);
    EXPECT_EQ(storedLanguage(), QStringLiteral("system"));
}

} // namespace
