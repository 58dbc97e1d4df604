// The graph view's commands that ask the user first: curve styles, colours,
// the external editor (and its start), saving under a new name and adding a
// signal file.
#include "umxsmatview.h"

#include "afxmessagebox.h"
#include "ccolordialog.h"
#include "cfiledialog.h"
#include "graphcommandids.h"
#include "mfcmessagemap.h"
#include "umxsmatcolorgraphdialog.h"
#include "umxsmatdoc.h"

#include <string>

void CUMXSMATView::OnConfigColorGraphics()
{
    CUMXSMATDoc *doc = GetDocument();
    if (!doc)
        return;
    CUmxSmatColorGraphDialog dialog;
    dialog.LoadStyles(doc->Styles);
    if (dialog.DoModal() != IDOK)
        return;
    dialog.StoreStyles(doc->Styles);
    CurvesChanged();
    ReloadGraphics();
    doc->Save();
    Recalculate();
}

void CUMXSMATView::OnConfigColor(long long CUMXSMATDoc::*color)
{
    CUMXSMATDoc *doc = GetDocument();
    if (!doc)
        return;
    CColorDialog dialog(static_cast<COLORREF>(doc->*color & 0xFFFFFFFF));
    if (dialog.DoModal() != IDOK)
        return;
    doc->*color = static_cast<long long>(dialog.GetColor());
    if (color == &CUMXSMATDoc::sDrawPointColor)
        doc->ApplyPointColor();
    doc->Save();
    Recalculate();
}

void CUMXSMATView::OnConfigEditor()
{
    CUMXSMATDoc *doc = GetDocument();
    if (!doc)
        return;
    CFileDialog dialog(TRUE, nullptr, "*", 0, nullptr, nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    doc->EditorFileName = dialog.GetPathName();
    // Edit runs the editor the user chose here, never one a document names.
    CUMXSMATDoc::SetUserEditor(doc->EditorFileName.c_str());
    doc->Save();
}

void CUMXSMATView::OnEditEdit()
{
    CUMXSMATDoc *doc = GetDocument();
    if (!doc || doc->EditDocument())
        return;
    // The default editor names a Windows program: on a system without a
    // text editor nothing starts, and the user needs to know and to choose.
    // The start is not tried again after the choice.
    AfxMessageBox("Please enter a name of the external editor", MB_ICONWARNING);
    OnConfigEditor();
}

void CUMXSMATView::OnFileSaveAs()
{
    CUMXSMATDoc *doc = GetDocument();
    if (!doc)
        return;
    const std::string extension = doc->Kind().extension;
    const std::string mask = "*." + extension;
    CFileDialog dialog(FALSE, extension.c_str(), mask.c_str(), 0, nullptr, nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    const std::string oldPath = doc->m_strPathName;
    doc->m_strPathName = dialog.GetPathName();
    doc->RebasePaths(oldPath.c_str());
    doc->Save();
    Recalculate();
}

void CUMXSMATView::OnEditAddcharacteristics()
{
    CUMXSMATDoc *doc = GetDocument();
    if (!doc)
        return;
    // The document's folder with '/', not '\': the dialog would take a
    // backslash as part of the name and start elsewhere.
    const AddFileTexts texts = AddDataFileTexts();
    const std::string start = doc->Folder() + "/" + texts.mask;
    CFileDialog dialog(TRUE, nullptr, start.c_str(), 0, texts.filter, nullptr);
    dialog.m_ofn.lpstrTitle = texts.title;
    if (dialog.DoModal() != IDOK)
        return;
    std::string added = dialog.GetPathName();
    doc->AddDataFile(added);
    CurvesChanged();
    ReloadGraphics();
    // The curve list opens with the new curve; without one the curve is
    // drawn at once.
    if (!DispatchCommand(this, ID_EDIT_DOCUMENT))
        Recalculate();
}
