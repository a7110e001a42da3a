// TSpellDerived: reading a spell resource.
//
// Layout read (little-endian): header 114 bytes (TSpellFile), abilities of 40 bytes at
// 114 + 40 × i, feature blocks of 48 bytes at table offset + 48 × index.
#include "TSpellDerived.h"

#include "ReadFeatureResource.h"

bool TSpellDerived::ReadFromStream(TMemoryStream* pStream, const AnsiString& sName)
{
    return ReadFeatureResource<TSpellAbility>(*this, pStream, sName + ".SPL");
}
