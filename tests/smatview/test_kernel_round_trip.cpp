// The S-matrix file of a real kernel run read as curves: every computed
// element equals what the S-matrix file reader gives, and the column the run
// did not compute gives no samples.
#include "graphcommandids.h"
#include "mainwindow.h"
#include "modalanswer.h"
#include "runtesthelpers.h"
#include "smatrixview.h"
#include "smatviewtesthelpers.h"
#include "umxgrexpression.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

TEST(KernelRoundTrip, TheExcitedColumnReadsAsWrittenAndTheOtherGivesNoSamples)
{
    runtest::TempFolder folder;
    const std::string path = smatviewtest::RunGuide(folder);
    SmtFileData data;
    ASSERT_EQ(ReadSMatrixFile(path.c_str(), data), 0);
    ASSERT_EQ(data.FrequencyCount(), 1);
    ASSERT_EQ(data.layouts[0].Dimension(), 2);
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 2; ++j) {
            SCOPED_TRACE(std::to_string(i) + std::to_string(j));
            const smatviewtest::Reading r = smatviewtest::Read(path, {i, 1, j, 1});
            const SmtComplex &written = data.matrices[0][static_cast<size_t>((i - 1) * 2 + j - 1)];
            if (written.re == kSmtNotComputed) {
                EXPECT_LT(r.count, 1);
                EXPECT_TRUE(r.values.empty());
                continue;
            }
            ASSERT_EQ(r.count, 1);
            EXPECT_EQ(r.x[0], data.frequencies.dFreq[0]);
            EXPECT_EQ(r.values[0].re, written.re);
            EXPECT_EQ(r.values[0].im, written.im);
        }
    }
    // The run excites port 1: column 1 is there, column 2 is not.
    EXPECT_EQ(smatviewtest::Read(path, {2, 1, 1, 1}).count, 1);
    EXPECT_LT(smatviewtest::Read(path, {1, 1, 2, 1}).count, 1);
}

// The matrix opened in the viewer's window: the document made for it shows
// S11, the curve list adds S21, and both show |S| as the kernel computed it.
TEST(KernelRoundTrip, TheViewerShowsTheMagnitudesTheKernelComputed)
{
    runtest::TempFolder folder;
    const std::string path = smatviewtest::RunGuide(folder);
    SmtFileData data;
    ASSERT_EQ(ReadSMatrixFile(path.c_str(), data), 0);
    const SmtComplex s11 = data.matrices[0][0];
    const SmtComplex s21 = data.matrices[0][2];

    const QString previous = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(path.substr(0, path.rfind('/'))));
    {
        MainWindow window;
        window.show();
        window.openDocument(QString::fromStdString(path));
        ASSERT_EQ(window.documents().size(), 1);
        ModalAnswer answer([](QWidget *modal) {
            modal->findChild<QLineEdit *>(QStringLiteral("IDC_GREDIT_SFILENAME2"))->setText("sm.s");
            modal->findChild<QLineEdit *>(QStringLiteral("IDC_GREDIT_GRAPHNAME2"))->setText("S21");
            modal->findChild<QLineEdit *>(QStringLiteral("IDC_GREDIT_INP1_2"))->setText("2");
            modal->findChild<QAbstractButton *>(QStringLiteral("IDOK"))->click();
        }, QStringLiteral("IDD_DIALOG2"));
        window.commandAction(ID_EDIT_DOCUMENT)->trigger();
        ASSERT_TRUE(answer.answered);

        auto *view = dynamic_cast<CSMatrixView *>(window.documents().front()->view);
        ASSERT_NE(view, nullptr);
        view->nYType = 2;
        view->Recalculate();
        ASSERT_EQ(view->CurveCount, 2);
        EXPECT_EQ(view->LegendText(1), "- S21 - 2 1 1 1");
        EXPECT_EQ(view->Curves[0].Values[0].y, ComplexAbs(s11.re, s11.im));
        EXPECT_EQ(view->Curves[1].Values[0].y, ComplexAbs(s21.re, s21.im));
        EXPECT_EQ(view->Curves[1].Values[0].x, data.frequencies.dFreq[0] / 1e9);
    }
    QDir::setCurrent(previous);
}

}  // namespace
