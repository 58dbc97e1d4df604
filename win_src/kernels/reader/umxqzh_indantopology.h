// The #TOPOLOGY and #LINK_LIST sections of a step: the block chain and the
// link of each block, read against the step's #PARM section.
#pragma once

#include "umxqzh_blocklist.h"

class CUmxQZH_IndanParam;

class CUmxQZH_IndanTopology
{
public:
    CUmxQZH_IndanTopology();
    CUmxQZH_IndanTopology(const CUmxQZH_IndanTopology &other);
    virtual ~CUmxQZH_IndanTopology();
    // Copies the #PARM link and the chain; the chains share nothing.
    CUmxQZH_IndanTopology &operator=(const CUmxQZH_IndanTopology &other);

    void Clear();
    void SetParam(const CUmxQZH_IndanParam *param) { m_pParam = param; }
    const CUmxQZH_IndanParam *GetParam() const { return m_pParam; }

    void AddBlock(const char *text, CUmxLibError &status);
    void CheckDublicated(CUmxLibError &status) const { m_Blocks.CheckDublicated(status); }
    void CheckLinked(CUmxLibError &status) const { m_Blocks.CheckLinked(status); }
    // One "T n; x0; y0;" line; a port's link point decides its border.
    void ReadLinkLine(const char *line, CUmxLibError &status);
    void ResolveFilePaths(const char *folder) { m_Blocks.ResolveFilePaths(folder); }

    CUmxQZH_BlockList *GetBlockList() { return &m_Blocks; }
    const CUmxQZH_BlockList *GetBlockList() const { return &m_Blocks; }
    int GetBlockCount() const { return m_Blocks.GetCount(); }
    bool HasBlockList() const { return GetBlockCount() >= 0; }

private:
    void DecidePortBorder(CUmxQZH_BlockList &port, CUmxLibError &status) const;

    const CUmxQZH_IndanParam *m_pParam = nullptr;
    CUmxQZH_BlockList m_Blocks;
};
