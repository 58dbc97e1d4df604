/*
 * Checks which picture the theme gives an application icon or a tool-bar command by rendering it
 * and comparing pixels with the resource file it should come from. The current program id is state
 * held by the theme, so a test sets it before asking for an icon, and the answer follows the id
 * set last. Tables of command names drive the loops, and small helpers turn a program id and a
 * command name into the expected resource path. Pictures that several programs show are expected
 * in the folder "common", the others in the program's own folder.
 */
#include "themeenvironment.h"
#include "umxtheme.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QIcon>
#include <QImage>

#include <iterator>

namespace {

const char* const kProgramIds[] = {"plavex_x", "plavex_h", "umxsig", "umxsmat", "umx_pat", "umxflux", "umxdraft"};

// Commands with a single picture and no on or off state: toolbarStateIcon must answer with a null
// icon for them.
const char* const kKernelSingles[] = {
    "ID_APP_ABOUT",   "ID_CONFIG_DIRECTIONALPATTERN", "ID_EDIT_EDIT",       "ID_FILE_NEW",
    "ID_FILE_OPEN",   "ID_FILE_PRINT",                "ID_RUN_BACKSTEP",    "ID_RUN_RESTARTALL",
    "ID_RUN_RESTARTSTEP", "ID_RUN_RUN",               "ID_RUN_SKIPSTEP",    "ID_RUN_STARTSTEP",
    "ID_RUN_STOP",    "ID_VIEW_STATISTICS",
};

// Commands that need two files in the kernel's own folder, one ending in "_on" and one in "_off".
// The expected paths do not use the common folder for them.
const char* const kKernelToggles[] = {
    "ID_CONFIG_AUTORUN", "ID_CONFIG_SINCHRONIZATION", "ID_CONFIG_SMATRIX", "ID_CONFIG_SOUND",
    "ID_VIEW_DIRECTIONALPATTERN", "ID_VIEW_FIELD", "ID_VIEW_FIELD_1", "ID_VIEW_OUTPUT",
    "ID_VIEW_TOPOLOGY", "umxdraft",
};

// The ending goes between the name and ".svg": ("plavex_x", "ID_VIEW_FIELD", "_on") gives
// ":/umxicons/toolbar/plavex_x/ID_VIEW_FIELD_on.svg", and an empty ending names the picture of a
// command without states.
QString toolbarFile(const char* id, const char* name, const char* ending)
{
    return QStringLiteral(":/umxicons/toolbar/%1/%2%3.svg")
        .arg(QLatin1String(id), QLatin1String(name), QLatin1String(ending));
}

// Commands that several programs show keep one picture, in the shared folder.
const char* const kSharedSingles[] = {"ID_APP_ABOUT", "ID_FILE_OPEN", "ID_FILE_PRINT"};

// The caller passes the count because the array arrives here as a bare pointer and its length is
// lost.
bool Listed(const char* name, const char* const* names, int count)
{
    // Wrapping both sides in QLatin1String compares the characters; comparing the pointers
    // themselves would compare addresses.
    for (int i = 0; i < count; ++i)
        if (QLatin1String(names[i]) == QLatin1String(name))
            return true;
    return false;
}

bool Shared(const char* name)
{
    return Listed(name, kSharedSingles, static_cast<int>(std::size(kSharedSingles)));
}

// Only umxsig exports signals into an S-matrix: every other command of its
// tool bar is one of the graph viewers' (umx_pat shows the same).
const char* const kUmxsigOnly[] = {"ID_EDIT_TOSMATRIX"};

// True for a name that is not in kUmxsigOnly, even one that no table lists, so a new command of
// umxsig alone must be added there or the tests look for it in the common folder.
bool ViewerShared(const char* name)
{
    return Shared(name) || !Listed(name, kUmxsigOnly, static_cast<int>(std::size(kUmxsigOnly)));
}

// Where the picture of a command of the program lies.
QString pictureOf(const char* id, const char* name)
{
    // For "plavex_x", ID_FILE_OPEN leads to the common folder and ID_RUN_RUN to the folder
    // plavex_x.
    return toolbarFile(Shared(name) ? "common" : id, name, "");
}

// Of these only ID_EDIT_TOSMATRIX is expected in umxsig's own folder; ViewerShared sends the
// others to the common one.
const char* const kUmxsigCommands[] = {
    "ID_FILE_OPEN", "ID_EDIT_ADDCHARACTERISTICS", "ID_EDIT_DOCUMENT", "ID_EDIT_TOSMATRIX",
    "ID_EDIT_GRAPHICSPARAMETERS", "ID_VIEW_GRAPHICS", "ID_VIEW_RESIZECTRLR", "ID_VIEW_ZOOM_ZOOMP",
    "ID_VIEW_ZOOM_ZOOMXP", "ID_VIEW_ZOOM_ZOOMYP", "ID_VIEW_ZOOM_ZOOM", "ID_VIEW_ZOOM_ZOOMX", "ID_VIEW_ZOOM_ZOOMY",
    "ID_VIEW_RESIZEWINDOW", "ID_VIEW_AUTOXSIZE", "ID_VIEW_AUTOYSIZE", "ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_HOME",
    "ID_VIEW_TRANSLATE_CHANGEXMAXXMIN_END", "ID_VIEW_CHANGEXMAXXMIN_DECRIMENT", "ID_VIEW_CHANGEXMAXXMIN_INCREMENT",
    "ID_VIEW_CHANGEYMAXYMIN_DECREMENT", "ID_VIEW_CHANGEYMAXYMIN_INCREMENT", "ID_FILE_PRINT", "ID_APP_ABOUT",
};

// Takes one pixel next to the middle of an 8 by 8 picture, which is enough for test pictures of
// one colour. The icon must have a picture, since a null image has no pixel to read.
QRgb centreColour(const QIcon& icon)
{
    const QImage image = icon.pixmap(8).toImage();
    // QColor::rgb() sets the alpha byte to 0xff; the mask drops it so that the result compares
    // with plain 0xRRGGBB numbers.
    return image.pixelColor(4, 4).rgb() & 0xffffff;
}

TEST(AppIcon, SmallSizesShowTheSmallPictureLargeSizesTheLargeOne)
{
    for (const char* id : kProgramIds) {
        theme::setProgramId(QLatin1String(id));
        const QString base = QStringLiteral(":/umxicons/app/") + QLatin1String(id);
        const QIcon icon = theme::appIcon();
        ASSERT_FALSE(icon.isNull()) << id;
        // Up to 32 pixels the picture must be the "_sm" file, from 48 on the full one; sizes
        // between the two are not pinned down here.
        for (int size : {16, 24, 32})
            EXPECT_TRUE(sameImage(icon.pixmap(size).toImage(), renderSvg(base + QStringLiteral("_sm.svg"), size)))
                << id << " at " << size;
        for (int size : {48, 256})
            EXPECT_TRUE(sameImage(icon.pixmap(size).toImage(), renderSvg(base + QStringLiteral(".svg"), size)))
                << id << " at " << size;
    }
    // The last id of the loop had pictures, so a null icon here also shows that nothing of the
    // previous program is kept.
    theme::setProgramId(QStringLiteral("umxgen"));
    EXPECT_TRUE(theme::appIcon().isNull()) << "a program without pictures has no icon";
}

TEST(ToolbarIcon, EveryKernelCommandHasItsPicture)
{
    for (const char* id : {"plavex_x", "plavex_h"}) {
        theme::setProgramId(QLatin1String(id));
        for (const char* name : kKernelSingles) {
            const QIcon icon = theme::toolbarIcon(QLatin1String(name));
            ASSERT_FALSE(icon.isNull()) << id << '/' << name;
            EXPECT_TRUE(sameImage(icon.pixmap(24).toImage(), QIcon(pictureOf(id, name)).pixmap(24).toImage()))
                << id << '/' << name;
            // A null state icon is what tells a command with one picture from a toggle.
            EXPECT_TRUE(theme::toolbarStateIcon(QLatin1String(name), true).isNull()) << id << '/' << name;
        }
        // Only the presence of both files is checked here; that the icon shows them in the right
        // state is left to ToggleShowsItsStateInEveryMode.
        for (const char* name : kKernelToggles) {
            EXPECT_TRUE(QFile::exists(toolbarFile(id, name, "_on"))) << id << '/' << name;
            EXPECT_TRUE(QFile::exists(toolbarFile(id, name, "_off"))) << id << '/' << name;
        }
    }
}

// umxsig's tool bar shows a picture for every command; those it shares with
// the kernels or the other graph viewers are the same files, found in one
// place, not copies.
TEST(ToolbarIcon, EveryUmxsigCommandHasItsPictureSharedOnesOnce)
{
    for (const char* name : kUmxsigCommands) {
        // Set again in each pass, because the branches below switch to umx_pat and plavex_x and
        // would leave the next command with the wrong program.
        theme::setProgramId(QStringLiteral("umxsig"));
        const QIcon icon = theme::toolbarIcon(QLatin1String(name));
        ASSERT_FALSE(icon.isNull()) << name;
        const char* folder = ViewerShared(name) ? "common" : "umxsig";
        EXPECT_TRUE(sameImage(icon.pixmap(24).toImage(), QIcon(toolbarFile(folder, name, "")).pixmap(24).toImage()))
            << name;
        // Exactly one of the two must hold: a file in umxsig's folder, or a shared command.
        // ID_EDIT_TOSMATRIX gives true against false, ID_FILE_OPEN false against true; a leftover
        // copy of a shared picture would give true twice and fail.
        EXPECT_NE(QFile::exists(toolbarFile("umxsig", name, "")), ViewerShared(name)) << name;
        if (ViewerShared(name)) {
            EXPECT_FALSE(QFile::exists(toolbarFile("umx_pat", name, ""))) << name;
            // The icon fetched for umxsig is compared with what another viewer gets for the same
            // command, so both programs must reach the same picture.
            theme::setProgramId(QStringLiteral("umx_pat"));
            EXPECT_TRUE(sameImage(theme::toolbarIcon(QLatin1String(name)).pixmap(24).toImage(),
                                  icon.pixmap(24).toImage()))
                << name;
        }
        // A narrower group than the viewers' one: just the names in kSharedSingles are also shown
        // by the kernels.
        if (Shared(name)) {
            EXPECT_FALSE(QFile::exists(toolbarFile("plavex_x", name, ""))) << name;
            theme::setProgramId(QStringLiteral("plavex_x"));
            EXPECT_TRUE(sameImage(theme::toolbarIcon(QLatin1String(name)).pixmap(24).toImage(),
                                  icon.pixmap(24).toImage()))
                << name;
        }
    }
}

// A checked tool button must show the "_on" picture, also while disabled or
// under the mouse; unchecked the "_off" one.
TEST(ToolbarIcon, ToggleShowsItsStateInEveryMode)
{
    for (const char* id : {"plavex_x", "plavex_h"}) {
        theme::setProgramId(QLatin1String(id));
        for (const char* name : kKernelToggles) {
            const QImage on = QIcon(toolbarFile(id, name, "_on")).pixmap(24).toImage();
            const QImage off = QIcon(toolbarFile(id, name, "_off")).pixmap(24).toImage();
            // This also catches missing files: two pictures that fail to load are both null
            // images, which compare as equal, and the checks below would then prove little.
            ASSERT_FALSE(sameImage(on, off)) << name << ": the two states must look different";
            const QIcon icon = theme::toolbarIcon(QLatin1String(name));
            // Qt greys a disabled icon by itself when the icon has no picture for that mode, so
            // the Disabled case passes only if the theme supplies one.
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                EXPECT_TRUE(sameImage(icon.pixmap(QSize(24, 24), mode, QIcon::On).toImage(), on))
                    << id << '/' << name << " mode " << mode;
                EXPECT_TRUE(sameImage(icon.pixmap(QSize(24, 24), mode, QIcon::Off).toImage(), off))
                    << id << '/' << name << " mode " << mode;
            }
            // The state icons are separate icons asked for by state, but they must show the same
            // two files.
            EXPECT_TRUE(sameImage(theme::toolbarStateIcon(QLatin1String(name), true).pixmap(24).toImage(), on));
            EXPECT_TRUE(sameImage(theme::toolbarStateIcon(QLatin1String(name), false).pixmap(24).toImage(), off));
        }
    }
}

