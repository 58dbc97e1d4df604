/*
 * Drives the about box in its two forms: the modal dialog opened by umxabout::show, and the panel
 * that umxabout::decorate puts into an existing dialog named IDD_ABOUTBOX. Labels are found by
 * their "role" property, link buttons by accessible name and the logo by its fixed size, so these
 * marks are part of what the tests rely on. Modal boxes are inspected from a zero timer, which
 * fires inside their event loop. Program id and language are shared between tests; the one that
 * switches to Russian returns to 2, because several later tests expect English without setting it.
 */
#include "aboutenvironment.h"
#include "dialoghook.h"
#include "umxabout.h"
#include "umxtheme.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

// Gathers the texts of the labels under root whose dynamic "role" property matches; a label
// without the property reads as an empty role and is passed over. Callers use first() and last()
// on the result, so the order of the labels in the widget tree matters.
QStringList roleTexts(QWidget* root, const char* role)
{
    QStringList texts;
    const auto labels = root->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->property("role").toString() == QLatin1String(role))
            texts.append(label->text());
    }
    return texts;
}

// Role and whole text must both match, which picks one chip out of several with the same role;
// nullptr if there is none.
QLabel* roleLabel(QWidget* root, const char* role, const QString& text)
{
    const auto labels = root->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->property("role").toString() == QLatin1String(role) && label->text() == text)
            return label;
    }
    return nullptr;
}

// Push buttons are left out so that the OK button can never be taken for a link; links are
// expected to be another kind of QAbstractButton.
QAbstractButton* linkButton(QWidget* root, const QString& accessibleName)
{
    const auto buttons = root->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons) {
        if (!qobject_cast<QPushButton*>(b) && b->accessibleName() == accessibleName)
            return b;
    }
    return nullptr;
}

// The logo is recognised solely by being fixed at 92 x 92. If the panel's logo size changes, this
// has to follow, or the search ends in nullptr.
QLabel* logoLabel(QWidget* panel)
{
    const auto labels = panel->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->minimumSize() == QSize(92, 92) && label->maximumSize() == QSize(92, 92))
            return label;
    }
    return nullptr;
}

// Opens the modal box, lets the check look at it while it runs, then presses
// its OK button; true when OK closed it.
bool showAndPressOk(const QString& title, const QString& programLine, const QString& text,
                    const std::function<void(QDialog*)>& check)
{
    bool closedByOk = false;
    // show() blocks until the box closes, so the inspection has to be queued beforehand. The
    // by-reference captures remain valid because this function is still waiting in show() when the
    // timer fires.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal about box";
            return;
        }
        check(dialog);
        const auto buttons = dialog->findChildren<QPushButton*>();
        // Clicks only if there is exactly one push button. With none or several, the box stays
        // open, the result is false and the caller's expectation fails.
        if (buttons.size() == 1)
            buttons.first()->click();
        closedByOk = !dialog->isVisible();
        // Ends the modal loop when OK did not, so that a failure is reported instead of the test
        // hanging in show().
        if (dialog->isVisible())
            dialog->reject();
    });
    umxabout::show(nullptr, title, programLine, text);
    return closedByOk;
}

// Expected values for one known program; the description is compared as a beginning only, so
// shortened texts are enough.
struct PanelCase {
    const char* id;
    const char* name;
    const char* description; // English
};

// The hyphen in the UMXSMAT text is U+2011, not the ASCII one; with a plain hyphen the comparison
// would fail.
const PanelCase kPanelCases[] = {
    {"plavex_h", "Plavex_H", "Computational kernel for electrodynamic analysis"},
    {"plavex_x", "Plavex_X", "Computational kernel implementing a four-parameter algorithm"},
    {"umxsmat", "UMXSMAT", "Viewer for device S\u2011matrix files."},
    {"umxsig", "UMXSIG", "Viewer for signals, amplitudes and phases"},
    {"umx_pat", "UMX_PAT", "Viewer for directional patterns."},
    {"umxdraft", "UMX Draft", "Editor of .tpl task files"},
    {"umxflux", "UmxFlux", "Viewer for device geometry"},
};

