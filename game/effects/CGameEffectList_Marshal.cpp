// CGameEffectList: the list as effect records, for the creature record, saved games and the
// projectile's area record. Lists are arrays of one record form with no header: 264-byte blocks
// ("EFF V2.0", written by this program) or 48-byte item-effect records (read only).
#include "CGameEffectList.h"

#include <cstddef>

#include "CGameEffect.h"
#include "EffectTiming.h"
#include "TsLog.h"
#include "afx/CPoint.h"

namespace {

// One call reads at most this many records.
constexpr DWORD MARSHAL_MAX_RECORDS = 32767;

void MarshalLogLine(const CString& sLine)
{
    LogLineEndedWhenOn(&g_logFile, sLine);
}

// An effect that is over is not written: a done one, or a running timed one whose end tick has
// come. It carries nothing (the next pass ends it without applying it), and a list read back from
// it would drop it in its first pass, so that what is written, read and written again would lose
// it on the way.
BOOL MarshalSkips(const CGameEffect* pEffect, BOOL bOnlyTiming9, BOOL bSkipTiming2, DWORD nNow)
{
    if (pEffect->m_done
        || (pEffect->m_timing == CGameEffect::TIMING_ABSOLUTE && nNow >= pEffect->m_duration)) {
        return TRUE;
    }
    if (bOnlyTiming9) {
        return pEffect->m_timing != CGameEffect::TIMING_PERMANENT_SAVED;
    }
    return bSkipTiming2 && pEffect->m_timing == CGameEffect::TIMING_EQUIPPED;
}

// How many effects ahead of the one being written the walk asks for blocks.
constexpr int MARSHAL_PREFETCH_AHEAD = 4;

// The bytes of a block that the writer reads: its fields, up to the reserved area at its end.
constexpr DWORD MARSHAL_FIELD_BYTES = offsetof(CGameEffectBase, m_reserved2);

// Asks for the cache lines of an effect's fields. Inlined: as a call of its own, which changes
// nothing the compiler can see, it would be dropped.
[[gnu::always_inline]] inline void PrefetchBlock(const CGameEffect* pEffect)
{
    const char* pBlock = reinterpret_cast<const char*>(static_cast<const CGameEffectBase*>(pEffect));
    for (DWORD nOffset = 0; nOffset < MARSHAL_FIELD_BYTES; nOffset += 64) {
        __builtin_prefetch(pBlock + nOffset);
    }
    __builtin_prefetch(pBlock + MARSHAL_FIELD_BYTES - 1);
}

} // namespace

LONG CGameEffectList::Marshal(BYTE** ppData, BOOL bOnlyTiming9, BOOL bSkipTiming2)
{
    // The clock does not move while the list is written.
    const DWORD nNow = EffectTiming::Now();
    DWORD nCount = 0;
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        if (!MarshalSkips(static_cast<const CGameEffect*>(GetNext(pos)), bOnlyTiming9, bSkipTiming2, nNow)) {
            nCount++;
        }
    }
    *ppData = nullptr;
    if (nCount == 0) {
        return 0;
    }
    const DWORD nSize = nCount * CGameEffectBase::SIZE;
    BYTE* pOut = new BYTE[nSize];
    BYTE* p = pOut;
    // Effects lie apart on the heap: a second walk a few effects ahead asks for their blocks
    // while this one is written.
    POSITION posAhead = GetHeadPosition();
    for (int n = 0; n < MARSHAL_PREFETCH_AHEAD && posAhead != nullptr; n++) {
        PrefetchBlock(static_cast<const CGameEffect*>(GetNext(posAhead)));
    }
    pos = GetHeadPosition();
    while (pos != nullptr) {
        const CGameEffect* pEffect = static_cast<const CGameEffect*>(GetNext(pos));
        if (posAhead != nullptr) {
            PrefetchBlock(static_cast<const CGameEffect*>(GetNext(posAhead)));
        }
        if (!MarshalSkips(pEffect, bOnlyTiming9, bSkipTiming2, nNow)) {
            pEffect->WriteRecord(p);
            p += CGameEffectBase::SIZE;
        }
    }
    *ppData = pOut;
    return static_cast<LONG>(nSize);
}

void CGameEffectList::Unmarshal(const BYTE* pData, DWORD nSize, CGameSprite* pSprite, BOOL bEffV2)
{
    if (pData == nullptr || nSize == 0) {
        return;
    }
    const DWORD nRecord = bEffV2 ? CGameEffectBase::SIZE : ITEM_EFFECT::SIZE;
    if (nSize % nRecord != 0) {
        CString sLine;
        sLine.Format("CGameEffectList: %u bytes after the last whole effect record left out",
            static_cast<unsigned>(nSize % nRecord));
        MarshalLogLine(sLine);
    }
    DWORD nCount = nSize / nRecord;
    if (nCount > MARSHAL_MAX_RECORDS) {
        nCount = MARSHAL_MAX_RECORDS;
    }
    for (DWORD n = 0; n < nCount; n++) {
        const BYTE* pRecord = pData + n * nRecord;
        CGameEffect* pEffect = nullptr;
        if (bEffV2) {
            pEffect = CGameEffect::CreateFromBytes(pRecord, nRecord);
        } else {
            ITEM_EFFECT record;
            ReadItemEffect(pRecord, nRecord, record);
            pEffect = CGameEffect::CreateEffect(&record, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
        }
        if (pEffect == nullptr) {
            CString sLine;
            sLine.Format("CGameEffectList: effect record %u skipped (no effect class)", static_cast<unsigned>(n));
            MarshalLogLine(sLine);
            continue;
        }
        AddTail(pEffect);
        if (!bEffV2 && pSprite != nullptr) {
            pEffect->OnLoad(pSprite);
        }
    }
}
