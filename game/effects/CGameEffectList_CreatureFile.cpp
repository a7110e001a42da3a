// CGameEffectList: the creature file's effect section
// (TEMPORARY (the effects-and-projectiles issue); see the header).
#include "CGameEffectList.h"

#include <vector>

#include "CGameEffect.h"
#include "afx/CPoint.h"

// Turns the effect list into an array of fixed-size records and back, and tells whether an effect
// id is present. The bV2 flag picks the record form and must be the same for writing and reading,
// since no header tells the forms apart. Reading appends without clearing, so records keep their
// order behind effects already in the list. Writing leaves the list unchanged and hands out a new
// array.
void CGameEffectList::Unmarshal(const BYTE* pData, DWORD nSize, CGameSprite* /*pSprite*/, BOOL bV2)
{
    m_nUnmarshalCalls++;
    if (pData == nullptr) {
        return;
    }
    const DWORD nRecord = bV2 ? CGameEffectBase::SIZE : ITEM_EFFECT::SIZE;
    // The test on the remaining bytes drops a short tail: with 48-byte records and nSize 100,
    // offsets 0 and 48 are read and the 4 bytes at 96 are not.
    for (DWORD nOffset = 0; nSize - nOffset >= nRecord && nOffset < nSize; nOffset += nRecord) {
        CGameEffect* pEffect = nullptr;
        if (bV2) {
            pEffect = CGameEffect::CreateFromBytes(pData + nOffset, nRecord);
        } else {
            ITEM_EFFECT record;
            ReadItemEffect(pData + nOffset, nRecord, record);
            pEffect = CGameEffect::CreateEffect(&record, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
        }
        // A record that yields no effect is skipped, and those behind it are still read.
        if (pEffect != nullptr) {
            AddTail(pEffect);
        }
    }
}

DWORD CGameEffectList::Marshal(BYTE** ppData, BOOL bV2, BOOL bOnlyTiming9, BOOL bSkipTiming2)
{
    // Chosen first, because the array size depends on how many effects pass the filters.
    std::vector<const CGameEffect*> aChosen;
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        const CGameEffect* pEffect = static_cast<const CGameEffect*>(GetNext(pos));
        if ((bOnlyTiming9 && pEffect->m_timing != 9) || (bSkipTiming2 && pEffect->m_timing == 2)) {
            continue;
        }
        aChosen.push_back(pEffect);
    }
    *ppData = nullptr;
    // An empty selection gives size 0 and a null pointer; otherwise the caller owns the array and
    // frees it with delete[].
    if (aChosen.empty()) {
        return 0;
    }
    const DWORD nRecord = bV2 ? CGameEffectBase::SIZE : ITEM_EFFECT::SIZE;
    const DWORD nSize = nRecord * static_cast<DWORD>(aChosen.size());
    BYTE* pOut = new BYTE[nSize];
    BYTE* p = pOut;
    for (const CGameEffect* pEffect : aChosen) {
        if (bV2) {
            pEffect->WriteBlock(p);
        } else {
            ITEM_EFFECT record;
            // The casts keep only the bits that fit the record: a power of 257 would be stored as
            // 1.
            CGameEffect::ClearItemEffect(&record, static_cast<WORD>(pEffect->m_effectId));
            record.target = static_cast<BYTE>(pEffect->m_targetType);
            record.power = static_cast<BYTE>(pEffect->m_power);
            record.param1 = pEffect->m_param1;
            record.param2 = pEffect->m_param2;
            record.timing = static_cast<WORD>(pEffect->m_timing);
            record.duration = pEffect->m_duration;
            record.probabilityHigh = static_cast<BYTE>(pEffect->m_probabilityHigh);
            record.probabilityLow = static_cast<BYTE>(pEffect->m_probabilityLow);
            pEffect->m_resource.CopyToBytes(record.resource);
            record.diceCountMaxLevel = pEffect->m_diceCount;
            record.diceSidesMinLevel = pEffect->m_diceSides;
            record.saveType = pEffect->m_saveType;
            record.saveBonus = pEffect->m_saveBonus;
            record.special = pEffect->m_special;
            WriteItemEffect(record, p);
        }
        p += nRecord;
    }
    *ppData = pOut;
    return nSize;
}

BOOL CGameEffectList::HasEffectType(DWORD effectId)
{
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        if (static_cast<const CGameEffect*>(GetNext(pos))->m_effectId == effectId) {
            return TRUE;
        }
    }
    return FALSE;
}
