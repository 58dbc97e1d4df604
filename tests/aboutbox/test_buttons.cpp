/*
 * Tests the about box's colour mixing and icon tinting directly, and its buttons by drawing them
 * and comparing pixels. ShownPanel builds a new decorated dialog for each test, and button() finds
 * a button by its accessible name. Hover and focus are sent as made-up events, after which the
 * event loop has to run for the animation to move. A colour that should be reached is polled with
 * settledColour; one that should stay is checked after a fixed wait.
 */
#include "aboutenvironment.h"
#include "aboutpaint.h"
#include "umxabout.h"
#include "umxtheme.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <memory>

namespace {

TEST(MixColor, FactorIsClampedAndNaNCountsAsZero)
{
    // The channels run in both directions and alpha differs too, so a swapped or skipped channel
    // shows. At 0.5, red goes from 0 to 100, green from 100 to 50, blue from 200 to 150 and alpha
    // from 255 to 155.
    const QColor from(0, 100, 200, 255);
    const QColor to(200, 0, 100, 55);
    const struct {
        double t;
        QColor expected;
    } cases[] = {
        {0.0, from},
        {1.0, to},
        {0.5, QColor(100, 50, 150, 155)},
        {7.0, to},
        {-3.0, from},
        {std::numeric_limits<double>::quiet_NaN(), from},
    };
    for (const auto& c : cases) {
        const QColor got = umxabout::mixColor(from, to, c.t);
        EXPECT_EQ(got.rgba(), c.expected.rgba()) << "t = " << c.t;
    }
}

TEST(TintedIcon, OneColourWithTheIconsCoverageAtTheDevicePixelRatio)
{
    const QColor tint(0x34, 0xe3, 0xc4);
    // 20 logical pixels at a ratio of 1.5 make the 30 device pixels checked below.
    const QPixmap pixmap = umxabout::tintedIcon(QStringLiteral(":/umxicons/links/website.svg"), 20, tint, 1.5);
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.size(), QSize(30, 30));
    EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), 1.5);
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    int clear = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Partly covered edge pixels fall in neither count, and their colour is not compared,
            // as rounding with alpha may shift it.
            if (c.alpha() == 255) {
                ++opaque;
                EXPECT_EQ(c.rgb(), tint.rgb()) << x << ',' << y;
            } else if (c.alpha() == 0) {
                ++clear;
            }
        }
    }
    EXPECT_GT(opaque, 0) << "the icon's strokes must show";
    EXPECT_GT(clear, 0) << "the space between strokes must stay transparent";
}

TEST(TintedIcon, MissingOrBrokenFileGivesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString broken = dir.filePath(QStringLiteral("broken.svg"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<svg this is not");
    // Closing writes the buffered text out, so the icon loader finds a file that exists but is no
    // SVG.
    f.close();
    for (const QString& path : {dir.filePath(QStringLiteral("absent.svg")), broken})
        EXPECT_TRUE(umxabout::tintedIcon(path, 20, Qt::white, 1.0).isNull()) << path.toStdString();
}

// The box as the layer's hook leaves it, shown but not run.
class ShownPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language comes before decorate(), because the tests look buttons up by English
        // names.
        useLanguage(2);
        theme::setProgramId(QStringLiteral("umxsig"));
        dialog_ = std::make_unique<QDialog>();
        dialog_->setObjectName(QStringLiteral("IDD_ABOUTBOX"));
        umxabout::decorate(dialog_.get());
        dialog_->show();
    }

    // Skips every QPushButton, even one with the wanted name. Gives nullptr when nothing matches,
    // which the tests assert against before using the button.
    QAbstractButton* button(const QString& accessibleName) const
    {
        const auto buttons = dialog_->findChildren<QAbstractButton*>();
        for (QAbstractButton* b : buttons) {
            if (!qobject_cast<QPushButton*>(b) && b->accessibleName() == accessibleName)
                return b;
        }
        return nullptr;
    }

    std::unique_ptr<QDialog> dialog_;
};

// Keeps the event loop running for at least the given time; a plain sleep would leave timers and
// animations standing still.
void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Draws the widget on its own and keeps alpha, so that transparent places can be checked. The
// point counts image pixels, which equal widget coordinates at a device pixel ratio of 1.
QColor pixel(QWidget* w, QPoint at)
{
    return w->grab().toImage().pixelColor(at);
}

// The colour at a point once it has reached the expected one, or the last one
// seen after two seconds: the animation runs on wall time, whatever the load.
QRgb settledColour(QWidget* w, QPoint at, QRgb expected)
{
    QElapsedTimer timer;
    timer.start();
    // rgb() sets the alpha byte to 0xff; the mask removes it so that the colour compares with
    // constants such as 0x0e1320.
    QRgb seen = pixel(w, at).rgb() & 0xffffff;
    while (seen != expected && timer.elapsed() < 2000) {
        settle(10);
        seen = pixel(w, at).rgb() & 0xffffff;
    }
    return seen;
}

// sendEvent delivers at once, so the handler has run when this returns; only the animation still
// needs the event loop.
void enter(QWidget* w)
{
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(w, &e);
}

void leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(w, &e);
}

void focus(QWidget* w, QEvent::Type type, Qt::FocusReason reason)
{
    QFocusEvent e(type, reason);
    QCoreApplication::sendEvent(w, &e);
}

// Face of the profile circle below its icon: #0e1320 at rest, #1a2335 lit.
const QPoint kProfileFace(38, 42);
const QRgb kProfileRest = 0x0e1320;
const QRgb kProfileLit = 0x1a2335;

