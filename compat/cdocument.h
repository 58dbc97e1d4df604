// A document: the file it came from. The hooks are never called by the
// layer; derived documents override the ones they need.
#pragma once

#include "cobject.h"
#include "mfctypes.h"

#include <string>

class CDocument : public CObject
{
public:
    CDocument();
    ~CDocument() override;

    virtual BOOL OnNewDocument();
    virtual void DeleteContents();
    virtual BOOL SaveModified();
    virtual void OnChangedViewList();
    virtual void OnCloseDocument();
    virtual void PreCloseFrame();
    virtual void UpdateFrameCounts();

    // Full path of the document file and its file name, in the local 8-bit
    // encoding.
    std::string m_strPathName;
    std::string m_strTitle;
};
