#include "graphstyleforms.h"

#include "dialogform.h"
#include "graphstylecontrols.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>

#include <iterator>

namespace {

constexpr int kSampleWidth = 26;
constexpr int kSampleHeight = 13;

}  // namespace

void SetupLayout_IDD_DIALOGBARCOLORH(QWidget *dialog)
{
    SetupDialogForm(dialog, "IDD_DIALOGBARCOLORH", "Graphics parameters", 123, 449);
    const auto change = [dialog](const GraphStyleRow &row) {
        AddFormButton(dialog, row.changeName, "Change", 57, row.changeY, 51, 13);
    };
    AddFormButton(dialog, "IDOK2", "Default", 30, 362, 65, 18);
    for (int k = kGraphStyleCount - 1; k >= 1; --k)
        change(kGraphStyleRows[k]);
    AddFormButton(dialog, "IDOK", "OK", 24, 392, 75, 23, true);
    change(kGraphStyleRows[0]);
    AddFormButton(dialog, "IDCANCEL", "Cancel", 24, 418, 75, 23);
    for (int k = kGraphStyleCount - 1; k >= 0; --k)
        AddFormLabel(dialog, kGraphStyleRows[k].sampleName, "", 8, kGraphStyleRows[k].sampleY, kSampleWidth,
                     kSampleHeight);

    const char *order[kGraphStyleCount + 3] = {"IDCANCEL", kGraphStyleRows[0].changeName, "IDOK"};
    for (int k = 1; k < kGraphStyleCount; ++k)
        order[k + 2] = kGraphStyleRows[k].changeName;
    order[kGraphStyleCount + 2] = "IDOK2";
    SetFormTabOrder(dialog, order, static_cast<int>(std::size(order)));
}

void SetupLayout_IDD_DIALOGGRPARALL(QWidget *dialog)
{
    SetupDialogForm(dialog, "IDD_DIALOGGRPARALL", "Graphics parameters", 390, 141);
    auto *widths = new QButtonGroup(dialog);
    widths->setObjectName(QStringLiteral("buttonGroup_6"));
    auto *lineTypes = new QButtonGroup(dialog);
    lineTypes->setObjectName(QStringLiteral("buttonGroup_4"));

    AddFormGroupBox(dialog, "IDC_STATIC_2", "Width", 168, 5, 129, 125);
    struct Radio
    {
        const char *name;
        const char *text;
        int x, y, w;
    };
    const Radio widthRadios[] = {
        {"IDC_GREDIT_SFILENAME14", "", 239, 111, 50}, {"IDC_GREDIT_SFILENAME13", "", 239, 88, 50},
        {"IDC_GREDIT_SFILENAME12", "", 239, 65, 50},  {"IDC_GREDIT_SFILENAME11", "", 239, 44, 50},
        {"IDC_GREDIT_SFILENAME10", "", 239, 24, 50},
    };
    for (const Radio &radio : widthRadios)
        widths->addButton(AddFormRadio(dialog, radio.name, radio.text, radio.x, radio.y, radio.w, 16));
    for (int i = kStyleWidthCount - 1; i >= 0; --i) {
        const StyleSample &sample = kStyleSamples[kStyleWidthCount + i];
        AddFormLabel(dialog, sample.name, "", sample.x, sample.y, kSampleWidth, kSampleHeight);
    }

    AddFormGroupBox(dialog, "IDC_STATIC", "Style", 2, 5, 159, 125);
    const Radio typeRadios[] = {
        {"IDC_GREDIT_SFILENAME9", "DashDotDot", 72, 111, 81}, {"IDC_GREDIT_MOD2_2", "DashDot", 72, 88, 80},
        {"IDC_GREDIT_MOD2_1", "Dot", 72, 65, 77},             {"IDC_RADIO2", "Dash", 72, 44, 78},
        {"IDC_GREDIT_INP2_20", "Solid", 72, 24, 80},
    };
    for (const Radio &radio : typeRadios)
        lineTypes->addButton(AddFormRadio(dialog, radio.name, radio.text, radio.x, radio.y, radio.w, 16));
    for (int i = kStyleWidthCount - 1; i >= 0; --i) {
        const StyleSample &sample = kStyleSamples[i];
        AddFormLabel(dialog, sample.name, "", sample.x, sample.y, kSampleWidth, kSampleHeight);
    }

    AddFormButton(dialog, "IDC_GREDIT_SFILENAME2", "Color", 317, 29, 51, 18);
    AddFormButton(dialog, "IDCANCEL", "Cancel", 305, 83, 75, 23);
    AddFormButton(dialog, "IDOK", "OK", 305, 57, 75, 23, true);

    const char *const order[] = {"IDOK",
                                 "IDCANCEL",
                                 "IDC_GREDIT_SFILENAME2",
                                 "IDC_GREDIT_INP2_20",
                                 "IDC_RADIO2",
                                 "IDC_GREDIT_MOD2_1",
                                 "IDC_GREDIT_MOD2_2",
                                 "IDC_GREDIT_SFILENAME9",
                                 "IDC_GREDIT_SFILENAME10",
                                 "IDC_GREDIT_SFILENAME11",
                                 "IDC_GREDIT_SFILENAME12",
                                 "IDC_GREDIT_SFILENAME13",
                                 "IDC_GREDIT_SFILENAME14"};
    SetFormTabOrder(dialog, order, static_cast<int>(std::size(order)));
}
