// CImportGame: the party of an earlier game from its game record.
#include "CImportGame.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "CGameEffectList.h"
#include "CGameSprite.h"
#include "CResRef.h"
#include "CTessel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CFile.h"
#include "afx/CStringList.h"
#include "stream/ByteOrder.h"
#include "win32/Nls.h"

namespace {

// Header fields of the game record that the import reads.
constexpr DWORD OFFSET_PARTY_OFFSET = 0x20;
constexpr DWORD OFFSET_PARTY_COUNT = 0x24;
constexpr DWORD OFFSET_GLOBAL_OFFSET = 0x38;
constexpr DWORD OFFSET_GLOBAL_COUNT = 0x3C;
// Fields of a party record.
constexpr DWORD MEMBER_CREATURE_OFFSET = 4;
constexpr DWORD MEMBER_CREATURE_SIZE = 8;
constexpr DWORD MEMBER_RESREF = 12;
constexpr DWORD MEMBER_QUICK_WEAPON_SLOTS = 140;
constexpr DWORD MEMBER_QUICK_WEAPON_ABILITIES = 148;
constexpr DWORD MEMBER_QUICK_SPELLS = 156;
constexpr DWORD MEMBER_QUICK_ITEM_SLOTS = 180;
constexpr DWORD MEMBER_QUICK_ITEM_ABILITIES = 186;
constexpr DWORD MEMBER_NAME = 192;
// The value of a global variable (its m_nValue).
constexpr DWORD GLOBAL_VALUE = 40;
// The resource type of a game record, for the log line.
constexpr UINT RESTYPE_GAM = 1013;
// The name field of a global variable.
constexpr DWORD NAME_SIZE_BYTES = 32;

void LogRefusal(const CString& sSource, const char* szWhy, ULONGLONG nOffset)
{
    if (g_bLoggingOn) {
        g_logLine.Format("CImportGame: %s GAM (%u): %s at byte %llu\n", static_cast<LPCTSTR>(sSource),
            RESTYPE_GAM, szWhy, nOffset);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

// A text field of at most nSize bytes, up to its first zero byte.
CString FieldText(const BYTE* p, DWORD nSize)
{
    const void* pZero = std::memchr(p, 0, nSize);
    const DWORD nLength = pZero != nullptr ? static_cast<DWORD>(static_cast<const BYTE*>(pZero) - p) : nSize;
    return CString(reinterpret_cast<const char*>(p), static_cast<int>(nLength));
}

// TRUE when the 32-byte name field holds szName (letter case ignored) up to its first zero byte.
// Compared in place: a saved game holds hundreds of globals.
bool IsNamed(const BYTE* pField, const char* szName)
{
    DWORD i = 0;
    for (; szName[i] != '\0'; i++) {
        if (i == NAME_SIZE_BYTES || std::toupper(pField[i]) != std::toupper(static_cast<BYTE>(szName[i]))) {
            return false;
        }
    }
    return i == NAME_SIZE_BYTES || pField[i] == 0;
}

// TRUE when [nOffset, nOffset + nCount x nSize) lies inside nTotal bytes, in 64-bit arithmetic.
bool TableInside(DWORD nOffset, DWORD nCount, DWORD nSize, DWORD nTotal)
{
    const ULONGLONG nEnd = static_cast<ULONGLONG>(nOffset) + static_cast<ULONGLONG>(nCount) * nSize;
    return nEnd <= nTotal;
}

// The version bytes "V1.0", "V1.1", "V2.0" and "V2.1": the two digits as 16 x major + minor.
bool IsAcceptedVersion(const BYTE* pVersion)
{
    const BYTE nMajor = pVersion[1];
    const BYTE nMinor = pVersion[3];
    if (nMajor < '0' || nMajor > '9' || nMinor < '0' || nMinor > '9') {
        return false;
    }
    const int nCode = 16 * nMajor + nMinor - 816;
    return nCode == 16 || nCode == 17 || nCode == 32 || nCode == 33;
}

// Compares two names by character: unsigned bytes, or, with double-byte text on, a lead byte and
// its trail as one character (lead x 256 + trail). A lead byte at the end counts alone.
int CompareNames(const CString& a, const CString& b, bool bDoubleByte)
{
    const BYTE* pa = reinterpret_cast<const BYTE*>(static_cast<LPCTSTR>(a));
    const BYTE* pb = reinterpret_cast<const BYTE*>(static_cast<LPCTSTR>(b));
    const int na = a.GetLength();
    const int nb = b.GetLength();
    int ia = 0;
    int ib = 0;
    auto next = [bDoubleByte](const BYTE* p, int n, int& i) {
        unsigned c = p[i++];
        if (bDoubleByte && i < n && IsDBCSLeadByte(static_cast<BYTE>(c))) {
            c = c * 256 + p[i++];
        }
        return c;
    };
    while (ia < na && ib < nb) {
        const unsigned ca = next(pa, na, ia);
        const unsigned cb = next(pb, nb, ib);
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    if (ia < na) {
        return 1;
    }
    if (ib < nb) {
        return -1;
    }
    return 0;
}

} // namespace

CImportGame::CImportGame()
    : m_bImportFlag(0)
{
}

CImportGame::~CImportGame() = default;

BOOL CImportGame::ReadGame(const CString& sFolder)
{
    const CString sPath = sFolder + "\\Tavrel.gam";
    CFile file;
    if (!file.Open(sPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
        LogRefusal(sPath, "the file cannot be opened", 0);
        return FALSE;
    }
    const DWORD nLength = file.GetLength();
    std::vector<BYTE> aData(nLength);
    if (nLength != 0 && file.Read(aData.data(), nLength) != nLength) {
        LogRefusal(sPath, "the file cannot be read whole", 0);
        return FALSE;
    }
    file.Close();
    return ReadGameData(aData.data(), nLength, sPath);
}

BOOL CImportGame::ReadGameData(const BYTE* pData, DWORD nSize, const CString& sSource)
{
    // Header (180 bytes; only these fields are read):
    //   0x00  4  "GAME" (any letter case)
    //   0x04  4  version: letter, digit, point, digit (1.0, 1.1, 2.0 and 2.1 accepted)
    //   0x20  4  party table offset      0x24  4  party count
    //   0x38  4  global table offset     0x3C  4  global count
    // Party record (352 bytes): 0x00 u16 flags (0x800: not listed), 0x04 u32 creature data
    //   offset, 0x08 u32 its size, 0x0C the creature's resource name, 0x8C four u16 quick-weapon
    //   slots, 0x94 their abilities, 0x9C three 8-byte quick spells, 0xB4 three u16 quick-item
    //   slots, 0xBA their abilities, 0xC0 the name (32 bytes, zero-padded).
    // Global variable (84 bytes): 0x00 name (32 bytes), 0x28 s32 value.
    if (pData == nullptr || nSize < 8) {
        LogRefusal(sSource, "no signature", 0);
        return FALSE;
    }
    if (std::tolower(pData[0]) != 'g' || std::tolower(pData[1]) != 'a' || std::tolower(pData[2]) != 'm'
        || std::tolower(pData[3]) != 'e') {
        LogRefusal(sSource, "no \"GAME\" signature", 0);
        return FALSE;
    }
    if (!IsAcceptedVersion(pData + 4)) {
        LogRefusal(sSource, "a version other than 1.0, 1.1, 2.0 and 2.1", 4);
        return FALSE;
    }
    if (nSize < HEADER_SIZE) {
        LogRefusal(sSource, "the header does not fit", nSize);
        return FALSE;
    }
    const DWORD nPartyOffset = ReadUint32LE(pData + OFFSET_PARTY_OFFSET);
    const DWORD nPartyCount = ReadUint32LE(pData + OFFSET_PARTY_COUNT);
    const DWORD nGlobalOffset = ReadUint32LE(pData + OFFSET_GLOBAL_OFFSET);
    const DWORD nGlobalCount = ReadUint32LE(pData + OFFSET_GLOBAL_COUNT);
    if (nPartyCount == 0) {
        LogRefusal(sSource, "an empty party", OFFSET_PARTY_COUNT);
        return FALSE;
    }
    if (!TableInside(nPartyOffset, nPartyCount, PARTY_RECORD_SIZE, nSize)) {
        LogRefusal(sSource, "the party table leaves the file", nPartyOffset);
        return FALSE;
    }
    if (nGlobalCount != 0 && !TableInside(nGlobalOffset, nGlobalCount, GLOBAL_SIZE, nSize)) {
        LogRefusal(sSource, "the global table leaves the file", nGlobalOffset);
        return FALSE;
    }
    // Every member's creature data must lie inside the file before anything is kept.
    for (DWORD i = 0; i < nPartyCount; i++) {
        const BYTE* pRecord = pData + nPartyOffset + static_cast<size_t>(i) * PARTY_RECORD_SIZE;
        const DWORD nOffset = ReadUint32LE(pRecord + MEMBER_CREATURE_OFFSET);
        const DWORD nLength = ReadUint32LE(pRecord + MEMBER_CREATURE_SIZE);
        if (!TableInside(nOffset, 1, nLength, nSize)) {
            LogRefusal(sSource, "a member's creature data leaves the file",
                nPartyOffset + static_cast<ULONGLONG>(i) * PARTY_RECORD_SIZE + MEMBER_CREATURE_OFFSET);
            return FALSE;
        }
    }

    std::vector<CPartyRecord> aRecords(nPartyCount);
    std::vector<std::vector<BYTE>> aCreatures(nPartyCount);
    for (DWORD i = 0; i < nPartyCount; i++) {
        const BYTE* pRecord = pData + nPartyOffset + static_cast<size_t>(i) * PARTY_RECORD_SIZE;
        std::memcpy(aRecords[i].data(), pRecord, PARTY_RECORD_SIZE);
        const DWORD nOffset = ReadUint32LE(pRecord + MEMBER_CREATURE_OFFSET);
        const DWORD nLength = ReadUint32LE(pRecord + MEMBER_CREATURE_SIZE);
        aCreatures[i].assign(pData + nOffset, pData + nOffset + nLength);
    }
    BYTE bImport = 0;
    for (DWORD i = 0; i < nGlobalCount; i++) {
        const BYTE* pGlobal = pData + nGlobalOffset + static_cast<size_t>(i) * GLOBAL_SIZE;
        if (IsNamed(pGlobal, "SPRITE_IS_DEADVORLAN") && ReadInt32LE(pGlobal + GLOBAL_VALUE) != 0) {
            bImport = 1;
        }
    }

    m_aPartyRecords.swap(aRecords);
    m_aCreatureData.swap(aCreatures);
    m_bImportFlag = bImport;
    return TRUE;
}

CString CImportGame::GetPartyName(INT n) const
{
    return FieldText(m_aPartyRecords[static_cast<size_t>(n)].data() + MEMBER_NAME, NAME_SIZE);
}

CStringList* CImportGame::GetNameList() const
{
    const bool bDoubleByte = g_pTessel != nullptr && g_pTessel->m_bDBCSEnabled;
    CStringList* pList = nullptr;
    for (INT i = 0; i < GetPartyCount(); i++) {
        if ((ReadUint16LE(m_aPartyRecords[static_cast<size_t>(i)].data()) & FLAG_NOT_LISTED) != 0) {
            continue;
        }
        const CString sName = GetPartyName(i);
        if (sName.IsEmpty()) {
            continue;
        }
        if (pList == nullptr) {
            pList = new CStringList();
        }
        // Before the first name that compares greater, so equal names keep the file's order.
        POSITION pos = pList->GetHeadPosition();
        while (pos != nullptr) {
            const POSITION posHere = pos;
            if (CompareNames(pList->GetNext(pos), sName, bDoubleByte) > 0) {
                pos = posHere;
                break;
            }
        }
        if (pos != nullptr) {
            pList->InsertBefore(pos, sName);
        } else {
            pList->AddTail(sName);
        }
    }
    return pList;
}

LONG CImportGame::ImportCharacter(const CString& sName)
{
    for (INT i = 0; i < GetPartyCount(); i++) {
        if (GetPartyName(i) != sName) {
            continue;
        }
        const BYTE* pRecord = m_aPartyRecords[static_cast<size_t>(i)].data();
        const std::vector<BYTE>& aCreature = m_aCreatureData[static_cast<size_t>(i)];
        CGameSprite* pSprite = new CGameSprite(aCreature.data(), static_cast<DWORD>(aCreature.size()));
        if (pSprite == nullptr) {
            AssertionFailed(__LINE__, "CImportGame", "pSprite != NULL", nullptr);
        }
        if (pSprite->m_id == INVALID_INDEX) {
            // The creature data was refused: nothing is created.
            delete pSprite;
            return INVALID_INDEX;
        }
        pSprite->SetResRef(CResRef(pRecord + MEMBER_RESREF));
        pSprite->m_sName = sName;
        for (int k = 0; k < NUM_QUICK_WEAPONS; k++) {
            pSprite->FillItemButtonData(ReadUint16LE(pRecord + MEMBER_QUICK_WEAPON_SLOTS + 2 * k),
                ReadUint16LE(pRecord + MEMBER_QUICK_WEAPON_ABILITIES + 2 * k), &pSprite->m_quickWeapons[k]);
        }
        for (int k = 0; k < NUM_QUICK_SPELLS; k++) {
            pSprite->FillSpellButtonData(
                CResRef(pRecord + MEMBER_QUICK_SPELLS + CResRef::SIZE * k), &pSprite->m_quickSpells[k]);
        }
        for (int k = 0; k < NUM_QUICK_ITEMS; k++) {
            pSprite->FillItemButtonData(ReadUint16LE(pRecord + MEMBER_QUICK_ITEM_SLOTS + 2 * k),
                ReadUint16LE(pRecord + MEMBER_QUICK_ITEM_ABILITIES + 2 * k), &pSprite->m_quickItems[k]);
        }
        // The timed effects the creature data carried do not come along into the new game.
        pSprite->m_timedEffects.RemoveAllEffects(pSprite, nullptr, FALSE, FALSE, 0, 0);
        return pSprite->m_id;
    }
    return INVALID_INDEX;
}
