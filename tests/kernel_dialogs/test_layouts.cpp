// The registered layouts and control names: what every layout promises, the
// lookups by control id inside the dialog shown, the same dialogs in both
// builds, the about box and the Russian texts.
#include "afxcommandids.h"
#include "app_info.h"
#include "cdialog.h"
#include "cwndctrl.h"
#include "dialogregistry.h"
#include "kerneldialogids.h"
#include "kerneldialogs.h"
#include "kerneldialogstestkit.h"
#include "mainwindow.h"
#include "umxdialogstatistics.h"
#include "umxsoundeffprop.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <set>
#include <string>

namespace {

// The dialogs whose layouts must be found in the registry once the test environment has run.
const UINT kKernelDialogs[] = {IDD_ABOUTBOX, IDD_UMX_STATISTICS, IDD_UMX_QZH_TOPBLOCK, IDD_UMX_CONFIG_OUTFFORMAT,
                               IDD_UMX_SOUND_MELODY1, IDD_UMX_CALCTIME};

TEST(KernelDialogRegistry, EveryControlIdHasOneNameAndRegistrationHappensOnce)
{
    // The count is compared with a walk over the ids below, so a name registered under an id
    // outside the walk would show up as a difference.
    EXPECT_EQ(KernelControlNameCount(), 237u);
    std::set<std::string> names;
    unsigned found = 0;
    // The range reaches past 32821, the largest id among the samples below. The set refuses a name
    // it already holds, so two ids that share a name fail here.
    for (UINT id = 0; id < 40000; ++id) {
        if (const char *name = FindControlName(id)) {
            ++found;
            EXPECT_TRUE(names.insert(name).second) << name;
        }
    }
    EXPECT_EQ(found, 237u);
    const struct
    {
        UINT id;
        const char *name;
    } rows[] = {{2, "IDCANCEL"},           {4, "ID_UMXBLOCKBUTTONNEXT2"},       {1024, "IDC_UMXBLOCKDX9"},
                {1026, "IDC_UMXBLOCKXMINBTEXT"}, {1035, "IDC_UMXBLOCKDY10"},    {1121, "IDC_UmxSoundEffects_Sound97"},
                {1264, "IDC_UmxSoundEffects_Sound240"}, {1903, "IDC_UMXCALCTIMEREFRESH"}, {3000, "IDC_UMX_DOCLINK"},
                {32821, "ID_CONFIG_DIRECTIONALPATTERN"}, {9, "IDHELP"}};
    // Samples from the table, with standard button ids, ordinary controls and a menu command among
    // them. EXPECT_STREQ compares the characters and also copes with a null result for an unknown
    // id.
    for (const auto &row : rows)
        EXPECT_STREQ(FindControlName(row.id), row.name) << row.id;
    for (UINT id : kKernelDialogs)
        EXPECT_NE(FindDialogLayout(id), nullptr) << id;

    // A second main window registers nothing a second time.
    RegisterControlName(1024, "CHANGED_SINCE");
    // The changed name serves as a marker: had this call filled the table again, 1024 would be
    // back to IDC_UMXBLOCKDX9.
    RegisterKernelDialogs();
    EXPECT_STREQ(FindControlName(1024), "CHANGED_SINCE");
    RegisterControlName(1024, "IDC_UMXBLOCKDX9");
}

// Builds each layout on a bare QDialog that is never shown, so what is checked is the work of the
// layout function alone.
TEST(KernelDialogLayouts, FixedSizeEightPointsNamedDirectChildren)
{
    const struct
    {
        UINT id;
        const char *name;
        QSize size;
        const char *title;
    } cases[] = {
        {IDD_ABOUTBOX, "IDD_ABOUTBOX", {326, 137}, "Plavex H analyzer"},
        {IDD_UMX_STATISTICS, "IDD_UMX_STATISTICS", {606, 444}, "Statistics"},
        {IDD_UMX_QZH_TOPBLOCK, "IDD_UMX_QZH_TOPBLOCK", {606, 293}, "Block"},
        {IDD_UMX_CONFIG_OUTFFORMAT, "IDD_UMX_CONFIG_OUTFFORMAT", {554, 141}, "Set format for output data file"},
        {IDD_UMX_SOUND_MELODY1, "IDD_UMX_SOUND_MELODY1", {638, 271}, "Melody"},
        {IDD_UMX_CALCTIME, "IDD_UMX_CALCTIME", {810, 553}, "Calculation time"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDialog dialog;
        FindDialogLayout(c.id)(&dialog);
        EXPECT_EQ(dialog.objectName(), QString::fromLatin1(c.name));
        // Equal size, minimum and maximum together mean that the dialog can't be resized.
        EXPECT_EQ(dialog.size(), c.size);
        EXPECT_EQ(dialog.minimumSize(), c.size);
        EXPECT_EQ(dialog.maximumSize(), c.size);
        EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(dialog.font().pointSize(), 8);
        // No layout manager may be installed, as it would move the controls away from their fixed
        // coordinates.
        EXPECT_EQ(dialog.layout(), nullptr);
        // Qt's own parts of a control (viewports, scroll bars) are not controls.
        QList<QWidget *> controls;
        for (QWidget *child : dialog.findChildren<QWidget *>())
            if (child->objectName().startsWith(QLatin1String("ID")))
                controls << child;
        // The left side counts names that start with "ID" at any depth, the right side counts
        // direct child widgets of any name. Equal counts, together with the parent check below,
        // mean that no direct child lacks such a name and no named control sits inside another.
        EXPECT_EQ(controls.size(), dialog.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size());
        for (QWidget *child : controls) {
            EXPECT_EQ(child->parentWidget(), &dialog) << child->objectName().toStdString();
            const std::string name = child->objectName().toStdString();
            // Static texts are numbered by the layout, as in IDC_STATIC_4, and need no id in the
            // registry.
            if (name.rfind("IDC_STATIC", 0) == 0)
                continue;
            bool registered = false;
            // The null test has to come first, because comparing a std::string with a null pointer
            // is undefined. The loop stops at the first id that carries the name.
            for (UINT id = 0; id < 4000 && !registered; ++id)
                registered = FindControlName(id) && name == FindControlName(id);
            EXPECT_TRUE(registered) << name;
        }
        // A name stands on one control of a dialog.
        std::set<QString> names;
        // findChild returns just one match, so with a repeated name ControlText, TypeInto and
        // Click could reach the wrong control.
        for (QWidget *child : controls)
            EXPECT_TRUE(names.insert(child->objectName()).second) << child->objectName().toStdString();
    }
}

// The controls from the first name on, as the tab key walks them.
QStringList TabChain(QWidget *dialog, const char *first, int count)
{
    QStringList chain;
    QWidget *widget = dialog->findChild<QWidget *>(QString::fromLatin1(first));
    // The focus chain is a ring. With fewer tab stops than count the walk goes round and lists
    // them again; with none at all the guard ends it after 10000 steps.
    for (int guard = 0; widget && chain.size() < count && guard < 10000; ++guard) {
        // Labels, frames and other widgets that take no focus by the tab key are passed over but
        // still belong to the ring.
        if (widget->focusPolicy() & Qt::TabFocus)
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    }
    return chain;
}

TEST(KernelDialogLayouts, FormatDialogTabOrderAndMelodyRadioGroups)
{
    QDialog format;
    SetupLayout_IDD_UMX_CONFIG_OUTFFORMAT(&format);
    // The sixth edit, IDC_UMXBLOCKDX9, comes after the two buttons in the tab order, not next to
    // the other five edits.
    EXPECT_EQ(TabChain(&format, "IDC_UMXSTATISTICSTOPOLOGYOUT", 8),
              (QStringList{"IDC_UMXSTATISTICSTOPOLOGYOUT", "IDC_UMXSTATISTICST2", "IDC_UMXSTATISTICSWAVELENGHTDELT",
                           "IDC_UMXBLOCKDX7", "IDC_UMXBLOCKDX8", "IDOK", "IDCANCEL", "IDC_UMXBLOCKDX9"}));
    for (QLineEdit *edit : format.findChildren<QLineEdit *>())
        EXPECT_FALSE(edit->isReadOnly()) << edit->objectName().toStdString();
    EXPECT_EQ(format.findChildren<QLineEdit *>().size(), 6);

    QDialog melody;
    SetupLayout_IDD_UMX_SOUND_MELODY1(&melody);
    const QList<QButtonGroup *> groups = melody.findChildren<QButtonGroup *>();
    ASSERT_EQ(groups.size(), 12);
    for (int k = 1; k <= 12; ++k) {
        // The groups carry odd numbers: k = 1 gives buttonGroup_1, k = 2 gives buttonGroup_3 and k
        // = 12 gives buttonGroup_23.
        auto *group = melody.findChild<QButtonGroup *>(QStringLiteral("buttonGroup_%1").arg(2 * k - 1));
        ASSERT_NE(group, nullptr) << k;
        // Twelve notes from C upwards and the End choice make thirteen buttons for each position.
        EXPECT_EQ(group->buttons().size(), 13);
    }
    // Position 1 from C to End, then position 2 from its C.
    const QStringList chain = TabChain(&melody, "IDC_UMXBLOCKDX7", 16);
    // Index 0 is the duration edit and indexes 1 to 13 are the thirteen buttons of position 1.
    // Index 13 is therefore its End, Sound97, and Sound98 at index 14 is the C of position 2.
    EXPECT_EQ(chain.mid(0, 3), (QStringList{"IDC_UMXBLOCKDX7", "IDC_UMXBLOCKDX8", "IDC_UMXBLOCKXMINBTEXT"}));
    EXPECT_EQ(chain.mid(13, 3), (QStringList{"IDC_UmxSoundEffects_Sound97", "IDC_UmxSoundEffects_Sound98",
                                             "IDC_UmxSoundEffects_Sound99"}));
    auto *end12 = melody.findChild<QAbstractButton *>(QStringLiteral("IDC_UmxSoundEffects_Sound240"));
    ASSERT_NE(end12, nullptr);
    EXPECT_EQ(end12->text(), QStringLiteral("End"));
    EXPECT_EQ(end12->geometry(), QRect(488, 244, 32, 20));
    // 1122 is the id of Sound98, the C of position 2, and each further position adds 13. Ten
    // positions on, 1122 + 130 = 1252 is Sound228, the C of position 12, whose End is Sound240.
    EXPECT_EQ(FindControlWidget(&melody, 1122 + 13 * 10)->objectName(), QStringLiteral("IDC_UmxSoundEffects_Sound228"));
}

// Everything a layout builds, one line a widget, for comparing the builds.
QString Signature(UINT id)
{
    QDialog dialog;
    FindDialogLayout(id)(&dialog);
    QString text = QStringLiteral("dialog %1 %2 %3x%4\n")
                       .arg(id)
                       .arg(dialog.windowTitle())
                       .arg(dialog.width())
                       .arg(dialog.height());
    // Walks the direct children in the order the dialog holds them, so a changed order alters the
    // signature as much as a changed text or place.
    for (QObject *child : dialog.children()) {
        QString shown;
        if (auto *box = qobject_cast<QGroupBox *>(child))
            shown = box->title();
        else if (auto *label = qobject_cast<QLabel *>(child))
            shown = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(child))
            shown = button->text();
        else if (auto *edit = qobject_cast<QLineEdit *>(child))
            shown = edit->isReadOnly() ? QStringLiteral("<read-only>") : QStringLiteral("<edit>");
        else if (auto *group = qobject_cast<QButtonGroup *>(child))
            shown = QString::number(group->buttons().size());
        // A button group is a QObject without geometry. It is written with the rectangle 0,0,0,0
        // and as enabled, and its number of buttons stands in for a text.
        const auto *widget = qobject_cast<QWidget *>(child);
        const QRect g = widget ? widget->geometry() : QRect();
        // The shown text goes in with the last arg() call, so a percent sign followed by a digit
        // in it is not taken for another place marker.
        text += QStringLiteral("%1 %2 %3,%4,%5,%6 %7 %8\n")
                    .arg(QString::fromLatin1(child->metaObject()->className()), child->objectName())
                    .arg(g.x())
                    .arg(g.y())
                    .arg(g.width())
                    .arg(g.height())
                    .arg(widget && !widget->isEnabled() ? QStringLiteral("disabled") : QStringLiteral("enabled"), shown);
    }
    return text;
}

TEST(KernelDialogLayouts, BothBuildsBuildTheSameDialogs)
{
    QString all;
    // The about box is left out, since its version label follows appInfo() and has a test of its
    // own.
    for (UINT id : {IDD_UMX_STATISTICS, IDD_UMX_QZH_TOPBLOCK, IDD_UMX_CONFIG_OUTFFORMAT, IDD_UMX_SOUND_MELODY1,
                    IDD_UMX_CALCTIME})
        all += Signature(id);
    QFile golden(QStringLiteral(UMX_KERNEL_DIALOGS_GOLDEN));
    // With this variable set the test writes the reference file from the current layouts and
    // returns without comparing, so a run that is meant to check something must leave it unset.
    if (qEnvironmentVariableIsSet("UMX_WRITE_LAYOUT_GOLDEN")) {
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly | QIODevice::Truncate));
        golden.write(all.toUtf8());
        return;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "missing " << UMX_KERNEL_DIALOGS_GOLDEN;
    // The whole text is compared at once, so one moved control is enough to fail.
    EXPECT_EQ(QString::fromUtf8(golden.readAll()), all);
}

