// The curve-style dialogs on their real forms: what the radio buttons show
// and give back, the forced width of broken lines, the sample lines, and the
// graph-styles dialog's own copy of the templates.
#include "graphstylecontrols.h"
#include "modalanswer.h"
#include "umxgrparcoltypwid.h"
#include "umxsmatcolorgraphdialog.h"

#include <QAbstractButton>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

QAbstractButton *Button(QWidget *dialog, const char *name)
{
    // The search goes through nested children too and gives null for an unknown name. Callers use
    // the result directly, so the name must exist on the form.
    return dialog->findChild<QAbstractButton *>(QString::fromLatin1(name));
}

// The index of the checked width button, -1 when none is.
int CheckedWidth(QWidget *dialog)
{
    // Index i stands for width i + 1: a template of width 4 is expected to give 3.
    for (int i = 0; i < kStyleWidthCount; ++i)
        if (Button(dialog, kWidthRadios[i].name)->isChecked())
            return i;
    return -1;
}

// Widths 2 to 5 are enabled or disabled together.
bool WiderWidthsEnabled(QWidget *dialog)
{
    // Index 1 is width 2, the first of the group. Its state is the answer, and a width that
    // differs from it is reported as a failure here while the function still returns.
    const bool first = Button(dialog, kWidthRadios[1].name)->isEnabled();
    for (int i = 2; i < kStyleWidthCount; ++i)
        EXPECT_EQ(Button(dialog, kWidthRadios[i].name)->isEnabled(), first) << i;
    return first;
}

// Row y of a sample label's picture holds a pixel other than the background
// of its bottom row.
bool RowDrawn(QWidget *dialog, const char *sample, int y)
{
    auto *label = dialog->findChild<QLabel *>(QString::fromLatin1(sample));
    if (!label || label->pixmap().isNull())
        return false;
    // The bottom right pixel serves as the background, so the check only works for a sample whose
    // line does not reach that corner. A missing label or an empty picture counts as not drawn.
    const QImage image = label->pixmap().toImage();
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != background)
            return true;
    return false;
}

class StyleDialogs : public ::testing::Test
{
protected:
    // Runs once for the suite, before any of its tests makes a dialog.
    static void SetUpTestSuite() { RegisterGraphStyleDialogs(); }
};

// One run of the curve-style dialog: the values put in, the buttons clicked in order, what the
// form shows before and after the clicks, and the values read back after OK.
struct CurveStyleCase
{
    const char *what;
    int penStyle;
    int width;
    std::vector<const char *> clicks;
    // A button index, not a width: -1 means no button is checked, 0 means width 1.
    int checkedAtOpen;
    bool widerEnabledAtOpen;
    bool widerEnabledAfter;
    int penStyleBack;
    int widthBack;
};

