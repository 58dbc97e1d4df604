// The field document: which file a path opens, the texts of files it cannot
// read, the frame cache and recording budgets, the indexing worker and its
// cancellation, and the frames it writes as a series.
#include "fluxtesthelpers.h"

#include "fielddocument.h"
#include "fieldfileindex.h"
#include "specialfiles.h"
#include "topology.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <functional>
#include <memory>

using namespace fluxtest;
using namespace umxflux;

namespace {

// One counter for each signal. The tests compare exact numbers, so a signal sent twice fails just
// as a missing one does.
struct Counts
{
    int frames = 0, arrived = 0, topology = 0, errors = 0, sync = 0, stats = 0;
};

// Counts the document's signals; the document is made as the shell makes it.
struct Doc
{
    std::shared_ptr<FieldDocument> doc = std::make_shared<FieldDocument>();
    Counts seen;

    // The lambdas hold this, so a Doc has to stay where it was constructed; a copy would leave
    // them counting into the first object.
    Doc()
    {
        FieldDocument *d = doc.get();
        QObject::connect(d, &FieldDocument::framesChanged, [this] { ++seen.frames; });
        QObject::connect(d, &FieldDocument::frameArrived, [this](int) { ++seen.arrived; });
        QObject::connect(d, &FieldDocument::topologyChanged, [this] { ++seen.topology; });
        QObject::connect(d, &FieldDocument::errorChanged, [this] { ++seen.errors; });
        QObject::connect(d, &FieldDocument::syncChanged, [this] { ++seen.sync; });
        QObject::connect(d, &FieldDocument::statsChanged, [this] { ++seen.stats; });
    }
    // Lets a test write doc-> for the document and doc.seen for its counters.
    FieldDocument *operator->() const { return doc.get(); }
};

// The time follows from nT, so frames with different nT also differ in time, and two frames made
// with the same nT count as the same step. Tests leave values empty where the numbers do not
// matter.
FrameSpec Frame(int nT, std::vector<double> values, int nX = 2, int nY = 3)
{
    FrameSpec spec;
    spec.nT = nT;
    spec.time = nT * 1e-11;
    spec.nX = nX;
    spec.nY = nY;
    spec.values = std::move(values);
    return spec;
}

// Every frame, the last one included, is followed by CR LF, so series and single frames can be
// joined with + in the tests below.
std::string Series(const std::vector<FrameSpec> &frames)
{
    std::string bytes;
    for (const FrameSpec &frame : frames)
        bytes += FrameText(frame) + "\r\n";
    return bytes;
}

// A frame whose second row has no separator: indexed by the scan, which
// skips over the values, and refused when read.
std::string DamagedFrame(const FrameSpec &spec)
{
    std::string text = FrameText(spec);
    // The offset is the header, its CR LF (2 bytes) and one row of nX values of 8 bytes, which
    // lands on the CR that ends row 1. For a 2×3 frame that is 18 bytes after the header.
    text[HeaderText(spec).size() + 2 + 8 * static_cast<size_t>(spec.nX)] = '#';
    return text;
}

// Builds a topology with one block, RECT_STAT, over a grid of the given size and origin. The
// frames that Frame() makes match it at Delta 0.001, Xmin -0.002 and Ymin 0.003.
std::string TopologyFor(int nX, int nY, double delta, double xMin = 0, double yMin = 0)
{
    char keys[512];
    // %.17g keeps every bit of a double, so steps that differ only in the sixth or seventh digit
    // reach the reader unrounded. The last key has no line end because each row below brings its
    // own CR LF first.
    std::snprintf(keys, sizeof keys,
                  "#UMX_TopologyOutputFile FormVer2.0 2000\r\n#BlockListBegin\r\nRECT_STAT \r\n1\r\n\r\n\r\n\r\n"
                  "0 1 0 0 1 0 1 0 101 0\r\n#BlockListEnd\r\n#UMXGROFLD_nT 0\r\n#UMXGROFLD_Time 0\r\n"
                  "#UMXGROFLD_Delta %.17g\r\n#UMXGROFLD_Xmin %.17g\r\n#UMXGROFLD_Ymin %.17g\r\n#UMXGROFLD_nX %d\r\n"
                  "#UMXGROFLD_nY %d",
                  delta, xMin, yMin, nX, nY);
    std::string text = keys;
    for (int r = 0; r < nY; ++r)
        text += "\r\n" + std::string(8 * static_cast<size_t>(nX), '\0');
    return text;
}

}  // namespace

