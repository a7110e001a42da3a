// TItemDerived: reading an item resource.
//
// Layout read (little-endian): header 114 bytes (TItemFile), abilities of 56 bytes at
// 114 + 56 × i, feature blocks of 48 bytes at table offset + 48 × index.
#include "TItemDerived.h"

#include <algorithm>

#include "CResRetrieve.h"
#include "stream/CReadStream.h"

namespace {

// The block at table offset + 48 × nIndex (the index may be negative), or null when it is not
// inside the resource.
const BYTE* BlockAt(const CReadStream& data, DWORD nTable, LONGLONG nIndex, ULONGLONG& nOffset)
{
    const LONGLONG nAt = static_cast<LONGLONG>(nTable) + nIndex * static_cast<LONGLONG>(TEffect::SIZE);
    nOffset = nAt < 0 ? 0 : static_cast<ULONGLONG>(nAt);
    if (nAt < 0 || static_cast<ULONGLONG>(nAt) + TEffect::SIZE > data.Size()) {
        return nullptr;
    }
    return data.Data() + nAt;
}

} // namespace

bool TItemDerived::ReadFromStream(TMemoryStream* pStream, const AnsiString& sName)
{
    Clear();
    const AnsiString sFile = sName + ".ITM";
    if (pStream == nullptr) {
        return false;
    }
    const CReadStream data(
        reinterpret_cast<const BYTE*>(pStream->Memory()), static_cast<DWORD>(pStream->Size()));
    if (data.Size() < SIZE) {
        FigviewLogBadData(sFile, "the header does not fit the resource", data.Size());
        return false;
    }
    Assign(data.Data());
    const int nAbilities = std::max(0, GetAbilityCount());
    const int nGlobals = std::max(0, GetGlobalCount());
    const DWORD nTable = GetFeatureOffset();
    if (SIZE + static_cast<ULONGLONG>(nAbilities) * TItemAbilityFile::SIZE > data.Size()) {
        FigviewLogBadData(sFile, "the abilities do not fit the resource", 0x68);
        Clear();
        return false;
    }
    for (int i = 0; i < nAbilities; i++) {
        TItemAbility* pAbility = new TItemAbility();
        pAbility->Assign(data.Data() + SIZE + static_cast<DWORD>(i) * TItemAbilityFile::SIZE);
        SetAbility(i, pAbility);
    }
    ULONGLONG nOffset = 0;
    for (int i = 0; i < nGlobals; i++) {
        const BYTE* pBlock = BlockAt(data, nTable, i, nOffset);
        if (pBlock == nullptr) {
            FigviewLogBadData(sFile, "a global feature block does not fit the resource", nOffset);
            Clear();
            return false;
        }
        TEffect* pEffect = new TEffect();
        pEffect->Assign(pBlock);
        SetEffect(i, pEffect);
    }
    for (int a = 0; a < AbilityCount(); a++) {
        TItemAbility* pAbility = GetAbility(a);
        const int nBlocks = std::max(0, pAbility->GetBlockCount());
        const int nFirst = pAbility->GetFirstBlock();
        for (int k = 0; k < nBlocks; k++) {
            const BYTE* pBlock = BlockAt(data, nTable, static_cast<LONGLONG>(nFirst) + k, nOffset);
            if (pBlock == nullptr) {
                FigviewLogBadData(sFile, "an ability's feature block does not fit the resource", nOffset);
                Clear();
                return false;
            }
            TEffect* pEffect = new TEffect();
            pEffect->Assign(pBlock);
            pAbility->SetEffect(k, pEffect);
        }
    }
    return true;
}
