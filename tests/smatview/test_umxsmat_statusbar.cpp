// umxsmat's status bar at the window's first size, in both languages: a
// message longer than the window (a data file with a long name that cannot
// be read) is cut at the edge of its own pane and shown whole as its tool
// tip, while the axis pane beside it keeps its whole text. With
// UMX_SCREENSHOT_DIR set, the window is also saved as a picture.
#include "guitestenvironment.h"
#include "modalanswers.h"
#include "umxi18n.h"
#include "umxtheme.h"
#include "viewerwindowfixture.h"

#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

using StatusBarWindow = ViewerScreenWindow;

bool ShowsWholeText(const QLabel *label)
{
    return label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text());
}

TEST_F(StatusBarWindow, ALongMessageIsCutInItsPaneAndTheAxisPaneStaysWhole)
{
    theme::setProgramId(QStringLiteral("umxsmat"));
    folder.Write("line.s2p", "# GHz S RI R 50\n1 0.1 0 0.9 0 0.9 0 0.1 0\n2 0.2 0 0.8 0 0.8 0 0.2 0\n");
    const std::string longName =
        "band_pass_filter_measured_on_the_second_prototype_board_after_tuning_the_third_resonator_again_"
        "with_the_lid_closed_and_the_connectors_torqued_to_the_datasheet_value.s2p";
    folder.Write(longName, "# GHz S RI R (50+50j)\n1 0.1 0 0.9 0 0.9 0 0.1 0\n");
    for (bool russian : {true, false}) {
        SCOPED_TRACE(russian ? "Russian" : "English");
        umxi18n::setLanguage(russian ? 1 : 2);
        // One viewer window at a time: a window going takes the status route with it.
        window.reset();
        window = std::make_unique<MainWindow>();
        window->show();
        window->showNormal();
        window->resize(1100, 780);
        const QList<QLabel *> labels = window->statusBar()->findChildren<QLabel *>();
        ASSERT_EQ(labels.size(), 2);
        QLabel *message = labels.front();
        QLabel *axis = labels.back();
        ModalAnswers answers;
        // The view names its axis once it has drawn its curves.
        window->openDocument(QString::fromStdString(folder.Path("line.s2p")));
        ASSERT_TRUE(QTest::qWaitFor([axis] { return !axis->text().isEmpty(); }, 10000));
        window->openDocument(QString::fromStdString(folder.Path(longName)));
        ASSERT_TRUE(QTest::qWaitFor([message] { return message->text().contains(QLatin1String("(50+50j)")); }, 10000));
        ASSERT_EQ(answers.boxes().size(), 1) << "the unreadable file says so on opening";
        EXPECT_TRUE(message->text().startsWith(QString::fromStdString(longName))) << message->text().toStdString();
        EXPECT_FALSE(ShowsWholeText(message)) << "the message should be longer than its pane";
        EXPECT_EQ(message->toolTip(), message->text());
        // The new document names its axis as it draws; the bar lays it out then.
        EXPECT_TRUE(QTest::qWaitFor([axis] { return ShowsWholeText(axis); }, 5000))
            << axis->text().toStdString() << " is cut to " << axis->contentsRect().width() << " pixels";
        EXPECT_LE(message->geometry().right(), axis->geometry().left());
        // On a real screen a pane that claims its whole text widens the
        // window past the screen's edge and the panes right of it with it.
        EXPECT_LE(window->statusBar()->minimumSizeHint().width(), window->width());
        saveScreenshot(window.get(), QStringLiteral("umxsmat_long_message") +
                                         (russian ? QStringLiteral("_ru.png") : QStringLiteral("_en.png")));
    }
}

}  // namespace
