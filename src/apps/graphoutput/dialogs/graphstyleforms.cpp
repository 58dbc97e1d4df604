/*
 * Describes the two curve-style forms as lists of control rows with a separate tab order, and
 * registers them with the control names. The geometry comes from the shared tables, so forms and
 * drawing code agree on ids and positions. A form is assembled anew for each dialog and handed to
 * the builder. The ids of the curve-style dialog are kept apart, and a viewer can replace them.
 */
#include "graphstyleforms.h"

#include "dialogregistry.h"
#include "graphstylecontrols.h"

#include <cstring>

namespace {

constexpr int kSampleWidth = 26;
constexpr int kSampleHeight = 13;

// A local static is created on first use, so the ids can be set or read even during start-up,
// whatever the order in which source files are initialised.
CurveStyleDialogIds &CurveStyleIdsInForce()
{
    static CurveStyleDialogIds ids{IDD_DIALOGGRPARALL,
                                   {kLineTypeRadios[0].id, kLineTypeRadios[1].id, kLineTypeRadios[2].id,
                                    kLineTypeRadios[3].id, kLineTypeRadios[4].id}};
    return ids;
}

}  // namespace

// The tab order refers to controls by name, so both lists must change together. Only the pointer
// is stored: the new name must live as long as the form, as a string literal does.
void StyleForm::Rename(const char *from, const char *to)
{
    if (FormControl *row = FindFormRow(rows, from))
        row->name = to;
    for (const char *&entry : tabOrder)
        if (std::strcmp(entry, from) == 0)
            entry = to;
}

void StyleForm::Build(QWidget *dialog) const
{
    ViewerFormBuilder builder(dialog, name, title, width, height);
    builder.add(rows);
    builder.finish(tabOrder);
}

// The rows run mostly from the last style to the first, while the tab order is listed separately
// below. A new control therefore needs an entry in both lists if the tab key is to follow the
// intended path.
StyleForm StyleListForm()
{
    StyleForm form{"IDD_DIALOGBARCOLORH", "Graphics parameters", 123, 449, {}, {}};
    const auto change = [&form](const GraphStyleRow &row) {
        form.rows.push_back({FormKind::PushButton, row.changeName, 57, row.changeY, 51, 13, "Change", 0, nullptr});
    };
    form.rows.push_back({FormKind::PushButton, "IDOK2", 30, 362, 65, 18, "Default", 0, nullptr});
    for (int k = kGraphStyleCount - 1; k >= 1; --k)
        change(kGraphStyleRows[k]);
    form.rows.push_back({FormKind::PushButton, "IDOK", 24, 392, 75, 23, "OK", FormDefault, nullptr});
    change(kGraphStyleRows[0]);
    form.rows.push_back({FormKind::PushButton, "IDCANCEL", 24, 418, 75, 23, "Cancel", 0, nullptr});
    for (int k = kGraphStyleCount - 1; k >= 0; --k)
        form.rows.push_back({FormKind::Label, kGraphStyleRows[k].sampleName, 8, kGraphStyleRows[k].sampleY,
                             kSampleWidth, kSampleHeight, "", 0, nullptr});

    // Focus order is Cancel, the first "Change", OK, the remaining "Change" buttons from top to
    // bottom, then "Default".
    form.tabOrder = {"IDCANCEL", kGraphStyleRows[0].changeName, "IDOK"};
    for (int k = 1; k < kGraphStyleCount; ++k)
        form.tabOrder.push_back(kGraphStyleRows[k].changeName);
    form.tabOrder.push_back("IDOK2");
    return form;
}

