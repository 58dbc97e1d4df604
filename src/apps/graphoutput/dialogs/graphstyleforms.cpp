#include "graphstyleforms.h"

#include "dialogform.h"
#include "dialogregistry.h"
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
    const auto addRadios = [dialog](const StyleRadio (&radios)[kStyleWidthCount], QButtonGroup *group) {
        for (int i = kStyleWidthCount - 1; i >= 0; --i) {
            const StyleRadio &r = radios[i];
            group->addButton(AddFormRadio(dialog, r.name, r.text, r.x, r.y, r.w, 16));
        }
    };
    const auto addSamples = [dialog](int first) {
        for (int i = kStyleWidthCount - 1; i >= 0; --i) {
            const StyleSample &sample = kStyleSamples[first + i];
            AddFormLabel(dialog, sample.name, "", sample.x, sample.y, kSampleWidth, kSampleHeight);
        }
    };
    addRadios(kWidthRadios, widths);
    addSamples(kStyleWidthCount);
    AddFormGroupBox(dialog, "IDC_STATIC", "Style", 2, 5, 159, 125);
    addRadios(kLineTypeRadios, lineTypes);
    addSamples(0);

    AddFormButton(dialog, "IDC_GREDIT_SFILENAME2", "Color", 317, 29, 51, 18);
    AddFormButton(dialog, "IDCANCEL", "Cancel", 305, 83, 75, 23);
    AddFormButton(dialog, "IDOK", "OK", 305, 57, 75, 23, true);

    const char *order[3 + 2 * kStyleWidthCount] = {"IDOK", "IDCANCEL", "IDC_GREDIT_SFILENAME2"};
    for (int i = 0; i < kStyleWidthCount; ++i) {
        order[3 + i] = kLineTypeRadios[i].name;
        order[3 + kStyleWidthCount + i] = kWidthRadios[i].name;
    }
    SetFormTabOrder(dialog, order, static_cast<int>(std::size(order)));
}

void RegisterGraphStyleDialogs()
{
    RegisterDialogLayout(IDD_DIALOGBARCOLORH, SetupLayout_IDD_DIALOGBARCOLORH);
    RegisterDialogLayout(IDD_DIALOGGRPARALL, SetupLayout_IDD_DIALOGGRPARALL);
    RegisterControlName(IDOK, "IDOK");
    RegisterControlName(IDCANCEL, "IDCANCEL");
    RegisterControlName(IDOK2, "IDOK2");
    RegisterControlName(IDC_GREDIT_SFILENAME2, "IDC_GREDIT_SFILENAME2");
    for (const GraphStyleRow &row : kGraphStyleRows) {
        RegisterControlName(row.sampleId, row.sampleName);
        RegisterControlName(row.changeId, row.changeName);
    }
    for (const StyleSample &sample : kStyleSamples)
        RegisterControlName(sample.id, sample.name);
    for (int i = 0; i < kStyleWidthCount; ++i) {
        RegisterControlName(kLineTypeRadios[i].id, kLineTypeRadios[i].name);
        RegisterControlName(kWidthRadios[i].id, kWidthRadios[i].name);
    }
}
