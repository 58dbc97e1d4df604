// umx_pat's document windows through whole sequences of opening, closing and
// switching; each emitter file has a frequency of its own, which the status
// bar names while its pattern is the active one, also when a pattern's worker
// reports after the user switched to another or closed it.
#include "documentwindowwalk.h"
#include "mainwindow.h"
#include "pattesthelpers.h"
#include "patternview.h"
#include "umxi18n.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <thread>

namespace {

class PatternWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    void TearDown() override { QDir::setCurrent(m_previous); }

    documentwalk::Program Describe(MfcMdiFrameWindow *frame)
    {
        documentwalk::Program program;
        program.frame = frame;
        for (int ghz : {1, 2, 5}) {
            const QString path = m_dir.filePath(QStringLiteral("e%1_%2MHz.DAT").arg(ghz).arg(ghz * 1000));
            std::ofstream(path.toStdString(), std::ios::binary) << EmitterFile(ghz, {Emitter(1, 0, 0, 1, 0)});
            program.files << path;
        }
        program.statusOf = [](int file) {
            return umxi18n::tr("Частота=%1 ГГц", "Freq=%1 GHz").arg(file == 0 ? 1 : file == 1 ? 2 : 5);
        };
        // The calculation's own thread, as a recalculation starts it: its
        // texts wait in the queue when it ends.
        program.postReport = [](MfcDocumentWindow *record) {
            bCalcPatternsBusy.store(1, std::memory_order_release);
            std::thread worker(&CalcPatternsThreadProc, static_cast<CPatternView *>(record->mfcView()));
            worker.join();
        };
        return program;
    }
    static std::unique_ptr<MfcMdiFrameWindow> Fresh() { return std::make_unique<MainWindow>(); }

    QTemporaryDir m_dir;

private:
    QString m_previous;
};

TEST_F(PatternWalk, DocumentWindowsFollowEveryUserSequence)
{
    documentwalk::WalkEverySequence(&Fresh, [this](MfcMdiFrameWindow *f) { return Describe(f); });
}

TEST_F(PatternWalk, DocumentWindowsFollowSeededRandomWalks)
{
    documentwalk::WalkRandomly(&Fresh, [this](MfcMdiFrameWindow *f) { return Describe(f); });
}

}  // namespace