TEST(FieldDocumentOpen, ATopologyPathOpensTheFirstFieldFileBesideIt)
{
    Folder folder;
    folder.Write("run.hz", FrameText(Frame(1, {})));
    // A second candidate beside the topology: with both present, run.hz must be the one that
    // opens.
    folder.Write("run.ex.frames", Series({Frame(1, {}), Frame(2, {})}));
    folder.Write("run.tt", TopologyFor(2, 3, 0.001, -0.002, 0.003));
    // On disk the file is called run.tt, so the second name differs from it in case and must still
    // lead to the same field file.
    for (const char *chosen : {"run.tt", "run.TT"}) {
        SCOPED_TRACE(chosen);
        Doc doc;
        EXPECT_TRUE(doc->open(folder.Path(chosen)));
        EXPECT_EQ(doc->filePath(), QFileInfo(folder.Path("run.hz")).absoluteFilePath());
        EXPECT_EQ(doc->fileName(), "run.hz");
        EXPECT_FALSE(doc->isSeries());
        EXPECT_EQ(doc->frameCount(), 1);
        EXPECT_TRUE(doc->isTopologyLoaded());
        EXPECT_TRUE(doc->topologyMismatch().isEmpty()) << qPrintable(doc->topologyMismatch());
        // The whole open, field file and topology together, gives one signal of each kind.
        EXPECT_EQ(doc.seen.frames, 1);
        EXPECT_EQ(doc.seen.topology, 1);
    }
    // Capitals in the ending still make a series.
    folder.Write("caps.FRAMES", Series({Frame(1, {}), Frame(2, {})}));
    Doc doc;
    EXPECT_TRUE(doc->open(folder.Path("caps.FRAMES")));
    EXPECT_TRUE(doc->isSeries());
    EXPECT_EQ(doc->frameCount(), 2);
    // A series offers no exact values; they are kept for a file read as a single frame.
    EXPECT_EQ(doc->exactValuesFor(0), nullptr);
}

