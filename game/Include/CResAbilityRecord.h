// CResAbilityRecord: what the item and spell kinds (CResItem, CResSpell) share: an 8-byte
// signature, a 0x72-byte header naming an ability table and a feature-block table, and a run of
// the record's own feature blocks (an item's equipping blocks, a spell's casting blocks) at the
// start of the feature table.
//
// The header fields it reads (little-endian): 0x64 u32 offset of the ability table, 0x68 u16
// number of abilities, 0x6A u32 offset of the feature-block table, 0x70 u16 number of the
// record's own blocks. An ability record holds its block count at 0x1E and the index of its
// first block at 0x20 (u16 each).
//
// Parse checks: exactly the signature (silently); then data shorter than the header, an ability
// table or a run of own blocks leaving the data (one line in the error log with the byte offset).
// An ability's own run is checked when it is reached.
//
// Threads: the parse and its forgetting run under m_critSect (CRes::DemandParsed and
// ReleaseParsed); accessors are used while a demand is held.
#pragma once

#include "CItemEffectView.h"
#include "CRes.h"
#include "PlTypes.h"

class CResAbilityRecord : public CRes {
public:
    static constexpr DWORD HEADER_SIZE = 0x72;
    static constexpr DWORD EFFECT_SIZE = CItemEffectView::SIZE;

    // CRes::Demand, then the parse unless parsed and another demand holds it too. The bytes when
    // parsed, else null (balance with Release either way).
    void* Demand();
    // CRes::Release; the last release forgets the parse.
    LONG Release();
    // With null data the parsed flag, nothing changed. Otherwise the signature and size checks
    // above: TRUE with the tables set, FALSE with the parsed flag left as it was.
    BOOL Parse(void* pData);
    // Parses m_pData as it stands, under the lock (for code that places the bytes itself).
    BOOL ParseLoaded();

    // The header's ability count (0 while not parsed).
    int GetAbilityCount() const;
    // Feature block m of ability n (m below that ability's block count, the run inside the data).
    CItemEffectView GetAbilityEffect(int n, int m) const;
    // Ability n's block count; 0 for a bad n, or when its run of blocks leaves the data.
    int GetAbilityEffectCount(int n) const;

    // Parses run since construction (a second demand does not parse again): for tests.
    LONG GetParseCount() const { return m_nParses; }

    // ---- fields ------------------------------------------------------------------------------
    BOOL m_bParsed;

protected:
    // szSignature: the 8 signature bytes; szKind: the kind's name in log lines; szOwnBlocks: what
    // the record's own blocks are called there; nAbilitySize: bytes of an ability record.
    CResAbilityRecord(DWORD nID, const char* szSignature, const char* szKind, const char* szOwnBlocks,
        DWORD nAbilitySize);
    ~CResAbilityRecord() override;

    // The header bytes (null while not parsed).
    const BYTE* HeaderBytes() const { return m_bParsed ? m_pHeader : nullptr; }
    // Ability record n's bytes, n below the ability count; null otherwise.
    const BYTE* AbilityBytes(int n) const;
    // Own block n, counted from the first block of the feature table.
    CItemEffectView OwnEffect(int n) const;
    // The number of own blocks; -1 while not parsed.
    int OwnEffectCount() const;

private:
    void ForgetParse();
    void LogRefusal(DWORD nOffset, const char* szFault) const;

    const char* m_szSignature;
    const char* m_szKind;
    const char* m_szOwnBlocks;
    DWORD m_nAbilitySize;

    const BYTE* m_pHeader; // the bytes while parsed
    DWORD m_nSize; // bytes present while parsed
    DWORD m_nAbilityOffset;
    DWORD m_nFeatureOffset;
    WORD m_nAbilityCount;
    WORD m_nOwnCount;
    LONG m_nParses;
};
