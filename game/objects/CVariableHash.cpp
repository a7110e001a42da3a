// CVariableHash: a table of game variables by name.
#include "CVariableHash.h"

#include <cstring>

#include "CGameEffect.h"
#include "CGameEffectList.h"
#include "CGameSprite.h"
#include "win32/Nls.h"

namespace {

// Opcode of the effect that sets a creature's local variable again when applied.
constexpr WORD EFFECT_SET_LOCAL_VARIABLE = 187;

// The length of a 32-character field (up to its first NUL).
size_t FieldLength(const char* pField)
{
    const void* pNul = memchr(pField, 0, CVariableHash::NAME_LENGTH);
    return pNul != nullptr ? static_cast<size_t>(static_cast<const char*>(pNul) - pField) : CVariableHash::NAME_LENGTH;
}

} // namespace

const DWORD CVariableHash::MULTIPLIERS[NAME_LENGTH] = { 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59,
    61, 67, 71, 73, 79, 83, 89, 91, 93, 97, 101, 103, 107, 113, 127 };

CVariableHash::CVariableHash(LONG nTableEntries)
    : m_pTable(new CVariable[nTableEntries > 0 ? nTableEntries : 1])
    , m_nTableEntries(nTableEntries > 0 ? nTableEntries : 1)
{
}

CVariableHash::~CVariableHash() { delete[] m_pTable; }

namespace {

// The key of the nLength characters at pName, written to pOut (room for nLength): spaces dropped,
// a-z upper-cased (never the trail byte of a double-byte character). Returns the key's length.
int NormalizeInto(const char* pName, int nLength, char* pOut)
{
    int nOut = 0;
    for (int i = 0; i < nLength; i++) {
        const char c = pName[i];
        if (c != ' ') {
            pOut[nOut++] = c;
        }
    }
    for (int i = 0; i < nOut; i++) {
        const BYTE b = static_cast<BYTE>(pOut[i]);
        // Lead bytes of double-byte characters all lie above 0x80.
        if (b >= 0x80 && IsDBCSLeadByte(b) && i + 1 < nOut) {
            i++;
        } else if (b >= 'a' && b <= 'z') {
            pOut[i] = static_cast<char>(b - ('a' - 'A'));
        }
    }
    return nOut;
}

} // namespace

CString CVariableHash::Normalize(const CString& sName)
{
    CString sKey;
    const int nLength = sName.GetLength();
    char* pOut = sKey.GetBuffer(nLength);
    const int nOut = NormalizeInto(static_cast<const char*>(sName), nLength, pOut);
    sKey.ReleaseBuffer(nOut);
    return sKey;
}

LONG CVariableHash::Hash(const char* pKey, size_t nLength) const
{
    DWORD sum = 0;
    DWORD product = 1;
    const DWORD nEntries = static_cast<DWORD>(m_nTableEntries);
    // A table of a power of two entries (the usual sizes) takes the remainders as masks: the same
    // values without a division per byte.
    const DWORD nMask = nEntries - 1;
    const bool bPowerOfTwo = (nEntries & nMask) == 0;
    for (size_t i = 0; i < nLength && i < NAME_LENGTH; i++) {
        // Each byte widened as a signed 8-bit value, whatever char is.
        const DWORD c = static_cast<DWORD>(static_cast<LONG>(static_cast<signed char>(pKey[i])));
        const DWORD b = (c % 47) * MULTIPLIERS[i];
        sum += b;
        product *= bPowerOfTwo ? (b & nMask) : (b % nEntries);
    }
    return static_cast<LONG>(bPowerOfTwo ? ((sum + product) & nMask) : ((sum + product) % nEntries));
}

BOOL CVariableHash::SameName(const CVariable& slot, const char* pKey, size_t nLength)
{
    const size_t nCompared = nLength < NAME_LENGTH ? nLength : NAME_LENGTH;
    return FieldLength(slot.m_name) == nCompared && memcmp(slot.m_name, pKey, nCompared) == 0;
}

BOOL CVariableHash::AddKey(CVariable& var)
{
    // The normalised name goes back into the caller's record (it is never longer than the name).
    char aKey[NAME_LENGTH];
    const size_t nLength = static_cast<size_t>(
        NormalizeInto(var.m_name, static_cast<int>(FieldLength(var.m_name)), aKey));
    memset(var.m_name, 0, NAME_LENGTH);
    memcpy(var.m_name, aKey, nLength);
    if (nLength == 0) {
        return FALSE;
    }
    const LONG nStart = Hash(var.m_name, nLength);
    LONG nSlot = nStart;
    do {
        CVariable& slot = m_pTable[nSlot];
        if (slot.m_name[0] == 0 || SameName(slot, var.m_name, nLength)) {
            slot = var;
            return TRUE;
        }
        nSlot = (nSlot + 1) % m_nTableEntries;
    } while (nSlot != nStart);
    // Full: twice the entries, then the new record.
    Resize(m_nTableEntries * 2);
    return AddKey(var);
}

