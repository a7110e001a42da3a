// CVariableHash: a table of game variables by name (the area's variables and named objects, the
// game's globals, a creature's locals), open addressing with linear probing, keyed by the name
// with spaces removed and upper-cased; it doubles when full.
#pragma once

#include <cstddef>

#include "CVariable.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CGameSprite;

class CVariableHash {
public:
    // Characters of a name (and of the string field).
    static constexpr size_t NAME_LENGTH = 32;
    // The per-position multipliers of the hash.
    static const DWORD MULTIPLIERS[NAME_LENGTH];

    explicit CVariableHash(LONG nTableEntries);
    ~CVariableHash();

    CVariableHash(const CVariableHash&) = delete;
    CVariableHash& operator=(const CVariableHash&) = delete;

    BOOL AddKey(CVariable& var);
    CVariable* FindKey(CString name);
    void ClearAll();
    // *pnCount = used records; when not 0, *ppData is a new array of them (slot order) that the
    // caller frees with delete[].
    void Marshal(CVariable** ppData, WORD* pnCount);
    // Turns the table (a creature's locals) into set-local-variable effects on the creature's
    // equipped list, removing the older ones first.
    void MarshalLocalsToEffects(CGameSprite* pSprite);

    // The key of a name: spaces removed, a-z upper-cased (never a double-byte character's bytes).
    static CString Normalize(const CString& sName);
    // The slot of a normalised key in this table (its first 32 characters count).
    LONG Hash(const char* pKey, size_t nLength) const;
    // Makes the table nNewEntries records and adds the used records again, in old slot order.
    void Resize(LONG nNewEntries);
    // The number of used records.
    LONG GetUsedCount() const;

    CVariable* m_pTable;
    LONG m_nTableEntries;

private:
    // The slot's name equals the key (compared over at most 32 characters).
    static BOOL SameName(const CVariable& slot, const char* pKey, size_t nLength);
};