// Walks one button through hover and focus in turn. Each step starts from the state the last one
// left, so the order of the blocks matters.
TEST_F(ShownPanel, ProfileButtonLightsOnHoverAndTabFocusOnly)
{
    QAbstractButton* b = button(QStringLiteral("Code"));
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->size(), QSize(76, 72));
    EXPECT_EQ(b->focusPolicy(), Qt::TabFocus) << "a click must not give focus";
    auto face = [&] { return pixel(b, kProfileFace).rgb() & 0xffffff; };
    auto faceBecomes = [&](QRgb expected) { return settledColour(b, kProfileFace, expected); };
    EXPECT_EQ(face(), kProfileRest);
    // This point lies outside the circle's face, where nothing but the glow can make a pixel
    // visible.
    EXPECT_EQ(pixel(b, QPoint(12, 24)).alpha(), 0) << "no glow at rest";

    enter(b);
    EXPECT_EQ(faceBecomes(kProfileLit), kProfileLit);
    EXPECT_GT(pixel(b, QPoint(12, 24)).alpha(), 0) << "the glow shows around a lit button";
    leave(b);
    EXPECT_EQ(faceBecomes(kProfileRest), kProfileRest);

    focus(b, QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    // A fixed wait is needed here: polling for the rest colour would succeed at once, before a
    // wrong highlight had time to appear.
    settle(300);
    EXPECT_EQ(face(), kProfileRest) << "focus that did not come from Tab must not light the button";
    focus(b, QEvent::FocusIn, Qt::BacktabFocusReason);
    EXPECT_EQ(faceBecomes(kProfileLit), kProfileLit);
    leave(b); // the pointer leaving fades a Tab highlight too
    EXPECT_EQ(faceBecomes(kProfileRest), kProfileRest);

    focus(b, QEvent::FocusIn, Qt::TabFocusReason);
    EXPECT_EQ(faceBecomes(kProfileLit), kProfileLit);
    // The hover state is set by hand, since an Enter event would light the button by itself and
    // hide what FocusOut does.
    b->setAttribute(Qt::WA_UnderMouse, true);
    focus(b, QEvent::FocusOut, Qt::TabFocusReason);
    settle(300);
    EXPECT_EQ(face(), kProfileLit) << "focus leaving while the pointer stays keeps the highlight";
    b->setAttribute(Qt::WA_UnderMouse, false);
    // The button is focused again so that the FocusOut below has a highlight to fade, now without
    // the pointer over it.
    focus(b, QEvent::FocusIn, Qt::TabFocusReason);
    focus(b, QEvent::FocusOut, Qt::TabFocusReason);
    EXPECT_EQ(faceBecomes(kProfileRest), kProfileRest);
}

TEST_F(ShownPanel, ReversingMidWayStartsFromTheCurrentLevel)
{
    QAbstractButton* b = button(QStringLiteral("Mail"));
    ASSERT_NE(b, nullptr);
    enter(b);
    // stop as soon as the level has left 0, whatever the machine's load
    QRgb midway = kProfileRest;
    QElapsedTimer waited;
    waited.start();
    while (midway == kProfileRest && waited.elapsed() < 2000) {
        settle(5);
        midway = pixel(b, kProfileFace).rgb() & 0xffffff;
    }
    // Fails when two seconds passed without any change; the comparison after leave() would mean
    // nothing then.
    ASSERT_NE(midway, kProfileRest);
    leave(b);
    // No events are processed between leave() and this picture, so the animation has had no time
    // to move and any difference is a jump.
    EXPECT_EQ(pixel(b, kProfileFace).rgb() & 0xffffff, midway) << "the level must not jump when the animation turns";
    EXPECT_EQ(settledColour(b, kProfileFace, kProfileRest), kProfileRest);
}

TEST_F(ShownPanel, PillWidthFollowsTextAndBadge)
{
    const QString manual = QStringLiteral("User manual");
    const QString host = QStringLiteral("umx-suite.example");
    QAbstractButton* website = button(host);
    QAbstractButton* guide = button(manual);
    ASSERT_NE(website, nullptr);
    ASSERT_NE(guide, nullptr);
    // Widths are measured with the installed fonts rather than written down, so the test holds
    // whichever font is found.
    const qreal hostAdvance = QFontMetricsF(umxabout::aboutFont(600, 9.5)).horizontalAdvance(host);
    const qreal textAdvance = QFontMetricsF(umxabout::aboutFont(600, 9.5)).horizontalAdvance(manual);
    const qreal tagAdvance = QFontMetricsF(umxabout::aboutFont(700, 7.5)).horizontalAdvance(QStringLiteral("ONLINE"));
    // Rounded up so that the text is not cut: an advance of 70.2 gives 126.2 and thus 127. A tag
    // adds its own advance and 20 pixels more.
    EXPECT_EQ(website->sizeHint(), QSize(static_cast<int>(std::ceil(hostAdvance + 56)), 42)) << "no tag";
    EXPECT_EQ(guide->sizeHint(), QSize(static_cast<int>(std::ceil(textAdvance + 76 + tagAdvance)), 42)) << "with tag";
    EXPECT_EQ(guide->height(), 42);
    EXPECT_EQ(website->toolTip(), QStringLiteral("https://") + host);

    // the pill's face lights like the profile buttons
    const QPoint face(website->width() - 6, 21);
    // Sampled six pixels from the right edge at half the height, clear of the text; the pill rests
    // at its own colour but lights to the same one as the profile buttons.
    EXPECT_EQ(pixel(website, face).rgb() & 0xffffff, QRgb(0x131a28));
    enter(website);
    EXPECT_EQ(settledColour(website, face, 0x1a2335), QRgb(0x1a2335));
}

} // namespace
