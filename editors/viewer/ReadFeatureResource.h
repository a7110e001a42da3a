// ReadFeatureResource: fills a spell or item model from a whole resource held in memory.
//
// Layout read (little-endian): the header (TModel::SIZE bytes), the abilities
// (TAbility::SIZE bytes each) directly after it, feature blocks of 48 bytes at table offset
// + 48 × index. The two resource kinds share this layout and differ only in the sizes and in
// how their counts are read, which the model and ability classes carry.
#pragma once

#include <algorithm>

#include "CResRetrieve.h"
#include "TEffect.h"
#include "stream/CReadStream.h"
#include "vcl/Classes.h"

namespace FeatureResource {

// The block at table offset + 48 × nIndex (the index may be negative), or null when it is not
// inside the resource.
inline const BYTE* BlockAt(const CReadStream& data, DWORD nTable, LONGLONG nIndex, ULONGLONG& nOffset)
{
    const LONGLONG nAt = static_cast<LONGLONG>(nTable) + nIndex * static_cast<LONGLONG>(TEffect::SIZE);
    nOffset = nAt < 0 ? 0 : static_cast<ULONGLONG>(nAt);
    if (nAt < 0 || static_cast<ULONGLONG>(nAt) + TEffect::SIZE > data.Size()) {
        return nullptr;
    }
    return data.Data() + nAt;
}

} // namespace FeatureResource

// Clears the model, then reads the header, the abilities, the global blocks from the start of the
// feature-block table and each ability's blocks by its first index and count (a negative count
// reads as none). false, with the model empty and one line on standard error naming sFile, when
// the header, an ability or a block does not lie inside the resource.
template <class TAbility, class TModel>
bool ReadFeatureResource(TModel& model, TMemoryStream* pStream, const AnsiString& sFile)
{
    model.Clear();
    if (pStream == nullptr) {
        return false;
    }
    const CReadStream data(
        reinterpret_cast<const BYTE*>(pStream->Memory()), static_cast<DWORD>(pStream->Size()));
    if (data.Size() < TModel::SIZE) {
        FigviewLogBadData(sFile, "the header does not fit the resource", data.Size());
        return false;
    }
    model.Assign(data.Data());
    const int nAbilities = std::max(0, model.GetAbilityCount());
    const int nGlobals = std::max(0, model.GetGlobalCount());
    const DWORD nTable = model.GetFeatureOffset();
    if (TModel::SIZE + static_cast<ULONGLONG>(nAbilities) * TAbility::SIZE > data.Size()) {
        FigviewLogBadData(sFile, "the abilities do not fit the resource", 0x68);
        model.Clear();
        return false;
    }
    for (int i = 0; i < nAbilities; i++) {
        TAbility* pAbility = new TAbility();
        pAbility->Assign(data.Data() + TModel::SIZE + static_cast<DWORD>(i) * TAbility::SIZE);
        model.SetAbility(i, pAbility);
    }
    ULONGLONG nOffset = 0;
    for (int i = 0; i < nGlobals; i++) {
        const BYTE* pBlock = FeatureResource::BlockAt(data, nTable, i, nOffset);
        if (pBlock == nullptr) {
            FigviewLogBadData(sFile, "a global feature block does not fit the resource", nOffset);
            model.Clear();
            return false;
        }
        TEffect* pEffect = new TEffect();
        pEffect->Assign(pBlock);
        model.SetEffect(i, pEffect);
    }
    for (int a = 0; a < model.AbilityCount(); a++) {
        TAbility* pAbility = model.GetAbility(a);
        const int nBlocks = std::max(0, pAbility->GetBlockCount());
        const int nFirst = pAbility->GetFirstBlock();
        for (int k = 0; k < nBlocks; k++) {
            const BYTE* pBlock =
                FeatureResource::BlockAt(data, nTable, static_cast<LONGLONG>(nFirst) + k, nOffset);
            if (pBlock == nullptr) {
                FigviewLogBadData(sFile, "an ability's feature block does not fit the resource", nOffset);
                model.Clear();
                return false;
            }
            TEffect* pEffect = new TEffect();
            pEffect->Assign(pBlock);
            pAbility->SetEffect(k, pEffect);
        }
    }
    return true;
}
