/*
 * Default hooks of a document: the two that return a value report success and the rest have empty
 * bodies.
 */
#include "cdocument.h"

CDocument::CDocument() = default;

CDocument::~CDocument() = default;

BOOL CDocument::OnNewDocument()
{
    return TRUE;
}

void CDocument::DeleteContents()
{
}

BOOL CDocument::SaveModified()
{
    return TRUE;
}

void CDocument::OnChangedViewList()
{
}

void CDocument::OnCloseDocument()
{
}

void CDocument::PreCloseFrame()
{
}

void CDocument::UpdateFrameCounts()
{
}
