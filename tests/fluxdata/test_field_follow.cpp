// Follow mode against a stand-in kernel: frames taken by their read stamp,
// by time and size where the file system has no extended attributes, a
// failed read waited out, and a growing series.
#include "fluxtesthelpers.h"

#include "fielddocument.h"
#include "readstamp.h"
#include "umxfieldfile.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cerrno>
#include <sys/xattr.h>

using namespace fluxtest;
using namespace umxflux;

namespace {

bool FolderHasUserAttributes(const QString &path)
{
    return setxattr(QFile::encodeName(path).constData(), "user.umx_probe", "1", 1, 0) == 0;
}

ssize_t GetNotSupported(const char *, const char *, void *, size_t)
{
    errno = ENOTSUP;
    return -1;
}
int SetNotSupported(const char *, const char *, const void *, size_t, int)
{
    errno = ENOTSUP;
    return -1;
}
int RemoveNotSupported(const char *, const char *)
{
    errno = ENOTSUP;
    return -1;
}

// A file system without extended attributes for the test's length.
class NoAttributes
{
public:
    NoAttributes()
    {
        ResetReadStampStateForTest();
        static const sReadStampCalls calls = {GetNotSupported, SetNotSupported, RemoveNotSupported};
        SetReadStampCallsForTest(&calls);
    }
    ~NoAttributes() { ResetReadStampStateForTest(); }
};

class StampReset
{
public:
    StampReset() { ResetReadStampStateForTest(); }
    ~StampReset() { ResetReadStampStateForTest(); }
};

FrameSpec Step(int nT, int nX = 2)
{
    FrameSpec spec;
    spec.nT = nT;
    spec.time = nT * 1e-12;
    spec.nX = nX;
    return spec;
}

// What a kernel does after each complete frame: rewrite, then stamp.
void KernelWrites(const Folder &folder, const FrameSpec &spec)
{
    const QString path = folder.Write("run.ex", FrameText(spec));
    SetReadStamp(QFile::encodeName(path).constData(), false);
}

// A kernel's first frame in a folder that takes read stamps.
class StampedFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = folder.Write("run.ex", FrameText(Step(0)));
        if (!FolderHasUserAttributes(path))
            GTEST_SKIP() << "the temporary folder takes no user extended attributes";
    }

    StampReset reset;
    Folder folder;
    QString path;
};

}  // namespace

TEST_F(StampedFrame, IsReadOnceAndTheStampRemoved)
{
    FieldDocument doc;
    int arrived = -1, changed = 0;
    QObject::connect(&doc, &FieldDocument::frameArrived, [&](int index) { arrived = index; });
    QObject::connect(&doc, &FieldDocument::framesChanged, [&] { ++changed; });
    ASSERT_TRUE(doc.open(path));
    EXPECT_TRUE(doc.isFollowing());
    KernelWrites(folder, Step(1));
    ASSERT_EQ(readStampState(path), StampUnread);
    ASSERT_TRUE(WaitFor([&] { return arrived >= 0; }, 5000));
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(doc.kernelFrameCount(), 1);
    EXPECT_EQ(doc.frameCount(), 2);
    EXPECT_EQ(readStampState(path), StampRead);
    // Nothing new: no further read.
    const int before = changed;
    QThread::msleep(200);
    QCoreApplication::processEvents();
    EXPECT_EQ(changed, before);
    // A stamp older than the file (touched after stamping) means nothing.
    KernelWrites(folder, Step(2));
    QThread::msleep(20);  // past the file system's clock step, so the time changes
    folder.Write("run.ex", FrameText(Step(3)));
    QThread::msleep(200);
    QCoreApplication::processEvents();
    EXPECT_EQ(doc.kernelFrameCount(), 1);
}

TEST_F(StampedFrame, ClosingTheDocumentLeavesItMarkedUnread)
{
    {
        FieldDocument doc;
        ASSERT_TRUE(doc.open(path));
        EXPECT_EQ(readStampState(path), StampRead);
    }
    EXPECT_EQ(readStampState(path), StampUnread);
}