TEST(KernelDialogLayouts, AboutLayoutCarriesThisBuildsVersion)
{
    QDialog dialog;
    SetupLayout_IDD_ABOUTBOX(&dialog);
    auto *version = dialog.findChild<QLabel *>(QStringLiteral("IDC_STATIC_4"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QString::fromLatin1(appInfo().versionText));
}

// The same id stands for different controls in different dialogs, so the lookup has to go through
// the dialog or page that is open, not through the id alone.
TEST(KernelDialogLayouts, ControlIdFindsTheControlOfTheDialogShown)
{
    // 1024 is "Time / t0" in the statistics dialog...
    CUmxDialogStatistics statistics;
    statistics.m_dTimeT0 = 4321;
    QString statisticsText;
    QString statisticsNeighbour;
    // The callback is set up before DoModal(), which does not return until the dialog closes. It
    // copies what it needs into locals, to be checked after the widgets are gone.
    whenModalShown([&](QDialog *dialog) {
        CWndCtrl *control = statistics.GetDlgItem(1024);
        auto *edit = qobject_cast<QLineEdit *>(control->m_pWidget.data());
        statisticsText = edit ? edit->text() : QString();
        statisticsNeighbour = ControlText(dialog, "IDC_STATIC_30");
        dialog->reject();
    });
    EXPECT_EQ(statistics.DoModal(), IDCANCEL);
    EXPECT_EQ(statisticsText, QStringLiteral("4321"));

    // ...and the caption of a melody page.
    CUmxSoundEffProp sheet("Sound Effects");
    QString caption;
    bool disabled = false;
    whenModalShown([&](QDialog *dialog) {
        // The sheet's controls belong to its pages, so the id is looked up on the page and not on
        // the sheet.
        CWndCtrl *control = sheet.m_AllPage.GetDlgItem(1024);
        auto *edit = qobject_cast<QLineEdit *>(control->m_pWidget.data());
        caption = edit ? edit->text() : QString();
        // The caption sits in a line edit that the user can't change, so its disabled state is
        // checked along with its text.
        disabled = edit && !edit->isEnabled();
        dialog->reject();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(caption, QStringLiteral("All finish calculation"));
    EXPECT_TRUE(disabled);
}

// Reaches the panel in two ways, by the menu command and by a plain CDialog on the about layout,
// and expects the same title from both.
TEST(KernelAbout, AboutShowsTheSuitePanelWithThisBuildsTexts)
{
    const QString name = QString::fromLatin1(appInfo().programName);
    MainWindow window;
    QString title;
    QString objectName;
    bool modelLine = false;
    whenModalShown([&](QDialog *dialog) {
        title = dialog->windowTitle();
        objectName = dialog->objectName();
        for (QLabel *label : dialog->findChildren<QLabel *>())
            modelLine = modelLine || label->text().contains(QStringLiteral("Model : Double Professional"));
        dialog->accept();
    });
    window.dispatchCommand(ID_APP_ABOUT);
    // The name is the panel's own and not IDD_ABOUTBOX, which shows that the plain layout was not
    // what the user got.
    EXPECT_EQ(objectName, QStringLiteral("umxAboutDialog"));
    EXPECT_EQ(title, QStringLiteral("About ") + name);
    EXPECT_TRUE(modelLine);

    // A dialog built from the about layout becomes the same panel.
    CDialog about(IDD_ABOUTBOX);
    whenModalShown([&](QDialog *dialog) {
        title = dialog->windowTitle();
        dialog->accept();
    });
    about.DoModal();
    EXPECT_EQ(title, QStringLiteral("About ") + name);
}

TEST(KernelDialogLayouts, RussianTextsOfEveryDialog)
{
    // Has to stay alive over all the DoModal() calls below; its destructor puts language 2 back
    // for the tests that follow.
    LanguageScope russian(true);
    const struct
    {
        UINT id;
        const char *title;
        const char *control;
        const char *text;
    } cases[] = {
        {IDD_UMX_STATISTICS, "Статистика", "IDC_UMXSTATISTICSVIEWBLOCKLIST2", "Список блоков"},
        {IDD_UMX_QZH_TOPBLOCK, "Блок", "IDC_UMXSTATISTICSVIEWBLOCKLIST2", "Предыдущий"},
        {IDD_UMX_CONFIG_OUTFFORMAT, "Формат файла выходных данных", "IDCANCEL", "Значения по умолчанию"},
        {IDD_UMX_CALCTIME, "Время расчёта", "IDC_UMXCALCTIMEREFRESH", "Обновить"},
    };
    // IDC_UMXSTATISTICSVIEWBLOCKLIST2 appears twice with different texts, as a control name is
    // unique only within one dialog. In the format dialog IDCANCEL is the button that sets the
    // defaults.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // A plain CDialog on the id is enough, so the translated texts don't depend on the
        // dialog's own class.
        CDialog dialog(c.id);
        QString title;
        QString text;
        whenModalShown([&](QDialog *widget) {
            title = widget->windowTitle();
            text = ControlText(widget, c.control);
            widget->reject();
        });
        dialog.DoModal();
        EXPECT_EQ(title, QString::fromUtf8(c.title));
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
}

} // namespace