CVariable* CVariableHash::FindKey(CString name)
{
    const CString sKey = Normalize(name);
    if (sKey.IsEmpty()) {
        return nullptr;
    }
    const char* pKey = sKey;
    const size_t nLength = static_cast<size_t>(sKey.GetLength());
    const LONG nStart = Hash(pKey, nLength);
    LONG nSlot = nStart;
    do {
        CVariable& slot = m_pTable[nSlot];
        if (slot.m_name[0] == 0) {
            return nullptr;
        }
        if (SameName(slot, pKey, nLength)) {
            return &slot;
        }
        nSlot = (nSlot + 1) % m_nTableEntries;
    } while (nSlot != nStart);
    return nullptr;
}

void CVariableHash::Resize(LONG nNewEntries)
{
    CVariable* pOld = m_pTable;
    const LONG nOldEntries = m_nTableEntries;
    m_pTable = new CVariable[nNewEntries];
    m_nTableEntries = nNewEntries;
    for (LONG i = 0; i < nOldEntries; i++) {
        if (pOld[i].m_name[0] != 0) {
            AddKey(pOld[i]);
        }
    }
    delete[] pOld;
}

void CVariableHash::ClearAll()
{
    for (LONG i = 0; i < m_nTableEntries; i++) {
        if (m_pTable[i].m_name[0] != 0) {
            m_pTable[i].Clear();
        }
    }
}

LONG CVariableHash::GetUsedCount() const
{
    LONG nUsed = 0;
    for (LONG i = 0; i < m_nTableEntries; i++) {
        if (m_pTable[i].m_name[0] != 0) {
            nUsed++;
        }
    }
    return nUsed;
}

void CVariableHash::Marshal(CVariable** ppData, WORD* pnCount)
{
    const LONG nUsed = GetUsedCount();
    // A count that does not fit the record's field is the caller's to refuse (GetUsedCount).
    *pnCount = static_cast<WORD>(nUsed);
    if (nUsed == 0) {
        return;
    }
    CVariable* pData = new CVariable[nUsed];
    LONG nOut = 0;
    for (LONG i = 0; i < m_nTableEntries; i++) {
        if (m_pTable[i].m_name[0] != 0) {
            pData[nOut++] = m_pTable[i];
        }
    }
    *ppData = pData;
}

void CVariableHash::MarshalLocalsToEffects(CGameSprite* pSprite)
{
    pSprite->m_equipedEffects.RemoveAllOfType(pSprite, EFFECT_SET_LOCAL_VARIABLE, nullptr);
    for (LONG i = 0; i < m_nTableEntries; i++) {
        const CVariable& var = m_pTable[i];
        if (var.m_name[0] == 0) {
            continue;
        }
        ITEM_EFFECT record;
        CGameEffect::ClearItemEffect(&record, EFFECT_SET_LOCAL_VARIABLE);
        CGameEffect* pEffect = CGameEffect::CreateEffect(&record, pSprite->m_pos, pSprite->m_id, CPoint(-1, -1), -1);
        if (pEffect == nullptr) {
            continue;
        }
        pEffect->SetBlockDword(0x14, static_cast<DWORD>(var.m_nValue));
        pEffect->SetBlockDword(0x18, var.m_dwData);
        pEffect->SetBlockDword(0x1C, 9);
        pEffect->SetBlockDword(0x40, 1);
        pEffect->SetBlockDword(0x54, var.m_wData1);
        pEffect->SetBlockDword(0x58, var.m_wData2);
        pEffect->SetBlockDword(0x5C, static_cast<DWORD>(static_cast<LONG>(var.m_dValue)));
        // The string travels as up to three resource names of 8 characters.
        const size_t nString = FieldLength(var.m_string);
        BYTE name[8];
        static const DWORD STRING_OFFSETS[3] = { 0x28, 0x68, 0x70 };
        for (size_t nPart = 0; nPart < 3; nPart++) {
            if (nPart > 0 && nString <= nPart * 8) {
                break;
            }
            memset(name, 0, sizeof(name));
            for (size_t j = 0; j < 8 && nPart * 8 + j < nString; j++) {
                name[j] = static_cast<BYTE>(var.m_string[nPart * 8 + j]);
            }
            pEffect->SetBlockBytes(STRING_OFFSETS[nPart], name, 8);
        }
        pEffect->SetBlockBytes(0xA0, reinterpret_cast<const BYTE*>(var.m_name), NAME_LENGTH);
        pSprite->AddEffect(pEffect, 1, TRUE, FALSE);
    }
}
