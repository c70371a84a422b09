#include "utils/core/uniqueid.h"

namespace {
// Used on the GUI thread only.
int LastIdentity = 0;
} // namespace

BRUtil_UniqueID::BRUtil_UniqueID(bool take)
    : m_ID(take ? ++LastIdentity : -1)
{
}
