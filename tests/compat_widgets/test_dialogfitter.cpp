/*
 * Builds dialogs from small absolute layouts, shows them and checks the result: stretching until
 * texts fit, widening labels, restacking controls, simplifying small text boxes and filling icon
 * labels. A test passes its layout to build(), which stores it in a global that the registered
 * builder calls during BuildDialog. Geometry is compared after show(), when the fitting has been
 * applied. The CDialog must release the widget before the QDialog is destroyed.
 */
#include "builddialog.h"
#include "cdialog.h"
#include "dialogtestkit.h"
#include "umxdialogfitter.h"
#include "umxtheme.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>

namespace {

constexpr UINT kDlgFit = 400;

// The id is registered once, so buildFit forwards to the layout the current test stored here. It
// must be set before BuildDialog runs, as calling an empty std::function throws.
std::function<void(QWidget *)> g_fitLayout;
void buildFit(QWidget *dialog)
{
    g_fitLayout(dialog);
}

struct Registrations
{
    Registrations() { RegisterDialogLayout(kDlgFit, buildFit); }
};
// Constructed during static initialisation, so the id has its builder before a test body runs.
const Registrations g_registrations;

// A dialog built from a layout of the test's own and shown once.
class FitterTest : public ::testing::Test
{
protected:
    // The assignment to `widget` destroys the previous QDialog, so a test that builds repeatedly
    // must call ReleaseWidget() in between.
    void build(std::function<void(QWidget *)> layout)
    {
        g_fitLayout = std::move(layout);
        widget = std::make_unique<QDialog>();
        BuildDialog(&dialog, widget.get());
    }
    void show()
    {
        widget->show();
        QCoreApplication::processEvents();
    }
    // Members die in reverse order, the QDialog before the CDialog, so the CDialog lets go of it
    // here first.
    void TearDown() override { dialog.ReleaseWidget(); }
    template <typename T>
    T *find(const char *name)
    {
        return widget->findChild<T *>(QString::fromLatin1(name));
    }
    QWidget *content() { return widget->findChild<QScrollArea *>()->widget(); }

