// Steps the block set-ups of the node sets share.
#pragma once

#include "umxliberror.h"

class CUmxQZH_BlockList;

namespace umxsetup {

// False when an earlier step failed or, with the status set, when there is
// no block.
inline bool CanSetUp(CUmxLibError &status, const CUmxQZH_BlockList *block)
{
    if (status.IsError())
        return false;
    if (!block) {
        status.SetErrorText("Init Diel Node pointer is NULL");
        return false;
    }
    return true;
}

}  // namespace umxsetup
