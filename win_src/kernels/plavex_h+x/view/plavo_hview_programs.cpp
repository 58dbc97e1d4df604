// The view's commands that start the task editor and the result viewers,
// and the choice of those programs.
#include "plavo_hview.h"

#include "cfiledialog.h"
#include "messagehook.h"
#include "plavo_hdoc.h"

#include <string>

namespace {

// Runs the external programs through one table whose rows are picked by purpose. The menu handlers
// pass a purpose to StartExternal or ChooseExternal; the first calls the row's start function and
// turns to the second when that returns zero. A chosen path goes into the document through the
// row's setter, then the settings are saved. ResolveExternalPrograms fills in the fallback names.
struct ExternalProgram
{
    const char *(CPlavo_HDoc::*get)() const;
    void (CPlavo_HDoc::*set)(std::string);
    // Nonzero ends the command; zero makes StartExternal ask for another program.
    int (*start)(CPlavo_HDoc *doc);
    const char *fallback;
    const char *prompt;
    // Null: the editor's dialog has neither a filter nor an initial name.
    const char *filter;
};

// In the order of the purposes.
const ExternalProgram kPrograms[] = {
    {&CPlavo_HDoc::GetEditorName, &CPlavo_HDoc::SetEditorName,
     [](CPlavo_HDoc *doc) { return doc->LaunchWithDocument(doc->GetEditorName()); }, "NOTEPAD.EXE",
     "Please enter a name of the external editor", nullptr},
    {&CPlavo_HDoc::GetSignalViewerName, &CPlavo_HDoc::SetSignalViewerName,
     [](CPlavo_HDoc *doc) { return doc->ViewSignals(); }, "UMXSIG.EXE",
     "Please enter a name of the external output signal viewer", "Output Signal Viewer (umxsig)"},
    {&CPlavo_HDoc::GetFieldViewerName, &CPlavo_HDoc::SetFieldViewerName,
     [](CPlavo_HDoc *doc) { return doc->ViewField(); }, "UMXFLX.EXE",
     "Please enter a name of the external field viewer", "Field Viewer (umxflux)"},
    {&CPlavo_HDoc::GetSMatrixViewerName, &CPlavo_HDoc::SetSMatrixViewerName,
     [](CPlavo_HDoc *doc) { return doc->ViewSMatrix(); }, "UMXSMAT.EXE",
     "Please enter a name of the external S-matrix viewer", "S-matrix Viewer (umxsmat)"},
    {&CPlavo_HDoc::GetPatternViewerName, &CPlavo_HDoc::SetPatternViewerName,
     [](CPlavo_HDoc *doc) { return doc->ViewDirectionalPattern(); }, "UMX_PAT.EXE",
     "Please enter a name of the external directional pattern viewer", "Directional Pattern Viewer (umx_pat)"},
};

} // namespace

// Turns null into an empty string and keeps at most 9999 characters: a name of 10050 loses its
// last 51.
std::string CPlavo_HView::ProgramName(const char *name)
{
    std::string text = name ? name : "";
    if (text.size() > 9999)
        text.resize(9999);
    return text;
}

// The purpose is used directly as the row index, so its value must match the table's order. After
// a failed start the newly chosen program is only stored; it runs when the command is given again.
void CPlavo_HView::StartExternal(ExternalPurpose purpose)
{
    const ExternalProgram &program = kPrograms[purpose];
    if (program.start(GetDocument()))
        return;
    UmxShowMessage(program.prompt);
    ChooseExternal(purpose);
}

void CPlavo_HView::ChooseExternal(ExternalPurpose purpose)
{
    const ExternalProgram &program = kPrograms[purpose];
    CFileDialog dialog(TRUE, nullptr, program.filter ? "*" : nullptr, 0, program.filter);
    // Cancelling leaves both the stored name and the saved settings as they were.
    if (dialog.DoModal() != IDOK)
        return;
    (GetDocument()->*program.set)(ProgramName(dialog.GetPathName().c_str()));
    SaveSettings();
}

// Passes every name through ProgramName and back to the document, so an empty one becomes the
// row's fallback and an overlong one is cut. Nothing is saved here, and without a document nothing
// happens.
void CPlavo_HView::ResolveExternalPrograms()
{
    CPlavo_HDoc *doc = GetDocument();
    if (!doc)
        return;
    for (const ExternalProgram &program : kPrograms) {
        // A string of its own, so the setter below never reads from the text it replaces.
        const std::string name = ProgramName((doc->*program.get)());
        (doc->*program.set)(name.empty() ? std::string(program.fallback) : name);
    }
}

void CPlavo_HView::OnEditEdit() { StartExternal(PURPOSE_EDITOR); }
void CPlavo_HView::OnViewOutput() { StartExternal(PURPOSE_SIGNAL_VIEWER); }
void CPlavo_HView::OnViewField1() { StartExternal(PURPOSE_FIELD_VIEWER); }
void CPlavo_HView::OnConfigSmatrix() { StartExternal(PURPOSE_SMATRIX_VIEWER); }
void CPlavo_HView::OnViewDirectionalPattern() { StartExternal(PURPOSE_PATTERN_VIEWER); }

void CPlavo_HView::OnConfigEditor() { ChooseExternal(PURPOSE_EDITOR); }
void CPlavo_HView::OnConfigViewerOutputSignal() { ChooseExternal(PURPOSE_SIGNAL_VIEWER); }
void CPlavo_HView::OnConfigViewerField() { ChooseExternal(PURPOSE_FIELD_VIEWER); }
void CPlavo_HView::OnConfigViewerSmatrix() { ChooseExternal(PURPOSE_SMATRIX_VIEWER); }
void CPlavo_HView::OnConfigViewerDirectionalPattern() { ChooseExternal(PURPOSE_PATTERN_VIEWER); }