TEST(FollowMode, WithoutAttributesTimeAndSizeDecideAndAFailedReadWaitsTwentyTicks)
{
    NoAttributes noAttributes;
    Folder folder;
    const QString path = folder.Write("run.ex", FrameText(Step(0)));
    FieldDocument doc;
    int arrived = 0;
    QObject::connect(&doc, &FieldDocument::frameArrived, [&](int) { ++arrived; });
    ASSERT_TRUE(doc.open(path));
    EXPECT_FALSE(readStampUsable());
    // Ticks are driven by hand: the timer only fires in an event loop.
    doc.onSyncTimer();
    EXPECT_EQ(arrived, 0) << "an unchanged file is not read again";
    folder.Write("run.ex", FrameText(Step(1, 3)));
    doc.onSyncTimer();
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(doc.kernelFrameCount(), 1);
    EXPECT_EQ(doc.entry(doc.frameCount() - 1).header.nT, 1);

    const std::string torn = FrameText(Step(2, 3));
    folder.Write("run.ex", torn.substr(0, torn.size() - 1));
    doc.onSyncTimer();
    EXPECT_EQ(doc.errorText(), "when read data file");
    folder.Write("run.ex", FrameText(Step(3, 3)));
    for (int tick = 0; tick < 20; ++tick)
        doc.onSyncTimer();
    EXPECT_EQ(arrived, 1) << "the twenty ticks after a failure are skipped";
    doc.onSyncTimer();
    EXPECT_EQ(arrived, 2);
    EXPECT_TRUE(doc.errorText().isEmpty());

    // Through the event loop as well.
    folder.Write("run.ex", FrameText(Step(4, 2)));
    ASSERT_TRUE(WaitFor([&] { return arrived == 3; }, 5000));
}

TEST(FollowMode, AGrowingSeriesGetsItsNewFramesAppended)
{
    StampReset reset;
    Folder folder;
    std::string series;
    for (int n = 0; n < 3; ++n)
        series += FrameText(Step(n));
    const QString path = folder.Write("s.frames", series);
    FieldDocument doc;
    int arrived = -1;
    QObject::connect(&doc, &FieldDocument::frameArrived, [&](int index) { arrived = index; });
    ASSERT_TRUE(doc.open(path));
    ASSERT_EQ(doc.frameCount(), 3);
    for (int n = 3; n < 5; ++n)
        series += FrameText(Step(n));
    folder.Write("s.frames", series);
    ASSERT_TRUE(WaitFor([&] { return arrived >= 0; }, 5000));
    EXPECT_EQ(arrived, 4);
    ASSERT_EQ(doc.frameCount(), 5);
    EXPECT_EQ(doc.entry(3).seriesIndex, 3);
    EXPECT_EQ(doc.entry(4).header.nT, 4);
    EXPECT_FALSE(doc.entry(4).statsKnown);
    EXPECT_EQ(doc.kernelFrameCount(), 0);
    // A series rewritten shorter is left as it is.
    folder.Write("s.frames", FrameText(Step(0)));
    doc.onSyncTimer();
    EXPECT_EQ(doc.frameCount(), 5);
}

TEST(FollowMode, SwitchingFollowModeStopsTheTimerOnce)
{
    Folder folder;
    FieldDocument doc;
    int sync = 0;
    QObject::connect(&doc, &FieldDocument::syncChanged, [&] { ++sync; });
    ASSERT_TRUE(doc.open(folder.Write("run.ex", FrameText(Step(0)))));
    EXPECT_TRUE(doc.isFollowing());
    doc.setSync(false);
    doc.setSync(false);
    EXPECT_FALSE(doc.isFollowing());
    EXPECT_EQ(sync, 1);
    doc.setSync(true);
    EXPECT_TRUE(doc.isFollowing());
    EXPECT_EQ(sync, 2);
}