    CDialog dialog{kDlgFit};
    std::unique_ptr<QDialog> widget;
};

// The text that makes a line edit need about `needed` pixels.
QString textNeeding(const QLineEdit *edit, int needed)
{
    QString text;
    // Stops before the text plus 16 px exceeds the request, so the result falls short by less than
    // one letter. With an 11 px 'm' and 166 requested, 13 letters need 143 + 16 = 159.
    while (edit->fontMetrics().horizontalAdvance(text + QLatin1Char('m')) + 16 <= needed)
        text += QLatin1Char('m');
    return text;
}

// Rounds the edges and takes their difference as the size, so rectangles that touched still touch.
// Left 13 and width 13 at 1.5 give edges 20 and 39, hence width 19, not the 20 of a rounded width.
QRect scaled(QRect g, double sx, double sy)
{
    const int left = static_cast<int>(std::lround(g.left() * sx));
    const int top = static_cast<int>(std::lround(g.top() * sy));
    return {left, top, static_cast<int>(std::lround((g.left() + g.width()) * sx)) - left,
            static_cast<int>(std::lround((g.top() + g.height()) * sy)) - top};
}

struct StretchCase
{
    const char *name;
    int neededWidth;  // of the 100 px edit
    bool clamped;     // more than the screen has room for
};

// The stretch that puts the frame's right edge at the screen's room.
double screenStretch(int frameRight)
{
    // The 10 px are the 8 that the content keeps past the frame plus 2 more for the dialog. If the
    // clamped width were 2000, a frame ending at 199 could stretch by 1990 / 199 = 10.
    return double(UmxDialogFitter::clampToScreen(QSize(INT_MAX / 2, INT_MAX / 2)).width() - 10) / frameRight;
}

TEST_F(FitterTest, EditTooNarrowForItsTextStretchesTheWholeLayoutAsFarAsTheScreenAllows)
{
    const StretchCase cases[] = {
        {"needs 1.66", 166, false}, {"needs 2.5", 250, false}, {"needs more than the screen", 100000, true}};
    for (const StretchCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QRect editAt(10, 10, 100, 60);
        const QRect frameAt(150, 80, 50, 20);
        build([&](QWidget *d) {
            place<QLineEdit>(d, "IDC_EDIT", editAt);
            place<QFrame>(d, "frame", frameAt);
        });
        auto *edit = find<QLineEdit>("IDC_EDIT");
        edit->setText(textNeeding(edit, c.neededWidth));
        const double sx = c.clamped ? screenStretch(frameAt.right())
                                    : (edit->fontMetrics().horizontalAdvance(edit->text()) + 16) / 100.0;
        if (!c.clamped) {
            EXPECT_GT(sx, c.neededWidth / 100.0 - 0.15);
            EXPECT_LE(sx, c.neededWidth / 100.0);
        }
        show();
        EXPECT_EQ(edit->geometry(), scaled(editAt, sx, 1.0));
        const QRect frame = scaled(frameAt, sx, 1.0);
        EXPECT_EQ(find<QFrame>("frame")->geometry(), frame);
        EXPECT_EQ(content()->minimumSize(), QSize(frame.right() + 8, frame.bottom() + 8));
        EXPECT_GE(widget->width(), std::min(frame.right() + 10, UmxDialogFitter::clampToScreen(widget->size()).width()));
        if (c.clamped) {
            EXPECT_LE(widget->width(), UmxDialogFitter::clampToScreen(QSize(INT_MAX / 2, 1)).width());
        }
        dialog.ReleaseWidget();
    }
}

TEST_F(FitterTest, LowPushButtonIsMeasuredAgainst28Pixels)
{
    build([](QWidget *d) {
        place<QPushButton>(d, "button", {10, 10, 200, 20})->setText(QStringLiteral("B"));
        place<QFrame>(d, "frame", {10, 100, 50, 20});
    });
    // The size hint may exceed 28 px, so the larger value counts. At 28 the factor is 28 / 20 =
    // 1.4, which moves the frame from y 100 to 140 and makes it 28 px high.
    const int needed = std::max(find<QPushButton>("button")->sizeHint().height(), 28);
    show();
    const double sy = needed / 20.0;
    EXPECT_GE(sy, 1.4);
    EXPECT_EQ(find<QFrame>("frame")->geometry(), scaled({10, 100, 50, 20}, 1.0, sy));
}

TEST_F(FitterTest, DialogWhoseTextsFitIsNotStretchedAndSaysNothing)
{
    qputenv("UMX_DIALOG_DEBUG", "1");
    testing::internal::CaptureStderr();
    build([](QWidget *d) {
        place<QLabel>(d, "label", {10, 10, 200, 40})->setText(QStringLiteral("Short"));
        place<QLineEdit>(d, "edit", {10, 60, 200, 40});
    });
    show();
    const std::string debug = testing::internal::GetCapturedStderr();
    qunsetenv("UMX_DIALOG_DEBUG");
    EXPECT_EQ(find<QLineEdit>("edit")->geometry(), QRect(10, 60, 200, 40));
    EXPECT_EQ(debug.find("растяжение"), std::string::npos) << debug;
    // The right edge is 10 + 200 - 1 = 209 and the bottom edge 60 + 40 - 1 = 99; 8 px more on both
    // gives 217x107.
    EXPECT_NE(debug.find("диалог: элементов 2, содержимое 217x107"), std::string::npos) << debug;
}

TEST_F(FitterTest, EmptySquareLabelsShowTheApplicationIcon)
{
    // No program has a PNG icon bundle: the kit's icon of the program fills in.
    theme::setProgramId(QStringLiteral("umxsig"));
    build([](QWidget *d) {
        place<QLabel>(d, "square", {10, 10, 32, 32});
        place<QLabel>(d, "wide", {60, 10, 70, 32});
    });
    show();
    theme::setProgramId(QString());
    EXPECT_FALSE(find<QLabel>("square")->pixmap().isNull());
    EXPECT_TRUE(find<QLabel>("wide")->pixmap().isNull());
}

TEST_F(FitterTest, SmallTextBoxesLoseScrollBarsAndWrapping)
{
    build([](QWidget *d) {
        place<QPlainTextEdit>(d, "small", {10, 10, 200, 30});
        // The limit for a small box lies between the two heights and is not pinned exactly: 30 px
        // is changed, 41 px keeps Qt's defaults.
        place<QPlainTextEdit>(d, "tall", {10, 50, 200, 41});
    });
    show();
    auto *small = find<QPlainTextEdit>("small");
    auto *tall = find<QPlainTextEdit>("tall");
    EXPECT_EQ(small->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(small->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(tall->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(tall->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

TEST_F(FitterTest, LabelGrowsIntoFreeSpaceButStopsTwoPixelsBeforeItsNeighbour)
{
    build([](QWidget *d) {
        auto *panel = place<QFrame>(d, "panel", {0, 0, 400, 60});
        auto *label = place<QLabel>(panel, "label", {10, 10, 30, 20});
        label->setText(QStringLiteral("A label far longer than thirty pixels"));
        place<QFrame>(panel, "neighbour", {100, 5, 50, 30});
        // Starts at y 40, below the neighbour's last row 34, so the neighbour does not block it.
        auto *free = place<QLabel>(panel, "free", {160, 40, 10, 15});
        free->setText(QStringLiteral("Free to grow"));
    });
    show();
    // The neighbour starts at 100, so the label may reach 98, and from x 10 that leaves 88 px.
    EXPECT_EQ(find<QLabel>("label")->width(), 100 - 2 - 10);
    EXPECT_EQ(find<QLabel>("free")->width(), find<QLabel>("free")->sizeHint().width());
}

TEST_F(FitterTest, LabelsAndPlainGroupBoxesGoBehindTheControls)
{
    build([](QWidget *d) {
        place<QLineEdit>(d, "edit", {20, 30, 100, 30});
        auto *group = place<QGroupBox>(d, "group", {10, 10, 200, 100});
        group->setTitle(QStringLiteral("G"));
        place<QLabel>(d, "label", {20, 70, 100, 30})->setText(QStringLiteral("L"));
    });
    show();
    const QObjectList order = content()->children();
    ASSERT_EQ(order.size(), 3);
    // Qt stacks siblings in child order with the last on top. The edit was created first, so
    // without reordering the group box would lie over it and take its clicks.
    EXPECT_EQ(order.first()->objectName(), QStringLiteral("group"));
    EXPECT_EQ(order.last()->objectName(), QStringLiteral("edit"));
    EXPECT_TRUE(find<QGroupBox>("group")->testAttribute(Qt::WA_TransparentForMouseEvents));
}

}  // namespace