// Runs the whole box once per known program, with an empty program line, so the name has to come
// from the program id.
TEST(AboutBox, EveryProgramShowsItsNameVersionAndTextsInEnglish)
{
    useLanguage(2);
    const QString qt = QLatin1String(qVersion());
    for (const PanelCase& c : kPanelCases) {
        theme::setProgramId(QLatin1String(c.id));
        const QString name = QString::fromUtf8(c.name);
        const bool closed = showAndPressOk(QStringLiteral("About"), QString(), QStringLiteral("Extra detail"), [&](QDialog* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("umxAboutDialog"));
            EXPECT_EQ(d->windowTitle(), QStringLiteral("About ") + name) << c.id;
            EXPECT_EQ(roleTexts(d, "name"), QStringList{name}) << c.id;
            ASSERT_EQ(roleTexts(d, "desc").size(), 2) << c.id;
            EXPECT_TRUE(roleTexts(d, "desc").first().startsWith(QString::fromUtf8(c.description))) << c.id;
            EXPECT_EQ(roleTexts(d, "desc").last(), QStringLiteral("© 2026"));
            EXPECT_EQ(roleTexts(d, "extra"), QStringList{QStringLiteral("Extra detail")}) << c.id;
            EXPECT_EQ(roleTexts(d, "chip"),
                      (QStringList{QStringLiteral("Version 2.0"), QStringLiteral("2026"), QStringLiteral("Linux · x64")}));
            QLabel* platform = roleLabel(d, "chip", QStringLiteral("Linux · x64"));
            ASSERT_NE(platform, nullptr);
            EXPECT_EQ(platform->toolTip(), QStringLiteral("Qt ") + qt) << "the running Qt, not the one built with";
            EXPECT_TRUE(roleLabel(d, "chip", QStringLiteral("Version 2.0"))->property("accent").toBool());
            EXPECT_EQ(roleTexts(d, "caption"), QStringList{QStringLiteral("AUTHOR")});
            EXPECT_EQ(roleTexts(d, "author"), QStringList{QStringLiteral("UMX Suite developers")});
            EXPECT_EQ(roleTexts(d, "foot"), QStringList{QStringLiteral("UMX Suite 2.0 · Qt ") + qt});
            EXPECT_NE(linkButton(d, QStringLiteral("User manual")), nullptr) << c.id;
            EXPECT_NE(logoLabel(d->findChild<QWidget*>(QStringLiteral("umxAboutPanel"))), nullptr);
            // Equal minimum and maximum sizes are how Qt expresses a fixed size.
            EXPECT_EQ(d->minimumSize(), d->maximumSize()) << "the box is not resizable";
            EXPECT_GE(d->width(), 600);
        });
        EXPECT_TRUE(closed) << c.id << ": OK must close the box";
    }
}

// Passes no extra text and checks the parts that depend on the language: title, description,
// version chip, caption, OK button and manual link.
TEST(AboutBox, RussianInterfaceShowsRussianTexts)
{
    useLanguage(1);
    theme::setProgramId(QStringLiteral("umxsmat"));
    const bool closed = showAndPressOk(QStringLiteral("About"), QString(), QString(), [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("О программе UMXSMAT"));
        EXPECT_EQ(roleTexts(d, "desc").first(), QStringLiteral("Программа просмотра файлов S\u2011матриц устройства."));
        EXPECT_EQ(roleTexts(d, "chip").first(), QStringLiteral("Версия 2.0"));
        EXPECT_EQ(roleTexts(d, "caption"), QStringList{QStringLiteral("АВТОР")});
        EXPECT_EQ(d->findChildren<QPushButton*>().value(0)->text(), QStringLiteral("ОК"));
        EXPECT_NE(linkButton(d, QStringLiteral("Руководство пользователя")), nullptr);
    });
    EXPECT_TRUE(closed);
    // Later tests expect English titles without setting the language.
    useLanguage(2);
}