TEST_F(StyleDialogs, CurveStyleDialogMapsLineTypesAndWidthsBothWays)
{
    // In the Dash case a solid line of width 4 opens with index 3 checked and the wider widths
    // enabled. The click turns them off, and OK gives back pen style 1 with width 1. Solid after
    // Dash enables them again, but the old width 4 does not return.
    const CurveStyleCase cases[] = {
        {"a width shown as 0 comes back as 3", 0, 0, {}, -1, true, true, 0, 3},
        {"a width above 5 checks no button and comes back as 3", 0, 7, {}, -1, true, true, 0, 3},
        {"a pen style outside 1 to 4 opens as solid", 9, 2, {}, 1, true, true, 0, 2},
        {"a dotted line opens with width 1 and no wider width", 2, 4, {}, 0, false, false, 2, 1},
        {"Dash forces width 1 and disables 2 to 5", 0, 4, {"IDC_RADIO2"}, 3, true, false, 1, 1},
        {"DashDotDot does the same", 0, 5, {"IDC_GREDIT_SFILENAME9"}, 4, true, false, 4, 1},
        {"Solid after Dash enables them again and keeps width 1", 0, 4, {"IDC_RADIO2", "IDC_GREDIT_INP2_20"}, 3,
         true, true, 0, 1},
        {"a disabled width cannot be chosen", 1, 1, {"IDC_GREDIT_SFILENAME14"}, 0, false, false, 1, 1},
        {"width 5 on a solid line", 0, 1, {"IDC_GREDIT_SFILENAME14"}, 0, true, true, 0, 5},
    };
    for (const CurveStyleCase &c : cases) {
        SCOPED_TRACE(c.what);
        CUmxGrParColTypWid dialog;
        dialog.PenStyle = c.penStyle;
        dialog.Width = c.width;
        // CheckedWidth never returns -2, so the comparison fails if the answer below did not run.
        int checkedAtOpen = -2;
        bool enabledAtOpen = false;
        bool enabledAfter = false;
        // The answer has to exist before DoModal, which does not return until the dialog closes.
        // It records the state on both sides of the clicks, while the form is still there, and its
        // own click on OK is what ends DoModal.
        ModalAnswer answer([&](QWidget *modal) {
            checkedAtOpen = CheckedWidth(modal);
            enabledAtOpen = WiderWidthsEnabled(modal);
            for (const char *name : c.clicks)
                Button(modal, name)->click();
            enabledAfter = WiderWidthsEnabled(modal);
            Button(modal, "IDOK")->click();
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(checkedAtOpen, c.checkedAtOpen);
        EXPECT_EQ(enabledAtOpen, c.widerEnabledAtOpen);
        EXPECT_EQ(enabledAfter, c.widerEnabledAfter);
        EXPECT_EQ(dialog.PenStyle, c.penStyleBack);
        EXPECT_EQ(dialog.Width, c.widthBack);
    }
}

TEST_F(StyleDialogs, DocumentWidthsAreShownFifteenTimesSmallerAndStoredBackInSteps)
{
    GraphStyle document[kGraphStyleCount];
    // Each pair is a document width and the width expected after loading and storing. Integer
    // division drops the remainder: 50 / 15 = 3 gives 45, and 14 / 15 = 0 gives 0. 100 / 15 = 6
    // gives 90, so this path does not limit the width to 5.
    const int widths[][2] = {{50, 45}, {14, 0}, {15, 15}, {31, 30}, {75, 75}, {100, 90}};
    for (int k = 0; k < 6; ++k)
        document[k].Width = widths[k][0];
    // Template 3 also carries a pen style and two colours, which must pass through unchanged. Its
    // width goes from 31 to 30 although its line is dotted: width 1 is not forced without opening
    // the curve-style dialog.
    document[3].PenStyle = 2;
    document[3].Color = 0x123456;
    document[3].PointColor = 0x00AB00;
    CUmxSmatColorGraphDialog dialog;
    dialog.LoadStyles(document);
    EXPECT_EQ(dialog.Styles[0].Width, 3);
    EXPECT_EQ(dialog.Styles[1].Width, 0);
    dialog.StoreStyles(document);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(document[k].Width, widths[k][1]) << "document width " << widths[k][0];
    EXPECT_EQ(document[3].PenStyle, 2);
    EXPECT_EQ(document[3].Color, 0x123456);
    EXPECT_EQ(document[3].PointColor, 0x00AB00);

    // A missing array changes nothing.
    dialog.LoadStyles(nullptr);
    // The 3 is still the one from the first load, 50 / 15.
    EXPECT_EQ(dialog.Styles[0].Width, 3);
}

TEST_F(StyleDialogs, ChangeEditsOneTemplateAndCancelThereDiscardsIt)
{
    CUmxSmatColorGraphDialog dialog;
    dialog.Styles[4].PointColor = 0x0000AB;
    // Copied after the point colour is set, so the fields that the inner dialog must leave alone
    // can be compared later.
    const GraphStyle before = dialog.Styles[4];
    bool dashDrawnThin = false;
    // Change of template 4: Dash, then OK; Change of template 5: Dash, then Cancel.
    ModalAnswer first([](QWidget *modal) {
        Button(modal, "IDC_RADIO2")->click();
        Button(modal, "IDOK")->click();
    }, QStringLiteral("IDD_DIALOGGRPARALL"));
    // Answers the outer form. The click on Change opens the curve-style dialog, which the first
    // answer closes before click() returns, so the sample can be looked at on the next line.
    ModalAnswer outer([&](QWidget *modal) {
        Button(modal, kGraphStyleRows[4].changeName)->click();
        // Ink in row 0 and none in row 1 means a line one pixel wide.
        dashDrawnThin = RowDrawn(modal, kGraphStyleRows[4].sampleName, 0)
                        && !RowDrawn(modal, kGraphStyleRows[4].sampleName, 1);
        // Made only now, because it waits for the same form name as the first answer, which has
        // done its work by this point.
        ModalAnswer second([](QWidget *inner) {
            Button(inner, "IDC_RADIO2")->click();
            Button(inner, "IDCANCEL")->click();
        }, QStringLiteral("IDD_DIALOGGRPARALL"));
        Button(modal, kGraphStyleRows[5].changeName)->click();
        Button(modal, "IDOK")->click();
    }, QStringLiteral("IDD_DIALOGBARCOLORH"));
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(first.answered);
    EXPECT_EQ(dialog.Styles[4].PenStyle, 1);
    EXPECT_EQ(dialog.Styles[4].Width, 1);
    EXPECT_EQ(dialog.Styles[4].Color, before.Color);
    EXPECT_EQ(dialog.Styles[4].PointColor, 0x0000AB);
    EXPECT_EQ(dialog.Styles[4].Marker[1].x, before.Marker[1].x);
    // Template 5 keeps the solid style and width 3 it started with, although Dash was clicked
    // before Cancel.
    EXPECT_EQ(dialog.Styles[5].PenStyle, 0);
    EXPECT_EQ(dialog.Styles[5].Width, 3);
    EXPECT_TRUE(dashDrawnThin) << "the sample shows the new style at once";
}

TEST_F(StyleDialogs, DefaultRestoresTheBuiltInSetAndRedrawsTheSamples)
{
    CUmxSmatColorGraphDialog dialog;
    // Templates 0, 7 and 9 are moved away from the defaults in different fields, so the loop at
    // the end shows that each of them is reset.
    dialog.Styles[0].PenStyle = 1;
    dialog.Styles[0].Width = 5;
    dialog.Styles[7].PointColor = 0x0000FF;
    dialog.Styles[7].MarkerPenWidth = 3;
    dialog.Styles[9].Width = 5;
    bool thinBefore = false;
    bool widerAfter = false;
    bool wideSolid = false;
    ModalAnswer answer([&](QWidget *modal) {
        const char *sample = kGraphStyleRows[0].sampleName;
        // A dashed template is drawn 1 wide whatever its width.
        thinBefore = RowDrawn(modal, sample, 0) && !RowDrawn(modal, sample, 1);
        // The counterpart to the dashed template: a solid line of width 5 does reach row 1.
        wideSolid = RowDrawn(modal, kGraphStyleRows[9].sampleName, 1);
        Button(modal, "IDOK2")->click();
        // Default has made template 0 solid with width 3, so row 1 is now drawn while the dialog
        // is still open.
        widerAfter = RowDrawn(modal, sample, 1);
        Button(modal, "IDCANCEL")->click();
    });
    // Cancel does not bring the earlier styles back: the loop below finds the default set in the
    // dialog's own Styles.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(thinBefore);
    EXPECT_TRUE(wideSolid);
    EXPECT_TRUE(widerAfter);
    for (int k = 0; k < kGraphStyleCount; ++k) {
        EXPECT_EQ(dialog.Styles[k].PenStyle, 0) << k;
        EXPECT_EQ(dialog.Styles[k].Width, 3) << k;
        EXPECT_EQ(dialog.Styles[k].PointColor, 0x00FFFF00) << k;
        EXPECT_EQ(dialog.Styles[k].MarkerPenWidth, 10) << k;
        EXPECT_EQ(dialog.Styles[k].Color, DefaultGraphStyle(k).Color) << k;
    }
}

}  // namespace
