// Follow mode against a stand-in kernel: frames taken by their read stamp,
// by time and size where the file system has no extended attributes or
// another viewer took the stamp, half-written frames read again, and a
// growing series.
#include "fluxtesthelpers.h"

#include "fielddocument.h"
#include "readstamp.h"
#include "umxfieldfile.h"

#include <gtest/gtest.h>

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <sys/xattr.h>
#include <thread>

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
    // A stamp older than the file (rewritten after stamping) does not hide
    // the newer frame: the file differs from the one read last.
    KernelWrites(folder, Step(2));
    QThread::msleep(20);  // past the file system's clock step, so the time changes
    folder.Write("run.ex", FrameText(Step(3)));
    ASSERT_TRUE(WaitFor([&] { return doc.entry(doc.frameCount() - 1).header.nT == 3; }, 5000));
    // A frame taken before the kernel stamped it is not taken twice; the
    // stamp is removed all the same, so a waiting kernel goes on.
    const int taken = doc.kernelFrameCount();
    SetReadStamp(QFile::encodeName(path).constData(), false);
    ASSERT_TRUE(WaitFor([&] { return readStampState(path) == StampRead; }, 5000));
    EXPECT_EQ(doc.kernelFrameCount(), taken);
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

TEST(FollowMode, WithoutAttributesTimeAndSizeDecide)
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

    // Through the event loop as well.
    folder.Write("run.ex", FrameText(Step(4, 2)));
    ASSERT_TRUE(WaitFor([&] { return arrived == 2; }, 5000));
}

// A frame caught while the kernel rewrites it is no error and costs no
// pause; only one that stays unreadable is reported, once.
TEST(FollowMode, AFrameCaughtHalfWrittenIsTakenWholeAtTheNextTick)
{
    NoAttributes noAttributes;
    Folder folder;
    const QString path = folder.Write("run.ex", FrameText(Step(0)));
    FieldDocument doc;
    int arrived = 0, errors = 0;
    QObject::connect(&doc, &FieldDocument::frameArrived, [&](int) { ++arrived; });
    QObject::connect(&doc, &FieldDocument::errorChanged, [&] { errors += doc.errorText().isEmpty() ? 0 : 1; });
    ASSERT_TRUE(doc.open(path));

    const std::string torn = FrameText(Step(1, 3));
    folder.Write("run.ex", torn.substr(0, torn.size() / 2));
    doc.onSyncTimer();
    EXPECT_EQ(errors, 0) << "a half-written frame is no error";
    folder.Write("run.ex", torn);
    doc.onSyncTimer();
    EXPECT_EQ(arrived, 1) << "the whole frame is read at the very next tick";
    EXPECT_EQ(doc.entry(doc.frameCount() - 1).header.nT, 1);
    EXPECT_EQ(errors, 0);

    // A damaged frame that stays: reported once it failed for a second of
    // ticks, then left alone until the file changes.
    const std::string damaged = FrameText(Step(2, 3));
    folder.Write("run.ex", damaged.substr(0, damaged.size() - 1));
    for (int tick = 1; tick < 20; ++tick)
        doc.onSyncTimer();
    EXPECT_TRUE(doc.errorText().isEmpty());
    doc.onSyncTimer();
    EXPECT_EQ(doc.errorText(), "when read data file");
    EXPECT_EQ(errors, 1);
    for (int tick = 0; tick < 5; ++tick)
        doc.onSyncTimer();
    EXPECT_EQ(errors, 1) << "an unchanged damaged frame is reported once";
    folder.Write("run.ex", FrameText(Step(3, 3)));
    doc.onSyncTimer();
    EXPECT_EQ(arrived, 2) << "the next change is read at once";
    EXPECT_TRUE(doc.errorText().isEmpty());
}

// Writes frames 1..frames into the file as a kernel does: waits (briefly)
// while the previous frame is unread, rewrites the file in place, in two
// writes so a reader can meet it half written, then stamps it.
void RunKernel(const QString &path, int frames)
{
    const QByteArray local = QFile::encodeName(path);
    for (int n = 1; n <= frames; ++n) {
        for (int pauses = 0; IsFileUnread(local.constData()) && pauses < 40; ++pauses)
            QThread::msleep(5);
        const std::string text = FrameText(Step(n, 300));
        FILE *file = std::fopen(local.constData(), "wb");
        ASSERT_NE(file, nullptr);
        const size_t half = text.size() / 2;
        std::fwrite(text.data(), 1, half, file);
        std::fflush(file);
        QThread::usleep(300);
        std::fwrite(text.data() + half, 1, text.size() - half, file);
        std::fclose(file);
        SetReadStamp(local.constData(), false);
        QThread::usleep(500 * (n % 7));
    }
}

int LastFrame(const FieldDocument &doc)
{
    return doc.frameCount() > 0 ? doc.entry(doc.frameCount() - 1).header.nT : -1;
}

// Each viewer takes the stamp from the other in turn; neither may stop at
// an older frame, with or without extended attributes.
TEST(FollowMode, TwoFollowersOfOneKernelBothEndOnItsLastFrame)
{
    for (const bool attributes : {true, false}) {
        SCOPED_TRACE(attributes ? "with read stamps" : "without extended attributes");
        StampReset reset;
        std::unique_ptr<NoAttributes> noAttributes;
        if (!attributes)
            noAttributes = std::make_unique<NoAttributes>();
        Folder folder;
        const QString path = folder.Write("run.ex", FrameText(Step(0, 300)));
        if (attributes && !FolderHasUserAttributes(path))
            continue;
        FieldDocument first, second;
        ASSERT_TRUE(first.open(path));
        ASSERT_TRUE(second.open(path));
        int firstErrors = 0, secondErrors = 0;
        QObject::connect(&first, &FieldDocument::errorChanged, [&] { firstErrors += !first.errorText().isEmpty(); });
        QObject::connect(&second, &FieldDocument::errorChanged,
                         [&] { secondErrors += !second.errorText().isEmpty(); });

        constexpr int kFrames = 60;
        std::atomic<bool> done{false};
        std::thread kernel([&] {
            RunKernel(path, kFrames);
            done = true;
        });
        const bool reached =
            WaitFor([&] { return done && LastFrame(first) == kFrames && LastFrame(second) == kFrames; }, 20000);
        kernel.join();
        EXPECT_TRUE(reached) << "first at " << LastFrame(first) << ", second at " << LastFrame(second);
        EXPECT_EQ(firstErrors, 0) << first.errorText().toStdString();
        EXPECT_EQ(secondErrors, 0) << second.errorText().toStdString();
        EXPECT_GE(first.kernelFrameCount() + second.kernelFrameCount(), 2);
    }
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
