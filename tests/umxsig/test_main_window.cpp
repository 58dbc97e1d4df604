// The viewer's window driven through its real actions: documents opened and
// created, commands enabled by the active document, view commands stored
// into the saved graph document.
#include "graphcommandids.h"
#include "graphtesthelpers.h"
#include "mainwindow.h"
#include "umxsmatdoc.h"
#include "umxsmatview.h"
#include "viewerdialogs.h"
#include "dialogregistry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using graphtest::TempFolder;

// A window in a fresh folder, which is the current folder while it lives.
class ViewerWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(folder.Path("")));
        window = std::make_unique<MainWindow>();
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        QDir::setCurrent(m_previous);
    }
    void Trigger(int id) { window->commandAction(id)->trigger(); }

    TempFolder folder;
    std::unique_ptr<MainWindow> window;

private:
    QString m_previous;
};

TEST_F(ViewerWindow, SignalFileOpensItsGraphDocumentInAMaximisedWindow)
{
    const std::string signal = folder.Write("run.t", graphtest::NumberedSignal(2, 40));
    window->openDocument(QString::fromStdString(signal));
    ASSERT_EQ(window->documents().size(), 1);
    const DocumentWindow *opened = window->documents().front();
    EXPECT_EQ(opened->subWindow->windowTitle(), QStringLiteral("run.t"));
    EXPECT_TRUE(opened->subWindow->isMaximized());
    EXPECT_EQ(opened->document->m_strPathName, folder.Path("run.tos"));
    EXPECT_EQ(opened->document->GraphCount, 1);
    EXPECT_EQ(opened->view->CurveCount, 1);
    EXPECT_EQ(opened->document->Graphs.front().Count, 40);
}

TEST_F(ViewerWindow, MissingPathWarnsAndOpensNothing)
{
    QString shown;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    watcher.start(20);
    const QString missing = QString::fromStdString(folder.Path("absent.t"));
    window->openDocument(missing);
    EXPECT_EQ(shown, QStringLiteral("File not found:\n") + missing);
    EXPECT_TRUE(window->documents().isEmpty());
}

TEST_F(ViewerWindow, WithoutADocumentOnlyNewOpenAboutAndExitAreEnabled)
{
    const int alwaysOn[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_APP_ABOUT, ID_APP_EXIT};
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_PRINT, ID_APP_ABOUT, ID_APP_EXIT,
                   ID_VIEW_ZOOM_ZOOMP, ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_END, ID_CONFIG_FONT, ID_EDIT_TOSMATRIX}) {
        const bool expected = std::find(std::begin(alwaysOn), std::end(alwaysOn), id) != std::end(alwaysOn);
        ASSERT_NE(window->commandAction(id), nullptr) << id;
        EXPECT_EQ(window->commandAction(id)->isEnabled(), expected) << id;
    }
    window->openDocument(QString::fromStdString(folder.Write("run.t", graphtest::NumberedSignal(1, 10))));
    EXPECT_TRUE(window->commandAction(ID_VIEW_ZOOM_ZOOMP)->isEnabled());
    EXPECT_TRUE(window->commandAction(ID_FILE_SAVE)->isEnabled());
}

TEST_F(ViewerWindow, NewDocumentsAreNumberedAndSkipTitlesWhoseFileExists)
{
    Trigger(ID_FILE_NEW);
    Trigger(ID_FILE_NEW);
    ASSERT_EQ(window->documents().size(), 2);
    EXPECT_EQ(window->documents()[0]->subWindow->windowTitle(), QStringLiteral("UMXQZOS1"));
    EXPECT_EQ(window->documents()[1]->subWindow->windowTitle(), QStringLiteral("UMXQZOS2"));

    const std::string kept = "#UMXGROTS\nsaved earlier\n";
    folder.Write("UMXQZOS3", kept);
    Trigger(ID_FILE_NEW);
    EXPECT_EQ(window->documents()[2]->subWindow->windowTitle(), QStringLiteral("UMXQZOS4"));
    EXPECT_EQ(graphtest::ReadBytes(folder.Path("UMXQZOS3")), kept);
}

TEST_F(ViewerWindow, ZoomInStoresNarrowedRangesAndClearsAutomaticFlags)
{
    window->openDocument(QString::fromStdString(folder.Write("run.t", graphtest::NumberedSignal(1, 10))));
    CUMXSMATView *view = window->documents().front()->view;
    view->Xmin = 0;
    view->Xmax = 10;
    view->Ymin = 0;
    view->Ymax = 1;
    view->nAFlagX = 1;
    view->nAFlagY = 1;
    Trigger(ID_VIEW_ZOOM_ZOOMP);

    graphtest::LoadedDocument saved(folder.Path("run.tos"));
    EXPECT_DOUBLE_EQ(saved.doc.Xmin, 2.5);
    EXPECT_DOUBLE_EQ(saved.doc.Xmax, 7.5);
    EXPECT_DOUBLE_EQ(saved.doc.Ymin, 0.25);
    EXPECT_DOUBLE_EQ(saved.doc.Ymax, 0.75);
    EXPECT_EQ(saved.doc.nAFlagX, 0);
    EXPECT_EQ(saved.doc.nAFlagY, 0);
}

TEST(ViewerDialogs, EveryControlNameOfTheTableIsRegistered)
{
    RegisterViewerDialogs();
    EXPECT_EQ(ViewerControlNameCount(), 223u);
    const struct
    {
        unsigned id;
        const char *name;
    } rows[] = {{3, "IDOK2"},
                {7, "IDOK6"},
                {131, "IDD_DIALOG2"},
                {1043, "IDC_GRPAR_XINHZ2"},
                {1067, "IDC_GREDIT_SFILENAME20"},
                {1087, "IDC_GREDIT_INP1_20"},
                {1164, "IDC_GREDIT_GRAPHNAME11"},
                {1192, "IDC_GREDIT_OUTFLAG20"},
                {32826, "ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_END"},
                {2, "IDCANCEL"}};
    for (const auto &row : rows) {
        ASSERT_NE(FindControlName(row.id), nullptr) << row.id;
        EXPECT_STREQ(FindControlName(row.id), row.name);
    }
}

}  // namespace