TEST(FieldDocumentOpen, FilesThatCannotBeReadGiveTheirTextsWithPathAndSize)
{
    Folder folder;
    const QString missing = folder.Path("missing.ex");
    const QString empty = folder.Write("empty.ex", "");
    const QString huge = folder.Write("huge.ex", "");
    // 2 GiB and 5 MiB make 2048 + 5 = 2053 MB, the size the text must show.
    ASSERT_TRUE(QFile::resize(huge, (2ll << 30) + (5ll << 20)));  // sparse: no disk used
    const QString damaged = folder.Write("damaged.ex", FrameText(Frame(1, {}, 1, 1)));
    struct Case
    {
        QString path;
        QString error;
    } cases[] = {
        {missing, "can't open data file {" + missing + "}"},
        {empty, "when read data file"},
        {huge, "when read data file: file is too large (2053 MB, limit 2047 MB)"},
        {damaged, "bad data file nX = 1 < 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        Doc doc;
        EXPECT_FALSE(doc->open(c.path));
        EXPECT_EQ(doc->errorText(), c.error);
        EXPECT_EQ(doc->frameCount(), 0);
        // A failed open still announces its frame list, which is now empty, so that views drop
        // what they showed before.
        EXPECT_EQ(doc.seen.frames, 1);
        EXPECT_EQ(doc.seen.errors, 1);
    }
    // Exactly 2 GiB is one byte above the limit.
    ASSERT_TRUE(QFile::resize(huge, 2ll << 30));
    Doc doc;
    EXPECT_FALSE(doc->open(huge));
    // The limit of 2^31 - 1 bytes is a little under 2048 MB and is shown rounded down as 2047.
    EXPECT_EQ(doc->errorText(), "when read data file: file is too large (2048 MB, limit 2047 MB)");
    // A good read clears the text; the same text again is not announced.
    doc->setError(doc->errorText());
    EXPECT_EQ(doc.seen.errors, 1);
    folder.Write("huge.ex", FrameText(Frame(1, {})));
    // The failed open kept its path, so a reload finds the good frame now written there.
    doc->reload();
    EXPECT_TRUE(doc->errorText().isEmpty());
    EXPECT_EQ(doc.seen.errors, 2);
}

// umxflux f.ex with f.ex a link to /dev/zero once read until the memory ran
// out; a FIFO stalled the open. Frames, series and topology refuse them.
TEST(FieldDocumentOpen, SpecialFilesAreRefusedAtOnceWithTheirName)
{
    struct Reader
    {
        const char *what;
        const char *fileName;
        // Each reader opens the path in its own way, checks that it was refused and returns the
        // text, so that one loop can compare all three with the same expectation.
        std::function<QString(const QString &path)> error;
    };
    const Reader readers[] = {
        {"a frame file", "f.ex",
         [](const QString &path) {
             Doc doc;
             EXPECT_FALSE(doc->open(path));
             return doc->errorText();
         }},
        {"a frame series", "s.frames",
         [](const QString &path) {
             FieldFileIndex index;
             QString error;
             EXPECT_FALSE(index.scan(path, &error));
             return error;
         }},
        {"a topology", "f.tt",
         [](const QString &path) {
             Topology topology;
             QString error;
             EXPECT_FALSE(topology.readTopologyFile(path, &error));
             return error;
         }},
    };
    for (const Reader &reader : readers) {
        for (const specialfiles::Special &special : specialfiles::kAll) {
            SCOPED_TRACE(std::string(reader.what) + ", " + special.label);
            // A fresh folder for each pair, because the same file name is made again for the next
            // kind of special file.
            Folder folder;
            const QString path = folder.Path(reader.fileName);
            ASSERT_TRUE(specialfiles::make(special.kind, path.toStdString()));
            EXPECT_EQ(reader.error(path).toStdString(), specialfiles::refusal(path.toStdString()));
        }
    }
    // The topology beside a good frame file: the document says why it has none.
    Folder folder;
    const QString frames = folder.Write("f.ex", FrameText(Frame(1, {})));
    ASSERT_TRUE(specialfiles::make(specialfiles::Kind::ZeroLink, folder.Path("f.tt").toStdString()));
    Doc doc;
    // The refused topology does not spoil the open: the frames are read, and the reason is kept
    // apart in the topology's own text.
    ASSERT_TRUE(doc->open(frames));
    EXPECT_EQ(doc->topologyErrorText().toStdString(), specialfiles::refusal(folder.Path("f.tt").toStdString()));
}

TEST(FieldDocumentRecording, NewVersionsOfTheFileAreKeptReplacedOrStartedOver)
{
    Folder folder;
    const QString path = folder.Write("run.ex", FrameText(Frame(1, {1, 2, 3, 4, 5, 6})));
    Doc doc;
    ASSERT_TRUE(doc->open(path));
    ASSERT_NE(doc->exactValuesFor(0), nullptr);
    // The values as doubles, just as the file had them. They are held for the newest entry only,
    // as the checks after the third read show.
    EXPECT_EQ(*doc->exactValuesFor(0), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(doc->entry(0).stats.max, 6);
    EXPECT_TRUE(doc->entry(0).statsKnown);
    doc->reload();  // same nT and time: the last entry is replaced
    EXPECT_EQ(doc->frameCount(), 1);
    folder.Write("run.ex", FrameText(Frame(2, {})));
    doc->reload();
    folder.Write("run.ex", FrameText(Frame(3, {})));
    doc->reload();
    ASSERT_EQ(doc->frameCount(), 3);
    // A recorded 2×3 frame counts as 6 values of 4 bytes, 24 in all. The exact doubles of the
    // newest entry are not part of the sum.
    EXPECT_EQ(doc->recordedBytes(), 3 * 24);
    EXPECT_EQ(doc->exactValuesFor(1), nullptr);
    EXPECT_NE(doc->exactValuesFor(2), nullptr);
    EXPECT_EQ(doc->frame(1)->header.nT, 2);
    // Keeps the newest entry, nT 3, together with its exact values, and drops the two before it.
    doc->clearRecorded();
    ASSERT_EQ(doc->frameCount(), 1);
    EXPECT_EQ(doc->entry(0).header.nT, 3);
    EXPECT_NE(doc->exactValuesFor(0), nullptr);
    EXPECT_EQ(doc->recordedBytes(), 24);
    const int framesSignals = doc.seen.frames;
    doc->clearRecorded();  // one entry: nothing
    EXPECT_EQ(doc.seen.frames, framesSignals);
    // Another grid starts the list over.
    folder.Write("run.ex", FrameText(Frame(4, {})));
    doc->reload();
    // The grid grows from 2×3 to 3×3, so the older frames cannot share a list with it. One frame
    // of 9 values of 4 bytes remains, 36 bytes.
    folder.Write("run.ex", FrameText(Frame(5, {}, 3, 3)));
    doc->reload();
    ASSERT_EQ(doc->frameCount(), 1);
    EXPECT_EQ(doc->entry(0).header.nX, 3);
    EXPECT_EQ(doc->recordedBytes(), 36);
    // Recording off: every read replaces the list.
    doc->setSyncRecord(false);
    // The second call changes nothing and must not signal again.
    doc->setSyncRecord(false);
    EXPECT_EQ(doc.seen.sync, 1);
    // Same grid and a new nT: with recording on, this frame would have been added as a second
    // entry.
    folder.Write("run.ex", FrameText(Frame(6, {}, 3, 3)));
    doc->reload();
    EXPECT_EQ(doc->frameCount(), 1);
}

// Budgets and frames are scaled down by 1024 alike: 1 KiB frames against
// 1 MiB stand for the 1 MiB frames against 1 GiB, 16 KiB frames against
// 256 KiB for 16 MiB frames against 256 MiB.
constexpr int64_t kScale = 1024;

TEST(FieldDocumentRecording, TheFrameAfterTheBudgetIsFullDropsTheOldest)
{
    Folder folder;
    FrameSpec spec = Frame(0, std::vector<double>(16 * 16, 0.25), 16, 16);
    // 4 bytes a value make each frame 16 × 16 × 4 = 1024 bytes, so exactly 1024 of them fill the
    // scaled budget of 1 MiB.
    spec.accuracy = 4;
    // The rows are the same for every version, so they are built once, and only the header with
    // its nT changes in the loop.
    const std::string rows = RowsText(spec);
    const QString path = folder.Path("run.ex");
    Doc doc;
    // The real budget is checked before setBudgets() replaces it with the scaled one.
    EXPECT_EQ(doc->recordBudget(), 1ll << 30);
    doc->setBudgets(FieldDocument::kCacheBudget / kScale, FieldDocument::kRecordBudget / kScale);
    for (int n = 0; n < 1025; ++n) {
        spec.nT = n;
        folder.Write("run.ex", HeaderText(spec) + "\r\n" + rows);
        if (n == 0)
            ASSERT_TRUE(doc->open(path));
        else
            ASSERT_TRUE(doc->readDataFile(true)) << n;
        // After 1024 frames the budget is exactly full, which is still allowed: nothing has been
        // dropped and nT 0 is in front.
        if (n == 1023) {
            EXPECT_EQ(doc->frameCount(), 1024);
            EXPECT_EQ(doc->entry(0).header.nT, 0);
            EXPECT_EQ(doc->recordedBytes(), doc->recordBudget());
        }
    }
    EXPECT_EQ(doc->frameCount(), 1024);
    // Frame 1025 pushed out nT 0, so each index now holds the nT one above it, and the newest
    // frame, nT 1024, is at index 1023.
    EXPECT_EQ(doc->entry(0).header.nT, 1);
    EXPECT_EQ(doc->recordedBytes(), doc->recordBudget());
    EXPECT_NE(doc->exactValuesFor(1023), nullptr) << "the newest entry keeps its exact values";
}

TEST(FieldDocumentCache, LoadingTheSeventeenthFrameEvictsTheLeastRecentlyUsed)
{
    Folder folder;
    FrameSpec spec = Frame(0, std::vector<double>(64 * 64, 1.5), 64, 64);
    // 64 × 64 values of 4 bytes are 16 KiB, so 16 frames fill the scaled cache of 256 KiB, and the
    // seventeenth needs room.
    spec.accuracy = 4;
    const std::string rows = RowsText(spec);
    std::string series;
    for (int n = 0; n < 17; ++n) {
        spec.nT = n;
        series += HeaderText(spec) + "\r\n" + rows;
    }
    const QString path = folder.Write("big.frames", series);
    for (bool touchFirst : {false, true}) {
        SCOPED_TRACE(touchFirst ? "frame 0 touched" : "in order");
        Doc doc;
        EXPECT_EQ(doc->cacheBudget(), 256ll << 20);
        doc->setBudgets(FieldDocument::kCacheBudget / kScale, FieldDocument::kRecordBudget / kScale);
        ASSERT_TRUE(doc->open(path));
        ASSERT_EQ(doc->frameCount(), 17);
        // Keeps a share in frame 0. Comparing pointers later tells a cache hit from a second read,
        // and the values can be checked after the cache has let the frame go.
        std::shared_ptr<FieldFrame> first;
        for (int n = 0; n < 16; ++n) {
            const std::shared_ptr<FieldFrame> frame = doc->frame(n);
            ASSERT_TRUE(frame) << n;
            if (n == 0)
                first = frame;
        }
        EXPECT_EQ(doc->cacheBytes(), doc->cacheBudget());
        if (touchFirst) {
            EXPECT_EQ(doc->frame(0), first) << "a hit returns the cached frame";
        }
        ASSERT_TRUE(doc->frame(16));
        // Loading frame 16 evicts the frame unused for longest. Read in order that is frame 0;
        // once frame 0 has been touched again it is frame 1.
        EXPECT_EQ(doc->isCached(0), touchFirst);
        EXPECT_EQ(doc->isCached(1), !touchFirst);
        EXPECT_TRUE(doc->isCached(16));
        EXPECT_EQ(doc->cacheBytes(), doc->cacheBudget());
        EXPECT_EQ(first->values.size(), 64u * 64u) << "an evicted frame stays with its holder";
        EXPECT_TRUE(doc->entry(16).statsKnown);
        // A frame larger than the whole budget is kept, alone.
        doc->setBudgets(1000, FieldDocument::kRecordBudget);
        // Picks the frame that was just evicted, so that the next call has to load it and not find
        // it in the cache.
        const int evicted = touchFirst ? 1 : 0;
        ASSERT_TRUE(doc->frame(evicted));
        EXPECT_TRUE(doc->isCached(evicted));
        // The frame's 16384 bytes exceed the budget of 1000. The sum equals this one frame, so the
        // others have all gone.
        EXPECT_EQ(doc->cacheBytes(), 64 * 64 * 4);
    }
}

TEST(FieldDocumentCache, OutOfRangeAndUnreadableFrames)
{
    Folder folder;
    const QString path =
        folder.Write("s.frames", Series({Frame(0, {})}) + DamagedFrame(Frame(1, {})) + "\r\n" + FrameText(Frame(2, {})));
    Doc doc;
    ASSERT_TRUE(doc->open(path));
    ASSERT_EQ(doc->frameCount(), 3);
    EXPECT_EQ(doc->frame(-1), nullptr);
    EXPECT_EQ(doc->frame(3), nullptr);
    // An index outside the list gives null without setting a text. A frame that exists but cannot
    // be read gives null and sets one.
    EXPECT_TRUE(doc->errorText().isEmpty());
    EXPECT_EQ(doc->frame(1), nullptr);
    EXPECT_EQ(doc->errorText(), "bad data file: no CR LF after data row 1 of 3 (text format or damaged file)");
    EXPECT_NE(doc->frame(2), nullptr);
    EXPECT_TRUE(doc->errorText().isEmpty()) << "a good load clears the text";
}

TEST(FieldDocumentIndexing, StatisticsOfReadableFramesOnlyAreMerged)
{
    Folder folder;
    // Frame 1 cannot be read; counting it as zeros would pull the limits to 0.
    const QString path = folder.Write(
        "s.frames", Series({Frame(0, {-1, 2, 1, 1, 1, 1})}) + DamagedFrame(Frame(1, {9, 9, 9, 9, 9, 9})) + "\r\n"
                        + Series({Frame(2, {-3, 1, -1, -1, -1, -1}), Frame(3, {-0.5, -0.5, -2, -2, -2, -2})}));
    Doc doc;
    ASSERT_TRUE(doc->open(path));
    FrameStats stats;
    stats.min = 42;
    // The worker hands its result over through the event queue, which has not run since the open,
    // so nothing is known yet even if the worker has already finished.
    EXPECT_FALSE(doc->overallStats(stats));
    EXPECT_EQ(stats.min, 42) << "untouched without known statistics";
    ASSERT_TRUE(WaitFor([&] { return doc.seen.stats > 0; }));
    // One signal for the whole series, not one for each frame.
    EXPECT_EQ(doc.seen.stats, 1);
    EXPECT_FALSE(doc->entry(1).statsKnown);
    EXPECT_TRUE(doc->entry(3).statsKnown);
    ASSERT_TRUE(doc->overallStats(stats));
    // The minimum comes from frame 2, the maximum from frame 0, and absMax is |-3| = 3. The nines
    // of the damaged frame would have raised the maximum to 9.
    EXPECT_EQ(stats.min, -3);
    EXPECT_EQ(stats.max, 2);
    EXPECT_EQ(stats.absMax, 3);
    EXPECT_TRUE(doc->errorText().isEmpty()) << "the worker reports nothing";
}

TEST(FieldDocumentIndexing, OneFrameStartsNoWorker)
{
    Folder folder;
    Doc doc;
    ASSERT_TRUE(doc->open(folder.Write("one.frames", Series({Frame(0, {})}))));
    EXPECT_FALSE(doc->isIndexing());
    // With no worker, the statistics of a single frame stay unknown until the frame itself is
    // loaded, as the next lines show.
    EXPECT_FALSE(doc->entry(0).statsKnown);
    ASSERT_TRUE(doc->frame(0));
    EXPECT_TRUE(doc->entry(0).statsKnown);
}

TEST(FieldDocumentIndexing, AWorkerOfAReopenedOrClosedDocumentDeliversNothing)
{
    Folder folder;
    // The two series share no value range: 100 to 200 here and -7 to 5 in the second. Statistics
    // merged from the wrong series would show in the limits.
    const QString first = folder.Write("a.frames", Series({Frame(0, {100, 100, 100, 100, 100, 100}),
                                                           Frame(1, {200, 200, 200, 200, 200, 200})}));
    const QString second =
        folder.Write("b.frames", Series({Frame(0, {-7, 0, 0, 0, 0, 0}), Frame(1, {5, 0, 0, 0, 0, 0})}));
    {
        Doc doc;
        ASSERT_TRUE(doc->open(first));
        // The worker ends and posts its result, which is still queued when
        // the document opens another series.
        QThread::msleep(300);
        ASSERT_TRUE(doc->open(second));
        ASSERT_TRUE(WaitFor([&] { return doc.seen.stats > 0; }));
        // Runs whatever is still queued, so that a late delivery from the first worker would be
        // counted before the check.
        QCoreApplication::processEvents();
        EXPECT_EQ(doc.seen.stats, 1) << "the first series' statistics were delivered too";
        FrameStats stats;
        ASSERT_TRUE(doc->overallStats(stats));
        EXPECT_EQ(stats.min, -7);
        EXPECT_EQ(stats.max, 5);
    }
    // Closed while the worker reads a long series: it is cancelled and joined.
    std::string many;
    // 400 frames of 128 × 128 values of 8 bytes are about 50 MiB, enough to keep the worker busy
    // when the document goes out of scope.
    for (int n = 0; n < 400; ++n)
        many += FrameText(Frame(n, std::vector<double>(128 * 128, n), 128, 128));
    const QString long_ = folder.Write("long.frames", many);
    // Lives outside the inner block so that it outlasts the document. A Doc would take its
    // counters with it, so the document is made and connected by hand here.
    int delivered = 0;
    {
        auto doc = std::make_shared<FieldDocument>();
        QObject::connect(doc.get(), &FieldDocument::statsChanged, [&] { ++delivered; });
        ASSERT_TRUE(doc->open(long_));
        EXPECT_TRUE(doc->isIndexing());
    }
    QThread::msleep(50);
    // A result posted before the document was destroyed would be handled here, while the counter
    // can still record it.
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 0);
}

TEST(FieldDocumentSave, AThreeByTwoFrameGivesExactlyTheSeriesBytes)
{
    Folder folder;
    FrameSpec spec = Frame(7, {1.5, -2, 0.25, 3, 1e-3, -4e5}, 3, 2);
    spec.time = 1.234567e-9;
    // The changed step, origin and time show how numbers are written: 0.00001 must come out as
    // 1e-05, and the time 1.234567e-9 is cut to six significant digits, 1.23457e-09.
    const std::string source = Replace(Replace(FrameText(spec), "#UMXGROFLD_Delta 0.001", "#UMXGROFLD_Delta 0.0001"),
                                       "#UMXGROFLD_Xmin -0.002", "#UMXGROFLD_Xmin 0.00001");
    Doc doc;
    ASSERT_TRUE(doc->open(folder.Write("run.ex", source)));
    const QString target = folder.Path("out.frames");
    QString error;
    SavedFrames counts;
    ASSERT_TRUE(doc->saveFrames(target, &error, &counts)) << qPrintable(error);
    EXPECT_EQ(counts.written, 1);
    EXPECT_EQ(counts.skipped, 0);

    std::string expected = "#UMX_GraphicsOutputFieldFile FormVer2.0 2000 \r\n"
                           "#UMXGROFLD_nT 7\r\n"
                           "#UMXGROFLD_Time 1.23457e-09\r\n"
                           "#UMXGROFLD_Delta 0.0001\r\n"
                           "#UMXGROFLD_Xmin 1e-05\r\n"
                           "#UMXGROFLD_Ymin 0.003\r\n"
                           "#UMXGROFLD_Accuracy 4\r\n"
                           "#UMXGROFLD_LongUnit mm 0.001\r\n"
                           "#UMXGROFLD_TimeUnit ns 1e-09\r\n"
                           "#UMXGROFLD_nX 3\r\n"
                           "#UMXGROFLD_nY 2";
    const float values[6] = {1.5f, -2.0f, 0.25f, 3.0f, 1e-3f, -4e5f};
    // Each row is 3 floats of 4 bytes, 12 bytes, taken straight from memory and so in this
    // machine's byte order. The CR LF stands before a row, and nothing follows the last one.
    expected += "\r\n" + std::string(reinterpret_cast<const char *>(values), 12);
    expected += "\r\n" + std::string(reinterpret_cast<const char *>(values + 3), 12);
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toStdString(), expected);
}

