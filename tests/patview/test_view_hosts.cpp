// The pattern viewer's hosts: status texts reach the main window at once on
// its own thread and queued from the worker, never blocking it; a message
// box asked for on the worker is answered at once and shown later.
#include "dnviewwidget.h"
#include "statusbarhost.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTest>
#include <QTimer>

#include <memory>
#include <thread>
#include <vector>

namespace {

class StatusWindow : public QObject
{
    Q_OBJECT

public:
    std::vector<std::pair<int, QString>> texts;

public slots:
    void onStatusText(int pane, const QString &text) { texts.emplace_back(pane, text); }
};

TEST(PatternHosts, StatusTextsArriveDirectlyOnTheGuiThreadAndQueuedFromAWorker)
{
    StatusWindow window;
    StatusBarHost host(&window);
    host.setStatusText(1, "Pattern; Freq=3 GHz");
    ASSERT_EQ(window.texts.size(), 1u);
    EXPECT_EQ(window.texts[0], std::make_pair(1, QStringLiteral("Pattern; Freq=3 GHz")));

    std::thread worker([&host] {
        host.setStatusText(0, "from the worker");
        host.setStatusText(0, nullptr);
    });
    worker.join();
    EXPECT_EQ(window.texts.size(), 1u);
    QCoreApplication::processEvents();
    ASSERT_EQ(window.texts.size(), 3u);
    EXPECT_EQ(window.texts[1], std::make_pair(0, QStringLiteral("from the worker")));
    EXPECT_EQ(window.texts[2], std::make_pair(0, QString()));

    RECT rect{1, 2, 3, 4};
    host.clientRect(&rect);
    EXPECT_EQ(rect.right, 0);
    EXPECT_EQ(host.messageBox("x", "y", 0), 1);
    EXPECT_EQ(host.logicalDpiX(), 96);
}

TEST(PatternHosts, StatusTextsWithoutAWindowAreDropped)
{
    auto *window = new StatusWindow;
    StatusBarHost host(window);
    std::thread worker([&host] { host.setStatusText(0, "queued while the window was open"); });
    worker.join();
    delete window;
    // A window made now may well take the closed one's place in memory; what
    // was meant for the closed one must not reach it.
    auto later = std::make_unique<StatusWindow>();
    host.setStatusText(0, "nobody listens");
    QCoreApplication::processEvents();
    EXPECT_TRUE(later->texts.empty());
}

TEST(PatternHosts, AMessageBoxAskedOnTheWorkerIsAnsweredAtOnceAndShownLater)
{
    DnViewWidget widget;
    int answer = 0;
    std::thread worker([&] { answer = widget.messageBox("Error when read emitter", nullptr, 0); });
    worker.join();
    EXPECT_EQ(answer, IDOK);
    QString shown, title;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(20, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown = box->text();
                title = box->windowTitle();
                box->accept();
            }
        });
    });
    QCoreApplication::processEvents();
    QTest::qWait(50);
    EXPECT_EQ(shown.toStdString(), "Error when read emitter");
    // A caption the worker left out stays empty: not the window's title.
    EXPECT_EQ(title.toStdString(), "");
}

}  // namespace

#include "test_view_hosts.moc"