TEST(ToolbarIcon, ProgramPngFallbackPrefersTheDarkVariant)
{
    // Colours are 0xRRGGBB. As 0 marks a command without a picture, a black picture cannot be a
    // case in this table.
    const struct {
        const char* id;
        const char* name;
        QRgb colour; // 0: nothing to show
    } cases[] = {
        {"", "ID_TEST_PAIR", 0x0000ff},
        {"", "ID_TEST_PLAIN", 0x00ff00},
        {"", "ID_RUN_RUN", 0xffff00}, // no program id: the kit's pictures are not looked at
        {"", "ID_NOTHING", 0},
        {"plavex_x", "ID_TEST_PAIR", 0x0000ff},
        {"plavex_x", "ID_NOTHING", 0},
    };
    for (const auto& c : cases) {
        theme::setProgramId(QLatin1String(c.id));
        const QIcon icon = theme::toolbarIcon(QLatin1String(c.name));
        if (c.colour == 0) {
            // Asks for the pixmap and not icon.isNull(), so an icon object that exists but has
            // nothing to draw passes too.
            EXPECT_TRUE(icon.pixmap(8).isNull()) << c.id << '/' << c.name;
            continue;
        }
        // Must come before centreColour, which needs a real image.
        ASSERT_FALSE(icon.isNull()) << c.id << '/' << c.name;
        EXPECT_EQ(centreColour(icon), c.colour) << c.id << '/' << c.name;
    }
    // The same command has state pictures under plavex_x; with the id emptied there must be none.
    // This also leaves no program id behind for later tests.
    theme::setProgramId(QString());
    EXPECT_TRUE(theme::toolbarStateIcon(QStringLiteral("ID_CONFIG_SOUND"), true).isNull());
}

} // namespace