TEST(FieldDocumentSave, UnreadableFramesAreCountedAndTheRestReadsBackAsASeries)
{
    Folder folder;
    const QString path = folder.Write("s.frames", Series({Frame(0, {1, 2, 3, 4, 5, 6})}) + DamagedFrame(Frame(1, {}))
                                                      + "\r\n" + Series({Frame(2, {6, 5, 4, 3, 2, 1})}));
    Doc doc;
    ASSERT_TRUE(doc->open(path));
    const QString target = folder.Path("copy.frames");
    SavedFrames counts;
    QString error;
    ASSERT_TRUE(doc->saveFrames(target, &error, &counts)) << qPrintable(error);
    // An unreadable frame does not fail the save: it is left out and counted in skipped.
    EXPECT_EQ(counts.written, 2);
    EXPECT_EQ(counts.skipped, 1);
    Doc copy;
    ASSERT_TRUE(copy->open(target));
    ASSERT_EQ(copy->frameCount(), 2);
    // The copy closes the gap left by the damaged frame, so nT 2 moves from index 2 to index 1 and
    // keeps its number.
    EXPECT_EQ(copy->entry(1).header.nT, 2);
    EXPECT_EQ(copy->frame(1)->values, (std::vector<float>{6, 5, 4, 3, 2, 1}));

    // Nothing to save writes an empty file; a folder that is not there fails
    // with its text and leaves nothing behind.
    Doc empty;
    // This document was never opened. Passing null for the error text and leaving out the counts
    // is allowed.
    ASSERT_TRUE(empty->saveFrames(folder.Path("empty.frames"), nullptr));
    EXPECT_EQ(QFileInfo(folder.Path("empty.frames")).size(), 0);
    const QString nowhere = folder.Path("no/such/folder/x.frames");
    EXPECT_FALSE(doc->saveFrames(nowhere, &error, &counts));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

TEST(FieldDocumentTopology, FoundBesideTheFileAndRefusedForAnotherGrid)
{
    struct Case
    {
        const char *name;
        // A std::string because the rows are zero bytes; a plain C string would end at the first
        // of them.
        std::string topology;
        // Empty when the grids agree. A step of 0.001000001 is off by one part in a million and is
        // accepted, while 0.00100001, off by one in 100000, is refused.
        QString mismatch;
    } cases[] = {
        {"same grid", TopologyFor(2, 3, 0.001, -0.002, 0.003), ""},
        {"within the tolerance", TopologyFor(2, 3, 0.001000001, -0.002, 0.003), ""},
        {"other size", TopologyFor(200, 100, 0.001, -0.002, 0.003),
         "файл топологии run.tt от другого расчёта: сетка 200×100 вместо 2×3 — не используется"},
        {"other step and origin", TopologyFor(2, 3, 0.00100001, 0, 0.003),
         "файл топологии run.tt от другого расчёта: Delta 0.00100001 вместо 0.001, "
         "начало сетки (0; 0.003) вместо (-0.002; 0.003) — не используется"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        folder.Write("run.tt", c.topology);
        Doc doc;
        // run.tt is found for run.ex.frames, so both endings are dropped when the name is formed.
        ASSERT_TRUE(doc->open(folder.Write("run.ex.frames", Series({Frame(0, {})}))));
        // A topology from another grid still counts as loaded and gives its one outline; the
        // mismatch text is what marks it as not to be used.
        EXPECT_TRUE(doc->isTopologyLoaded());
        EXPECT_EQ(doc->topologyMismatch(), c.mismatch);
        EXPECT_EQ(doc->topologyErrorText(), "");
        EXPECT_EQ(doc->blockOutlines().size(), 1u);
    }
    Folder folder;
    Doc doc;
    ASSERT_TRUE(doc->open(folder.Write("run.ex", FrameText(Frame(0, {})))));
    EXPECT_FALSE(doc->isTopologyLoaded());
    EXPECT_EQ(doc->topologyErrorText(), "нет файла топологии run.tt");
    // Opening a file without a topology announces that result once.
    EXPECT_EQ(doc.seen.topology, 1);
    doc->loadTopology(false);  // none then, none now: nothing to announce
    EXPECT_EQ(doc.seen.topology, 1);

    // Only ".TT" exists: found; a damaged one gives the reader's text.
    folder.Write("run.TT", "#UMX_TopologyOutputFile FormVer2.0 2000\r\n");
    doc->loadTopology(false);
    EXPECT_EQ(doc->topologyPath(), QFileInfo(folder.Path("run.TT")).absoluteFilePath());
    EXPECT_FALSE(doc->isTopologyLoaded());
    EXPECT_EQ(doc->topologyErrorText(), "Bad topology file " + doc->topologyPath());
    // Going from no file to a damaged one changes the text, so it is announced although nothing
    // was loaded either time.
    EXPECT_EQ(doc.seen.topology, 2);
    folder.Write("run.TT", TopologyFor(2, 3, 0.001, -0.002, 0.003));
    // The file was rewritten under the same name. Reading it again replaces the failed result and
    // sends one more signal.
    doc->loadTopology(true);
    EXPECT_TRUE(doc->isTopologyLoaded());
    EXPECT_EQ(doc.seen.topology, 3);
    doc->loadTopology(false);  // unchanged file and step: not read again
    EXPECT_EQ(doc.seen.topology, 3);
    ASSERT_TRUE(QFile::remove(folder.Path("run.TT")));
    doc->loadTopology(false);  // was loaded, now gone
    EXPECT_FALSE(doc->isTopologyLoaded());
    // The outlines go together with the file, so none from the removed topology stay behind to be
    // drawn over the field.
    EXPECT_TRUE(doc->blockOutlines().empty());
    EXPECT_EQ(doc.seen.topology, 4);
}
