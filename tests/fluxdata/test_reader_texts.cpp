// Every text the readers give has its Russian form in the shared dictionary,
// with the numbers and paths carried over.
#include "fluxtesthelpers.h"
#include "specialfiles.h"

#include "fielddocument.h"
#include "fieldfileindex.h"
#include "gifwriter.h"
#include "fieldfilereader.h"
#include "topology.h"
#include "umxi18n.h"

#include "guitestenvironment.h"

#include <gtest/gtest.h>

using namespace fluxtest;
using namespace umxflux;

namespace {

// Provokes the readers, the document and the GIF writer into their error texts, then sends each
// text through the shared dictionary and back. A text passes when its translation differs from it
// and the way back restores it exactly, which also proves that embedded numbers and paths survive.
// The language is shared state: 1 selects Russian and 2 English, and both tests set it back to 2
// at their end.
class TextsEnvironment : public GuiTestEnvironment
{
public:
    TextsEnvironment() : GuiTestEnvironment("test_fluxdata") {}

protected:
    void afterApplication() override { umxi18n::install(); }
};

[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new TextsEnvironment);

// Returns the refusal text for these bytes. If the parse succeeds after all, the expectation here
// fails, and an empty text would also stop the loop that checks the translations.
QString FrameError(const std::string &bytes)
{
    FieldFrame frame;
    QString error;
    EXPECT_FALSE(parseFieldFrame(Bytes(bytes), frame, &error));
    return error;
}

}  // namespace

TEST(ReaderTexts, EveryMessageHasItsRussianForm)
{
    Folder folder;
    FrameSpec narrow;
    narrow.nX = 1;
    FrameSpec flat;
    flat.nY = 1;
    FrameSpec wide;
    wide.accuracy = 16;
    std::string unseparated = FrameText(FrameSpec());
    // Overwrites one byte 18 bytes past the header. The length stays the same, so the refusal
    // cannot come from a file cut short.
    unseparated[HeaderText(FrameSpec()).size() + 2 + 16] = 'x';
    FieldFileIndex index;
    FieldFrame frame;
    QString missingFrame, missingFile;
    // Nothing has been scanned yet, so the index has no frame 3. Return values are ignored here
    // because an empty text fails further down.
    index.readFrame(3, frame, &missingFrame);
    index.scan(folder.Path("none.ex"), &missingFile);
    QString specialFile;
    // Opening a pipe for reading normally blocks until a writer appears, so the scan has to refuse
    // it without waiting.
    EXPECT_TRUE(specialfiles::make(specialfiles::Kind::Fifo, folder.Path("pipe.ex").toStdString()));
    index.scan(folder.Path("pipe.ex"), &specialFile);
    Topology topology;
    QString noTopology, badTopology, smallTopology;
    topology.readTopologyFile(folder.Path("none.tt"), &noTopology);
    topology.readTopologyFile(folder.Write("bad.tt", "#UMX_TopologyOutputFile FormVer2.0 2000\r\n"), &badTopology);
    // A complete header with an empty block list, so that reading gets as far as the 1 x 1 grid
    // size and is refused there.
    topology.readTopologyFile(folder.Write("small.tt", "#UMX_TopologyOutputFile FormVer2.0 2000\r\n#BlockListBegin\r\n"
                                                       "#BlockListEnd\r\n#UMXGROFLD_nT 0\r\n#UMXGROFLD_Time 0\r\n"
                                                       "#UMXGROFLD_Delta 1\r\n#UMXGROFLD_Xmin 0\r\n#UMXGROFLD_Ymin 0\r\n"
                                                       "#UMXGROFLD_nX 1\r\n#UMXGROFLD_nY 1\r\n"),
                              &smallTopology);
    const QString texts[] = {
        FrameError(""),
        FrameError(FrameText(narrow)),
        FrameError(FrameText(flat)),
        FrameError(FrameText(wide)),
        FrameError(FrameText(FrameSpec()).substr(0, FrameText(FrameSpec()).size() - 1)),
        FrameError(unseparated),
        missingFrame,
        missingFile,
        specialFile,
        noTopology,
        badTopology,
        smallTopology,
    };
    umxi18n::setLanguage(1);
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_FALSE(text.isEmpty());
        const QString russian = umxi18n::translate(text);
        EXPECT_NE(russian, text) << "no Russian form";
        // Back again: the numbers and paths were carried over.
        umxi18n::setLanguage(2);
        EXPECT_EQ(umxi18n::translate(russian), text);
        umxi18n::setLanguage(1);
    }
    umxi18n::setLanguage(2);
}

TEST(ReaderTexts, DocumentTextsHaveTheirOtherLanguage)
{
    Folder folder;
    const QString huge = folder.Write("huge.ex", "");
    // 3 * 2^30 bytes is 3 GiB, beyond the range of a signed 32-bit size; the ll suffix keeps the
    // shift itself from overflowing. Growing by resize avoids writing the data.
    ASSERT_TRUE(QFile::resize(huge, 3ll << 30));
    FieldDocument tooLarge;
    tooLarge.open(huge);
    FieldDocument noTopology;
    noTopology.open(folder.Write("run.ex", FrameText(FrameSpec())));
    GifWriter wide, closed, null;
    wide.open(folder.Path("wide.gif"), 70000, 1);
    // This writer was never opened, so finishing it must leave an error text.
    closed.finish();
    null.open(folder.Path("null.gif"), 2, 2);
    null.addFrame(QImage(), 1);
    const QString english[] = {tooLarge.errorText(), wide.errorText(), closed.errorText(), null.errorText()};
    // These start in Russian and go the other way. The last one carries the Delta text of the
    // third inside a longer sentence, so the inner part has to be translated as well.
    const QString russian[] = {
        noTopology.topologyErrorText(),
        QStringLiteral("сетка 200×100 вместо 2×3"),
        QStringLiteral("Delta 2 вместо 2.00001"),
        QStringLiteral("начало сетки (0; 1e-05) вместо (-0.002; 0.003)"),
        QStringLiteral("файл топологии run.tt от другого расчёта: Delta 2 вместо 2.00001 — не используется"),
    };
    // Each way and back again: the numbers and names were carried over.
    auto roundTrip = [](const QString &text, int to, int back) {
        SCOPED_TRACE(text.toStdString());
        umxi18n::setLanguage(to);
        const QString translated = umxi18n::translate(text);
        EXPECT_NE(translated, text);
        umxi18n::setLanguage(back);
        EXPECT_EQ(umxi18n::translate(translated), text);
    };
    for (const QString &text : english)
        roundTrip(text, 1, 2);
    for (const QString &text : russian)
        roundTrip(text, 2, 1);
    umxi18n::setLanguage(2);
}
