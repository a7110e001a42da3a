// TItemDerived: reading an item resource.
//
// Layout read (little-endian): header 114 bytes (TItemFile), abilities of 56 bytes at
// 114 + 56 × i, feature blocks of 48 bytes at table offset + 48 × index.
#include "TItemDerived.h"

#include "ReadFeatureResource.h"

bool TItemDerived::ReadFromStream(TMemoryStream* pStream, const AnsiString& sName)
{
    return ReadFeatureResource<TItemAbility>(*this, pStream, sName + ".ITM");
}