TEST(AboutBox, UnknownProgramNamedByTheCaller)
{
    useLanguage(2);
    theme::setProgramId(QStringLiteral("umxgen"));
    const bool closed = showAndPressOk(QStringLiteral("About Tool"), QStringLiteral("Probe tool Version 1.2"),
                                       QStringLiteral("One line\nCopyright nobody\nTwo line"), [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("About Probe tool"));
        EXPECT_EQ(roleTexts(d, "name"), QStringList{QStringLiteral("Probe tool")});
        EXPECT_EQ(roleTexts(d, "desc").first(), QStringLiteral("One line Two line"));
        EXPECT_TRUE(roleTexts(d, "extra").isEmpty());
        QLabel* logo = logoLabel(d->findChild<QWidget*>(QStringLiteral("umxAboutPanel")));
        // Only the label is required here; whether it holds a picture is tested separately below.
        ASSERT_NE(logo, nullptr);
    });
    EXPECT_TRUE(closed);
}

// The manual link stays in the box when no file is found; its tooltip then names the file looked
// for and says that the online manual opens instead.
TEST(AboutBox, MissingManualPointsOnlineAndSaysWhy)
{
    useLanguage(2);
    theme::setProgramId(QStringLiteral("umxsig"));
    // A precondition of the test: with a manual near the test program the tooltip would be a
    // different one, so it stops here.
    ASSERT_TRUE(umxabout::userManualPath().isEmpty()) << "no manual may lie near the test program";
    showAndPressOk(QString(), QString(), QString(), [&](QDialog* d) {
        QAbstractButton* manual = linkButton(d, QStringLiteral("User manual"));
        ASSERT_NE(manual, nullptr);
        EXPECT_EQ(manual->toolTip(),
                  QStringLiteral("File UMX_Suite_User_Manual.pdf was not found next to the program; the online manual will open"));
    });
}

// A dialog as the compatibility layer builds it from the about-box layout.
struct LayerDialog {
    QDialog dialog;
    // Guarded pointers turn null if the widget is deleted, so they never dangle whatever
    // decorate() does to the old content.
    QPointer<QLabel> oldLabel;
    QPointer<QPushButton> oldButton;

    explicit LayerDialog(const char* name, const char* title)
    {
        dialog.setObjectName(QLatin1String(name));
        dialog.setWindowTitle(QLatin1String(title));
        auto* layout = new QVBoxLayout(&dialog);
        oldLabel = new QLabel(QStringLiteral("Plavex X analyzer Version 4.1"), &dialog);
        oldButton = new QPushButton(QStringLiteral("OK"), &dialog);
        layout->addWidget(oldLabel);
        layout->addWidget(oldButton);
        // Sets minimum and maximum alike. decorate() has to lift this limit, or the much larger
        // panel would be squeezed into 240 x 120.
        dialog.setFixedSize(240, 120);
    }

    // Counts by object name, which lets the tests tell one panel from two after repeated calls.
    QList<QWidget*> panels() const
    {
        return dialog.findChildren<QWidget*>(QStringLiteral("umxAboutPanel"));
    }
};

// Follows one dialog through its conversion: decorated twice, checked for a single panel, then
// resized, run and closed with the panel's own button.
TEST(Decorate, AboutDialogOfTheLayerBecomesThePanelOnce)
{
    useLanguage(2);
    theme::setProgramId(QStringLiteral("plavex_x"));
    LayerDialog d("IDD_ABOUTBOX", "About umx_qzx");
    umxabout::decorate(&d.dialog);
    umxabout::decorate(&d.dialog);
    EXPECT_EQ(d.panels().size(), 1) << "a second call must not add a second panel";
    EXPECT_TRUE(d.dialog.property("umxAboutDone").toBool());
    // isHidden() rather than isVisible(): the dialog has not been shown yet, so nothing in it is
    // visible, and only isHidden() tells that the old widgets were hidden themselves.
    EXPECT_TRUE(d.oldLabel->isHidden());
    EXPECT_TRUE(d.oldButton->isHidden());
    EXPECT_EQ(d.dialog.windowTitle(), QStringLiteral("About Plavex_X"));
    EXPECT_EQ(roleTexts(&d.dialog, "name"), QStringList{QStringLiteral("Plavex_X")});

    // adjustSize() respects the dialog's limits, so it reaches the panel's size only if the fixed
    // 240 x 120 is gone.
    d.dialog.adjustSize();
    EXPECT_EQ(d.dialog.size(), d.panels().first()->size()) << "the layer's fixed size must give way to the panel";
    EXPECT_GE(d.dialog.width(), 600);

    QTimer::singleShot(0, [&] {
        const auto buttons = d.panels().first()->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 1);
        buttons.first()->click();
        if (d.dialog.isVisible())
            d.dialog.reject();
    });
    // Accepted proves that the panel's button closed the dialog; the fallback reject() in the
    // timer would give Rejected.
    EXPECT_EQ(d.dialog.exec(), QDialog::Accepted);
}

