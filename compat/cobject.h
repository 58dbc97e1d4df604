// Root of the MFC-style class tree.
#pragma once

struct MfcMessageMap;

class CObject
{
public:
    virtual ~CObject();
    // Adds this class's handlers; the most derived class fills the map.
    virtual void UmxBuildMessageMap(MfcMessageMap &map);
};