StyleForm CurveStyleForm()
{
    StyleForm form{"IDD_DIALOGGRPARALL", "Graphics parameters", 390, 141, {}, {}};
    // The parameter accepts only arrays of exactly kStyleWidthCount entries, so a table of another
    // length fails to compile instead of being read past its end.
    const auto addRadios = [&form](const StyleRadio (&radios)[kStyleWidthCount], const char *group) {
        for (int i = kStyleWidthCount - 1; i >= 0; --i) {
            const StyleRadio &r = radios[i];
            form.rows.push_back({FormKind::RadioButton, r.name, r.x, r.y, r.w, 16, r.text, 0, group});
        }
    };
    // kStyleSamples holds the line-type samples in entries 0 to 4 and the width samples in 5 to 9.
    // With first = 5 and i = 4 this places entry 9, at x 174 and y 112.
    const auto addSamples = [&form](int first) {
        for (int i = kStyleWidthCount - 1; i >= 0; --i) {
            const StyleSample &sample = kStyleSamples[first + i];
            form.rows.push_back(
                {FormKind::Label, sample.name, sample.x, sample.y, kSampleWidth, kSampleHeight, "", 0, nullptr});
        }
    };
    form.rows.push_back({FormKind::GroupBox, "IDC_STATIC_2", 168, 5, 129, 125, "Width", 0, nullptr});
    addRadios(kWidthRadios, "buttonGroup_6");
    addSamples(kStyleWidthCount);
    form.rows.push_back({FormKind::GroupBox, "IDC_STATIC", 2, 5, 159, 125, "Style", 0, nullptr});
    addRadios(kLineTypeRadios, "buttonGroup_4");
    addSamples(0);
    form.rows.push_back({FormKind::PushButton, "IDC_GREDIT_SFILENAME2", 317, 29, 51, 18, "Color", 0, nullptr});
    form.rows.push_back({FormKind::PushButton, "IDCANCEL", 305, 83, 75, 23, "Cancel", 0, nullptr});
    form.rows.push_back({FormKind::PushButton, "IDOK", 305, 57, 75, 23, "OK", FormDefault, nullptr});

    form.tabOrder = {"IDOK", "IDCANCEL", "IDC_GREDIT_SFILENAME2"};
    for (const StyleRadio &r : kLineTypeRadios)
        form.tabOrder.push_back(r.name);
    for (const StyleRadio &r : kWidthRadios)
        form.tabOrder.push_back(r.name);
    return form;
}

void SetupLayout_IDD_DIALOGBARCOLORH(QWidget *dialog)
{
    StyleListForm().Build(dialog);
}

void SetupLayout_IDD_DIALOGGRPARALL(QWidget *dialog)
{
    CurveStyleForm().Build(dialog);
}

const CurveStyleDialogIds &CurveStyleIds()
{
    return CurveStyleIdsInForce();
}

// Copies the ids, so the caller's struct may go away. References obtained earlier from
// CurveStyleIds() see the new values.
void SetCurveStyleIds(const CurveStyleDialogIds &ids)
{
    CurveStyleIdsInForce() = ids;
}

void RegisterGraphStyleDialogs()
{
    RegisterDialogLayout(IDD_DIALOGBARCOLORH, SetupLayout_IDD_DIALOGBARCOLORH);
    // Uses the library's own dialog id, not the one set through SetCurveStyleIds.
    RegisterDialogLayout(IDD_DIALOGGRPARALL, SetupLayout_IDD_DIALOGGRPARALL);
    RegisterControlName(IDOK, "IDOK");
    RegisterControlName(IDCANCEL, "IDCANCEL");
    RegisterControlName(IDOK2, "IDOK2");
    RegisterControlName(IDC_GREDIT_SFILENAME2, "IDC_GREDIT_SFILENAME2");
    for (const GraphStyleRow &row : kGraphStyleRows) {
        RegisterControlName(row.sampleId, row.sampleName);
        RegisterControlName(row.changeId, row.changeName);
    }
    // Ids 1032 to 1041 occur in both sample tables and are registered twice. Each has the same
    // name in both, and a change to one table must keep it so.
    for (const StyleSample &sample : kStyleSamples)
        RegisterControlName(sample.id, sample.name);
    // One loop serves both radio tables because each has kStyleWidthCount entries.
    for (int i = 0; i < kStyleWidthCount; ++i) {
        RegisterControlName(kLineTypeRadios[i].id, kLineTypeRadios[i].name);
        RegisterControlName(kWidthRadios[i].id, kWidthRadios[i].name);
    }
}