// With no table entry and no program line, the name is the window title without "About" and the
// blanks after it. The title has two blanks there, and the rebuilt one has a single blank.
TEST(Decorate, UnknownProgramTakesTheNameFromTheTitle)
{
    theme::setProgramId(QStringLiteral("umxgen"));
    LayerDialog d("IDD_ABOUTBOX", "About  Ulmix S-matrix Viewer");
    umxabout::decorate(&d.dialog);
    EXPECT_EQ(d.dialog.windowTitle(), QStringLiteral("About Ulmix S-matrix Viewer"));
    EXPECT_EQ(roleTexts(&d.dialog, "name"), QStringList{QStringLiteral("Ulmix S-matrix Viewer")});
}

// The object name decides: any other dialog keeps its widgets, title and size and does not get the
// "umxAboutDone" mark. The null call only has to return.
TEST(Decorate, OtherDialogsAndNullAreLeftAlone)
{
    theme::setProgramId(QStringLiteral("plavex_x"));
    LayerDialog d("IDD_STATISTICS", "Statistics");
    umxabout::decorate(&d.dialog);
    umxabout::decorate(nullptr);
    EXPECT_TRUE(d.panels().isEmpty());
    EXPECT_FALSE(d.dialog.property("umxAboutDone").isValid());
    EXPECT_FALSE(d.oldLabel->isHidden());
    EXPECT_EQ(d.dialog.windowTitle(), QStringLiteral("Statistics"));
    EXPECT_EQ(d.dialog.size(), QSize(240, 120));
}

// Takes the route of the running program: install the hook, then call it with a finished dialog,
// as the layer does on creation.
TEST(Decorate, HookTurnsTheLayersAboutDialog)
{
    theme::setProgramId(QStringLiteral("umxsig"));
    umxabout::installDialogHook();
    ASSERT_EQ(dialogCreatedHook(), &umxabout::onDialogCreated);
    LayerDialog about("IDD_ABOUTBOX", "About umxsig");
    dialogCreatedHook()(&about.dialog);
    EXPECT_EQ(about.panels().size(), 1);
    // The hook is global; left installed, it would also act on dialogs created by later tests.
    setDialogCreatedHook(nullptr);
}

// Three cases: "umxflux" has a logo without any window icon, "umxgen" borrows the icon of its
// parent window, and "umxgen" without one gets an empty logo label.
TEST(Decorate, LogoFromTheProgramPictureElseFromAWindowIcon)
{
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const struct {
        const char* id;
        bool parentIcon;
        bool logo;
    } cases[] = {
        {"umxflux", false, true},
        {"umxgen", true, true},
        {"umxgen", false, false},
    };
    for (const auto& c : cases) {
        theme::setProgramId(QLatin1String(c.id));
        // A widget without an icon of its own reports the application's icon, so that one has to
        // be empty or the third case would find a picture.
        QApplication::setWindowIcon(QIcon());
        QWidget owner;
        if (c.parentIcon)
            owner.setWindowIcon(QIcon(QPixmap::fromImage(red)));
        // Owned by the stack widget above, which deletes it at the end of the round.
        auto* dialog = new QDialog(&owner);
        dialog->setObjectName(QStringLiteral("IDD_ABOUTBOX"));
        umxabout::decorate(dialog);
        QLabel* logo = logoLabel(dialog->findChild<QWidget*>(QStringLiteral("umxAboutPanel")));
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(!logo->pixmap().isNull(), c.logo) << c.id << (c.parentIcon ? " with" : " without") << " a window icon";
        if (c.parentIcon && c.logo)
        {
            // The middle pixel shows that the picture came from the red icon, whatever size it was
            // scaled to.
            const QImage image = logo->pixmap().toImage();
            EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::red));
        }
    }
}

} // namespace
