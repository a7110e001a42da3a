// CGameSprite: the creature file ("CRE V1.0", resource type 1009): reading it into a creature,
// writing a creature back, the item part of the file, and releasing what a file loaded.
//
// Layout (little-endian; offsets from the start of the data):
//   0x000    8  "CRE V1.0"
//   0x008  616  the kept header (m_baseStats), read and written as it stands
//   0x270    6  identity: allegiance, general, race, class, specific, gender
//   0x276    5  the five object-specifier bytes
//   0x27B    1  alignment
//   0x27C    4  instance number (written; the reader uses the creature's own id)
//   0x280   32  script name, zero-padded
//   0x2A0  4+4  known spells: offset, count (12-byte records: name, level index, kind)
//   0x2A8  4+4  memorisation records: offset, count (16 bytes: level index, slots, slots after
//               effects, kind, first memorised index, memorised count)
//   0x2B0  4+4  memorised spells: offset, count (12 bytes: name, flags, 2 bytes 0)
//   0x2B8    4  offset of the item slot table (80 bytes: 40 signed words)
//   0x2BC  4+4  item records: offset, count (20 bytes)
//   0x2C4  4+4  effect records: offset, count (48 bytes when 0x033 is 0, else 264)
//   0x2CC    8  dialog
// The writer lays the sections out after the header in this order, without gaps: known spells,
// memorisation records, memorised spells, slot table, items, effects. The reader takes the offsets
// as they stand, in any order, overlapping or not, once the whole file has been checked.
#include "CGameSprite.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "C2DArray.h"
#include "CAIObjectType.h"
#include "CAIScript.h"
#include "CAnimationBase.h"
#include "CCreatureFileKnownSpell.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CCreatureFileMemorizedSpellLevel.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CScreenInventory.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "CVariableHash.h"
#include "CreatureFileName.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

namespace {

constexpr DWORD CRE_HEADER_BYTES = 724;
constexpr DWORD CRE_KEPT_OFFSET = 0x008;
constexpr DWORD CRE_IDENTITY = 0x270;
constexpr DWORD CRE_SPECIFIERS = 0x276;
constexpr DWORD CRE_ALIGNMENT = 0x27B;
constexpr DWORD CRE_INSTANCE = 0x27C;
constexpr DWORD CRE_SCRIPT_NAME = 0x280;
constexpr DWORD CRE_SCRIPT_NAME_LENGTH = 32;
constexpr DWORD CRE_KNOWN_OFFSET = 0x2A0;
constexpr DWORD CRE_KNOWN_COUNT = 0x2A4;
constexpr DWORD CRE_LEVELS_OFFSET = 0x2A8;
constexpr DWORD CRE_LEVELS_COUNT = 0x2AC;
constexpr DWORD CRE_MEMORIZED_OFFSET = 0x2B0;
constexpr DWORD CRE_MEMORIZED_COUNT = 0x2B4;
constexpr DWORD CRE_SLOTS_OFFSET = 0x2B8;
constexpr DWORD CRE_ITEMS_OFFSET = 0x2BC;
constexpr DWORD CRE_ITEMS_COUNT = 0x2C0;
constexpr DWORD CRE_EFFECTS_OFFSET = 0x2C4;
constexpr DWORD CRE_EFFECTS_COUNT = 0x2C8;
constexpr DWORD CRE_DIALOG = 0x2CC;
constexpr DWORD CRE_EFFECT_VERSION = 0x033;

constexpr DWORD KNOWN_SIZE = 12;
constexpr DWORD LEVEL_SIZE = 16;
constexpr DWORD MEMORIZED_SIZE = 12;
constexpr DWORD SLOT_TABLE_SIZE = 80;
constexpr DWORD SLOT_WORDS = 40;
constexpr DWORD ITEM_SIZE = 20;

constexpr WORD KIND_PRIEST = 0;
constexpr WORD KIND_MAGE = 1;
constexpr WORD KIND_INNATE = 2;

constexpr DWORD FLAG_ITEM_IN_HAND = 0x10000;
constexpr DWORD FLAG_KEEP_ITEM_IN_HAND = 0x20000;
constexpr DWORD STATE_DEAD = 0x800;
constexpr DWORD STATE_DISABLED = 0x80000;
constexpr DWORD EFFECT_MOVE_TO_AREA = 186;
constexpr DWORD EFFECT_SET_LOCAL_VARIABLE = 187;
constexpr DWORD TIMING_WHILE_EQUIPPED = 2;
constexpr SHORT WORD_UNARMED = 1000;

// The game loop's exclusive access to a creature for the span of its writing. The writer changes
// the creature (its flag and state words, its hit points for a moment, its item and effect lists)
// while the main thread's frame may read it under a share; a deny keeps the frame off it until the
// writing is done. Callers reach the writer holding a share or a deny of the game loop, neither of
// which a deny of the game loop waits for. A creature the object table does not hold (not yet
// registered, or not this one under its id) is no other thread's to read.
class CWritingAccess {
public:
    explicit CWritingAccess(CGameSprite* pSprite)
        : m_id(pSprite->m_id)
    {
        COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
        if (pGame == nullptr || m_id == CGameObjectArray::INVALID_INDEX) {
            return;
        }
        CGameObjectArray& objects = pGame->m_cObjectArray;
        CGameObject* pObject = nullptr;
        BYTE rc;
        do {
            rc = objects.GetDeny(m_id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        } while (rc == CGameObjectArray::SHARED);
        if (rc != CGameObjectArray::SUCCESS) {
            return;
        }
        if (pObject != pSprite) {
            objects.ReleaseDeny(m_id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            return;
        }
        m_pObjects = &objects;
    }
    ~CWritingAccess()
    {
        if (m_pObjects != nullptr) {
            m_pObjects->ReleaseDeny(m_id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }
    CWritingAccess(const CWritingAccess&) = delete;
    CWritingAccess& operator=(const CWritingAccess&) = delete;

private:
    LONG m_id;
    CGameObjectArray* m_pObjects = nullptr;
};


// The number of levels of a kind (0 for an unknown kind).
DWORD LevelsOfKind(WORD nKind)
{
    switch (nKind) {
    case KIND_PRIEST:
        return CGameSprite::PRIEST_LEVELS;
    case KIND_MAGE:
        return CGameSprite::MAGE_LEVELS;
    case KIND_INNATE:
        return CGameSprite::INNATE_LEVELS;
    default:
        return 0;
    }
}

// A known spell read from a creature file on its way into its level's list, with the talk-table
// text of its spell's name, by which the lists are ordered.
struct SReadKnownSpell {
    CPtrList* pList;
    CResRef name;
    WORD nLevel;
    WORD nKind;
    CString sText;
};

// Puts spells read from a file, in file order, into their lists: the lists come out as
// CGameSprite::AddKnownSpell called for each spell in turn leaves them, without its walk from the
// head of the list for each spell (which loads every spell met, the square of a level's spells
// for each creature of an area). AddKnownSpell puts a spell before the first one whose name text
// is not below its own, unless that one has the same name: so of spells whose texts are equal, a
// later one goes first, and one named like the one then first is refused. Each run of spells of
// equal text is therefore taken in file order, a spell named like the last one taken dropped, and
// put into the list last taken first. Spells that cannot be loaded have been left out. The lists
// must start empty.
void FillKnownSpells(std::vector<SReadKnownSpell>& aRead)
{
    std::stable_sort(aRead.begin(), aRead.end(), [](const SReadKnownSpell& a, const SReadKnownSpell& b) {
        if (a.pList != b.pList) {
            return std::less<const CPtrList*>()(a.pList, b.pList);
        }
        return a.sText.Compare(b.sText) < 0;
    });
    std::vector<const SReadKnownSpell*> aTaken;
    size_t i = 0;
    while (i < aRead.size()) {
        size_t nEnd = i + 1;
        while (nEnd < aRead.size() && aRead[nEnd].pList == aRead[i].pList && aRead[nEnd].sText == aRead[i].sText) {
            ++nEnd;
        }
        aTaken.clear();
        for (size_t k = i; k < nEnd; ++k) {
            if (aTaken.empty() || aTaken.back()->name != aRead[k].name) {
                aTaken.push_back(&aRead[k]);
            }
        }
        for (auto it = aTaken.rbegin(); it != aTaken.rend(); ++it) {
            const SReadKnownSpell& r = **it;
            r.pList->AddTail(CGameSprite::NewKnownSpell(r.name, r.nLevel, r.nKind));
        }
        i = nEnd;
    }
}

// The name of the file a creature is read from: its own resource name, else the name its
// builder gave the file (CreatureFileName).
CResRef FileNameOf(const CResRef& own)
{
    return own.IsEmpty() ? CreatureFileName::Current() : own;
}

// One line in the error log naming the resource, its type and the byte offset of the fault.
void LogRefusal(const CResRef& resRef, ULONGLONG nOffset, const char* szWhat)
{
    if (!g_bLoggingOn) {
        return;
    }
    g_logLine.Format("Tavrel: %s CRE (1009): refused at byte %llu: %s\n",
        resRef.IsEmpty() ? "(unnamed)" : resRef.GetTerminated().c_str(), nOffset, szWhat);
    LogWrite(&g_errFile, &g_logLine);
    LogFlush(&g_errFile);
}

// Whether nCount records of nRecord bytes at nOffset lie inside nSize bytes (64-bit arithmetic).
BOOL SectionFits(ULONGLONG nOffset, ULONGLONG nCount, ULONGLONG nRecord, ULONGLONG nSize)
{
    return nOffset <= nSize && nCount * nRecord <= nSize - nOffset;
}

// Checks a whole creature file before anything of the creature changes: the header, every
// section inside the data, the spell records' kinds and levels, the memorised indices, and the
// size the sections add up to. FALSE after one log line.
BOOL CheckCreatureFile(const BYTE* p, LONG creatureSize, const CResRef& resRef, BOOL bLog = TRUE)
{
    auto LogRefusal = [bLog](const CResRef& name, ULONGLONG nOffset, const char* szWhat) {
        if (bLog) {
            ::LogRefusal(name, nOffset, szWhat);
        }
    };
    if (p == nullptr || creatureSize <= 0) {
        LogRefusal(resRef, 0, "no data");
        return FALSE;
    }
    const ULONGLONG nSize = static_cast<ULONGLONG>(creatureSize);
    if (nSize <= CRE_HEADER_BYTES) {
        LogRefusal(resRef, nSize, "no longer than its header");
        return FALSE;
    }
    const ULONGLONG nEffectRecord = p[CRE_EFFECT_VERSION] == 0 ? ITEM_EFFECT::SIZE : CGameEffectBase::SIZE;
    struct SSection {
        DWORD nOffsetField;
        ULONGLONG nCount;
        ULONGLONG nRecord;
        const char* szWhat;
    };
    const ULONGLONG nKnown = ReadUint32LE(p + CRE_KNOWN_COUNT);
    const ULONGLONG nLevels = ReadUint32LE(p + CRE_LEVELS_COUNT);
    const ULONGLONG nMemorized = ReadUint32LE(p + CRE_MEMORIZED_COUNT);
    const ULONGLONG nItems = ReadUint32LE(p + CRE_ITEMS_COUNT);
    const ULONGLONG nEffects = ReadUint32LE(p + CRE_EFFECTS_COUNT);
    const SSection sections[] = { { CRE_KNOWN_OFFSET, nKnown, KNOWN_SIZE, "known spells outside the data" },
        { CRE_LEVELS_OFFSET, nLevels, LEVEL_SIZE, "memorisation records outside the data" },
        { CRE_MEMORIZED_OFFSET, nMemorized, MEMORIZED_SIZE, "memorised spells outside the data" },
        { CRE_EFFECTS_OFFSET, nEffects, nEffectRecord, "effects outside the data" },
        { CRE_SLOTS_OFFSET, 1, SLOT_TABLE_SIZE, "item slot table outside the data" },
        { CRE_ITEMS_OFFSET, nItems, ITEM_SIZE, "items outside the data" } };
    for (const SSection& s : sections) {
        if (s.nCount != 0 && !SectionFits(ReadUint32LE(p + s.nOffsetField), s.nCount, s.nRecord, nSize)) {
            LogRefusal(resRef, s.nOffsetField, s.szWhat);
            return FALSE;
        }
    }
    const DWORD nKnownOffset = ReadUint32LE(p + CRE_KNOWN_OFFSET);
    for (ULONGLONG i = 0; i < nKnown; i++) {
        const BYTE* r = p + nKnownOffset + i * KNOWN_SIZE;
        const WORD nLevel = ReadUint16LE(r + 8);
        const WORD nKind = ReadUint16LE(r + 10);
        if (nLevel >= LevelsOfKind(nKind)) {
            LogRefusal(resRef, nKnownOffset + i * KNOWN_SIZE + 8, "a known spell of a bad kind or level");
            return FALSE;
        }
    }
    const DWORD nLevelsOffset = ReadUint32LE(p + CRE_LEVELS_OFFSET);
    ULONGLONG nSpellsOfRecords = 0;
    for (ULONGLONG i = 0; i < nLevels; i++) {
        const BYTE* r = p + nLevelsOffset + i * LEVEL_SIZE;
        const WORD nLevel = ReadUint16LE(r + 0);
        const WORD nKind = ReadUint16LE(r + 6);
        if (nLevel >= LevelsOfKind(nKind)) {
            LogRefusal(resRef, nLevelsOffset + i * LEVEL_SIZE, "a memorisation record of a bad kind or level");
            return FALSE;
        }
        const ULONGLONG nFirst = ReadUint32LE(r + 8);
        const ULONGLONG nCount = ReadUint32LE(r + 12);
        if (nFirst + nCount > nMemorized) {
            LogRefusal(resRef, nLevelsOffset + i * LEVEL_SIZE + 8, "memorised spells past their section");
            return FALSE;
        }
        nSpellsOfRecords += nCount;
    }
    const ULONGLONG nExpected = CRE_HEADER_BYTES + KNOWN_SIZE * nKnown + LEVEL_SIZE * nLevels
        + MEMORIZED_SIZE * nSpellsOfRecords + nEffectRecord * nEffects + SLOT_TABLE_SIZE + ITEM_SIZE * nItems;
    if (nExpected != nSize) {
        LogRefusal(resRef, nSize, "a size other than its sections add up to");
        return FALSE;
    }
    return TRUE;
}

// The rule tables of the game object (null without one).
CRuleTables* RuleTables()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    return pGame != nullptr ? &pGame->GetRuleTables() : nullptr;
}

// A random colour value (200 and above) through "RandColr": the first column whose row 0 holds the
// value gives a random row 1 to n - 1; no such column (or a table of fewer than two rows) gives
// the table's default. Only the low byte of a cell counts.
BYTE RandomColor(BYTE nValue, const CString& sName)
{
    CRuleTables* pRules = RuleTables();
    if (pRules == nullptr) {
        return nValue;
    }
    const C2DArray& table = pRules->m_tRandColr;
    const LONG nRows = table.GetHeight();
    if (nRows >= 2) {
        for (LONG x = 0; x < table.m_nColumns; x++) {
            if (table.GetIntAtPoint(CPoint(x, 0)) != nValue) {
                continue;
            }
            const LONG r = 1 + static_cast<LONG>((static_cast<LONGLONG>(nRows - 1) * rand()) / 32768);
            return static_cast<BYTE>(table.GetIntAtPoint(CPoint(x, r)));
        }
    }
    WarningFailed(__LINE__, "CGameSprite_CreatureFile.cpp", "FALSE",
        CString("Bad random color table index for ") + sName);
    return static_cast<BYTE>(atoi(table.GetDefault()));
}

// The talk-table text of a reference (empty without a talk table).
CString FetchText(STRREF strref)
{
    STR_RES str;
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cTlkTable.Fetch(strref, str);
    }
    return str.szText;
}

} // namespace

// ---- reading ---------------------------------------------------------------------------------

BOOL CGameSprite::Unmarshal(const BYTE* pCreature, LONG creatureSize, WORD facing)
{
    if (!CheckCreatureFile(pCreature, creatureSize, FileNameOf(m_resRef))) {
        return FALSE;
    }
    const BYTE* p = pCreature;

    // The colours and the animation first: an animation id that no family takes refuses the file
    // before the creature changes.
    BYTE aColors[CCreatureFileHeader::COLOR_COUNT];
    memcpy(aColors, p + CRE_KEPT_OFFSET + offsetof(CCreatureFileHeader, m_colors), sizeof(aColors));
    const CString sName = FetchText(static_cast<STRREF>(ReadUint32LE(p + CRE_KEPT_OFFSET)));
    for (BYTE& c : aColors) {
        if (c == 255) {
            c = 0;
        }
        if (c >= 200) {
            c = RandomColor(c, sName);
        }
    }
    const WORD nAnimationId = static_cast<WORD>(ReadUint32LE(p + 0x028));
    CAnimationBase* pAnimation = CAnimationBase::Create(nAnimationId, aColors, static_cast<BYTE>(facing));
    if (pAnimation == nullptr) {
        LogRefusal(FileNameOf(m_resRef), 0x028, "an animation id no animation family takes");
        return FALSE;
    }

    // 1-2: empty the creature and take the kept header.
    m_bLoadingCreatureData = TRUE;
    ClearCreatureData(TRUE);
    memcpy(m_baseStats.GetBytes(), p + CRE_KEPT_OFFSET, CCreatureFileHeader::SIZE);
    if (m_baseStats.m_flags & FLAG_KEEP_ITEM_IN_HAND) {
        m_baseStats.m_flags &= ~FLAG_ITEM_IN_HAND;
    }
    // 3-4: colours and animation.
    memcpy(m_baseStats.m_colors, aColors, sizeof(aColors));
    m_animation.SetAnimation(pAnimation);
    if (pAnimation->GetListType() == CGameObject::LIST_TOP) {
        // A flying animation faces a multiple of 4.
        const SHORT nFacing = static_cast<SHORT>((((facing + 2) / 4) * 4) % 16);
        m_nDirection = nFacing;
        m_nTargetDirection = nFacing;
        pAnimation->ChangeDirection(nFacing);
    }
    // 6: identity and script name.
    const BYTE* id = p + CRE_IDENTITY;
    char szScriptName[CRE_SCRIPT_NAME_LENGTH + 1] = {};
    memcpy(szScriptName, p + CRE_SCRIPT_NAME, CRE_SCRIPT_NAME_LENGTH);
    CAIObjectType type(id[0], id[1], id[2], id[3], id[4], id[5], p[CRE_ALIGNMENT], m_id);
    type.m_name = szScriptName;
    static_assert(sizeof(type.m_specialCase) == 5, "five object functions in the creature file");
    memcpy(type.m_specialCase, p + CRE_SPECIFIERS, sizeof(type.m_specialCase));
    m_typeAI = type;
    m_typeAIOriginal = type;
    m_typeAIPersistent = type;
    if (m_baseStats.m_generalState & STATE_DEAD) {
        m_typeAIPersistent.m_general = 3;
        m_typeAI.m_general = 3;
    }

    // 7: known spells, in file order, each into its kind's list in name order (as
    // AddKnownSpellPriest, AddKnownSpellMage and AddKnownSpellInnate would put them, which
    // ClearCreatureData has emptied; the checks above have refused a bad kind or level).
    const DWORD nKnown = ReadUint32LE(p + CRE_KNOWN_COUNT);
    const DWORD nKnownAt = ReadUint32LE(p + CRE_KNOWN_OFFSET);
    std::vector<SReadKnownSpell> aKnown;
    aKnown.reserve(nKnown);
    // Each spell named is loaded once: a spell that cannot be loaded is not added.
    std::map<std::string, std::pair<BOOL, CString>> texts;
    for (DWORD i = 0; i < nKnown; i++) {
        const BYTE* r = p + nKnownAt + i * KNOWN_SIZE;
        SReadKnownSpell read { nullptr, CResRef(r), ReadUint16LE(r + 8), ReadUint16LE(r + 10), CString() };
        if (read.nKind != KIND_PRIEST && read.nKind != KIND_MAGE) {
            read.nKind = KIND_INNATE;
        }
        if (read.name.IsEmpty() || read.nLevel >= LevelsOfKind(read.nKind)) {
            continue;
        }
        const std::string sKey(reinterpret_cast<const char*>(read.name.GetBuffer()), CResRef::SIZE);
        auto found = texts.find(sKey);
        if (found == texts.end()) {
            CSpell spell(read.name);
            const BOOL bLoaded = spell.Demand();
            if (bLoaded) {
                spell.Release();
            }
            found = texts.emplace(sKey, std::make_pair(bLoaded, GetSpellNameText(read.name))).first;
        }
        if (!found->second.first) {
            continue;
        }
        read.sText = found->second.second;
        read.pList = read.nKind == KIND_PRIEST ? &m_knownSpellsPriest[read.nLevel]
            : read.nKind == KIND_MAGE          ? &m_knownSpellsMage[read.nLevel]
                                               : &m_knownSpellsInnate[read.nLevel];
        aKnown.push_back(read);
    }
    FillKnownSpells(aKnown);

    // 8: memorisation records, a later one of the same kind and level replacing the earlier, and
    // each record's memorised spells.
    const DWORD nLevels = ReadUint32LE(p + CRE_LEVELS_COUNT);
    const DWORD nLevelsAt = ReadUint32LE(p + CRE_LEVELS_OFFSET);
    const DWORD nMemorizedAt = ReadUint32LE(p + CRE_MEMORIZED_OFFSET);
    for (DWORD i = 0; i < nLevels; i++) {
        const BYTE* r = p + nLevelsAt + i * LEVEL_SIZE;
        CCreatureFileMemorizedSpellLevel* pRecord = new CCreatureFileMemorizedSpellLevel;
        pRecord->m_nSpellLevel = ReadUint16LE(r + 0);
        pRecord->m_nMemorizable = ReadUint16LE(r + 2);
        pRecord->m_nMemorizableAfterEffects = ReadUint16LE(r + 4);
        pRecord->m_nSpellType = ReadUint16LE(r + 6);
        pRecord->m_nFirstSpell = ReadUint32LE(r + 8);
        pRecord->m_nSpellCount = ReadUint32LE(r + 12);
        CCreatureFileMemorizedSpellLevel** ppSlot = nullptr;
        CPtrList* pList = nullptr;
        switch (pRecord->m_nSpellType) {
        case KIND_PRIEST:
            ppSlot = &m_memorizedSpellsLevelPriest[pRecord->m_nSpellLevel];
            pList = &m_memorizedSpellsPriest[pRecord->m_nSpellLevel];
            break;
        case KIND_MAGE:
            ppSlot = &m_memorizedSpellsLevelMage[pRecord->m_nSpellLevel];
            pList = &m_memorizedSpellsMage[pRecord->m_nSpellLevel];
            break;
        default:
            ppSlot = &m_memorizedSpellsLevelInnate[pRecord->m_nSpellLevel];
            pList = &m_memorizedSpellsInnate[pRecord->m_nSpellLevel];
            break;
        }
        delete *ppSlot;
        *ppSlot = pRecord;
        for (DWORD k = 0; k < pRecord->m_nSpellCount; k++) {
            const BYTE* s = p + nMemorizedAt + (static_cast<ULONGLONG>(pRecord->m_nFirstSpell) + k) * MEMORIZED_SIZE;
            CCreatureFileMemorizedSpell* pSpell = new CCreatureFileMemorizedSpell;
            pSpell->m_spellId = CResRef(s);
            pSpell->m_flags = ReadUint16LE(s + 8);
            pSpell->m_value = ReadUint16LE(s + 10);
            pList->AddTail(pSpell);
        }
    }

    // 9: statistics from the kept header and the records.
    m_derivedStats.Reload(
        m_baseStats.GetBytes(), CCreatureFileHeader::SIZE, m_memorizedSpellsLevelMage, m_memorizedSpellsLevelPriest);

    // 10: effects.
    const BOOL bV2 = m_baseStats.m_effectVersion != 0;
    const DWORD nEffects = ReadUint32LE(p + CRE_EFFECTS_COUNT);
    if (nEffects != 0) {
        const DWORD nRecord = bV2 ? CGameEffectBase::SIZE : ITEM_EFFECT::SIZE;
        m_timedEffects.Unmarshal(p + ReadUint32LE(p + CRE_EFFECTS_OFFSET), nEffects * nRecord, this, bV2);
    }

    // 11: items.
    WORD aSlots[SLOT_WORDS];
    const BYTE* pSlots = p + ReadUint32LE(p + CRE_SLOTS_OFFSET);
    for (DWORD w = 0; w < SLOT_WORDS; w++) {
        aSlots[w] = ReadUint16LE(pSlots + 2 * w);
    }
    const DWORD nItems = ReadUint32LE(p + CRE_ITEMS_COUNT);
    std::vector<CCreatureFileItem> aItems(nItems);
    const DWORD nItemsAt = ReadUint32LE(p + CRE_ITEMS_OFFSET);
    for (DWORD i = 0; i < nItems; i++) {
        aItems[i].Read(p + nItemsAt + i * ITEM_SIZE);
    }
    UnmarshalItems(aSlots, aItems.data(), nItems, this, (m_baseStats.m_flags & FLAG_ITEM_IN_HAND) != 0);

    // 12: the quick weapons stay cleared until the action bar's buttons exist (a later issue).

    // 13-14.
    m_bLoadingCreatureData = FALSE;
    m_dialog = CResRef(p + CRE_DIALOG);
    m_derivedStats.Reload(
        m_baseStats.GetBytes(), CCreatureFileHeader::SIZE, m_memorizedSpellsLevelMage, m_memorizedSpellsLevelPriest);
    m_tempStats = m_derivedStats;
    m_bonusStats.Clear();
    UpdateEffectsAndStats();
    return TRUE;
}

BOOL CGameSprite::IsCreatureFile(const BYTE* pData, DWORD nSize)
{
    // Embedded creature data reaches no resource layer, so its signature and version are checked
    // here as the resource layer checks a loose creature file's.
    return nSize <= 0x7FFFFFFFu && pData != nullptr && nSize >= 8 && memcmp(pData, "CRE V1.0", 8) == 0
        && CheckCreatureFile(pData, static_cast<LONG>(nSize), CResRef(), FALSE);
}

// ---- writing ---------------------------------------------------------------------------------

void CGameSprite::Marshal(BYTE** ppData, DWORD* pnSize, WORD* pFacing, BOOL bSaveGame)
{
    if (ppData == nullptr || pnSize == nullptr || pFacing == nullptr) {
        AssertionFailed(__LINE__, "CGameSprite_CreatureFile.cpp", "pCreature != NULL", nullptr);
        return;
    }
    const CWritingAccess access(this);
    // 2: the item in hand. The inventory cursor's item belongs to the creature the inventory
    // shows; otherwise an item the creature keeps goes onto the cursor. Without an inventory
    // screen the kept item is written from the block.
    BOOL bItemInHand = FALSE;
    CScreenInventory* pInventory = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineInventory : nullptr;
    if (pInventory != nullptr && pInventory->m_pTempItem != nullptr && pInventory->GetShownCharacterId() == m_id) {
        bItemInHand = TRUE;
        delete m_equipment.m_pItemInHand;
        m_equipment.m_pItemInHand = nullptr;
    } else if (m_equipment.m_pItemInHand != nullptr) {
        bItemInHand = TRUE;
        if (pInventory != nullptr) {
            delete pInventory->m_pTempItem;
            pInventory->m_pTempItem = m_equipment.m_pItemInHand;
            m_equipment.m_pItemInHand = nullptr;
        }
    }
    if (bItemInHand) {
        m_baseStats.m_flags |= FLAG_ITEM_IN_HAND;
    } else {
        m_baseStats.m_flags &= ~FLAG_ITEM_IN_HAND;
    }
    // 3: the disabled bit follows m_bEnabled.
    if (m_bEnabled) {
        m_baseStats.m_generalState &= ~STATE_DISABLED;
    } else {
        m_baseStats.m_generalState |= STATE_DISABLED;
    }
    // 4: the constitution bonus is not written. Reading adds a bonus above 0 to the current hit
    // points but leaves them alone for a bonus below 0 (it only lowers the maximum), so only a
    // bonus above 0 comes off them here: a hurt creature with a low constitution would otherwise
    // heal by its bonus at every save and load.
    const LONG nConBonus = m_nConHPBonus;
    const LONG nConBonusCurrent = std::max<LONG>(nConBonus, 0);
    m_baseStats.m_hitPoints = static_cast<SHORT>(m_baseStats.m_hitPoints - nConBonusCurrent);
    m_baseStats.m_maxHitPoints = static_cast<SHORT>(m_baseStats.m_maxHitPoints - nConBonus);
    m_derivedStats.m_nMaxHitPoints = static_cast<SHORT>(m_derivedStats.m_nMaxHitPoints - nConBonus);
    // 5-6.
    m_baseStats.m_effectVersion = 1;
    *pFacing = static_cast<WORD>(m_nDirection);

    // 7: known spells, priest levels, mage levels, innate.
    std::vector<BYTE> aKnown;
    auto addKnown = [&](CPtrList* aLists, DWORD nLevels) {
        for (DWORD l = 0; l < nLevels; l++) {
            POSITION pos = aLists[l].GetHeadPosition();
            while (pos != nullptr) {
                const CCreatureFileKnownSpell* pSpell = static_cast<const CCreatureFileKnownSpell*>(aLists[l].GetNext(pos));
                BYTE r[KNOWN_SIZE] = {};
                pSpell->m_knownSpellId.CopyToBytes(r);
                WriteUint16LE(r + 8, pSpell->m_spellLevel);
                WriteUint16LE(r + 10, pSpell->m_spellType);
                aKnown.insert(aKnown.end(), r, r + KNOWN_SIZE);
            }
        }
    };
    addKnown(m_knownSpellsPriest, PRIEST_LEVELS);
    addKnown(m_knownSpellsMage, MAGE_LEVELS);
    addKnown(m_knownSpellsInnate, INNATE_LEVELS);

    // 8: memorisation records with their first index and count recomputed, and the memorised
    // spells behind them.
    std::vector<BYTE> aLevels;
    std::vector<BYTE> aMemorized;
    DWORD nMemorized = 0;
    auto addLevels = [&](CCreatureFileMemorizedSpellLevel** apRecords, CPtrList* aLists, DWORD nLevels) {
        for (DWORD l = 0; l < nLevels; l++) {
            CCreatureFileMemorizedSpellLevel* pRecord = apRecords[l];
            if (pRecord == nullptr) {
                continue;
            }
            pRecord->m_nFirstSpell = nMemorized;
            pRecord->m_nSpellCount = static_cast<DWORD>(aLists[l].GetCount());
            BYTE r[LEVEL_SIZE];
            WriteUint16LE(r + 0, pRecord->m_nSpellLevel);
            WriteUint16LE(r + 2, pRecord->m_nMemorizable);
            WriteUint16LE(r + 4, pRecord->m_nMemorizableAfterEffects);
            WriteUint16LE(r + 6, pRecord->m_nSpellType);
            WriteUint32LE(r + 8, pRecord->m_nFirstSpell);
            WriteUint32LE(r + 12, pRecord->m_nSpellCount);
            aLevels.insert(aLevels.end(), r, r + LEVEL_SIZE);
            POSITION pos = aLists[l].GetHeadPosition();
            while (pos != nullptr) {
                const CCreatureFileMemorizedSpell* pSpell
                    = static_cast<const CCreatureFileMemorizedSpell*>(aLists[l].GetNext(pos));
                BYTE s[MEMORIZED_SIZE] = {};
                pSpell->m_spellId.CopyToBytes(s);
                WriteUint16LE(s + 8, pSpell->m_flags);
                aMemorized.insert(aMemorized.end(), s, s + MEMORIZED_SIZE);
                nMemorized++;
            }
        }
    };
    addLevels(m_memorizedSpellsLevelPriest, m_memorizedSpellsPriest, PRIEST_LEVELS);
    addLevels(m_memorizedSpellsLevelMage, m_memorizedSpellsMage, MAGE_LEVELS);
    addLevels(m_memorizedSpellsLevelInnate, m_memorizedSpellsInnate, INNATE_LEVELS);

    // 9: a party member does not carry summoning items.
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame != nullptr && pGame->GetCharacterPortraitNum(m_id) != -1) {
        for (BYTE nSlot = 0; nSlot < CGameSpriteEquipment::NUM_SLOTS; nSlot++) {
            CItem* pItem = m_equipment.m_items[nSlot];
            if (pItem != nullptr && pItem->GetResRef() == "FIREELEM") {
                pItem->Unequip(this, nSlot, TRUE, FALSE);
                m_equipment.m_items[nSlot] = nullptr;
                delete pItem;
                if (m_equipment.m_selectedWeapon == nSlot) {
                    m_equipment.m_selectedWeapon = CGameSpriteEquipment::SLOT_FIST;
                    m_equipment.m_selectedWeaponAbility = 0;
                }
            }
        }
    }

    // 10: items.
    WORD aSlots[SLOT_WORDS];
    CCreatureFileItem* pItems = nullptr;
    DWORD nItems = 0;
    MarshalItems(aSlots, &pItems, &nItems, bSaveGame, bItemInHand);

    // 11: effects.
    BYTE* pEffects = nullptr;
    DWORD nEffectBytes = 0;
    if (bSaveGame) {
        m_timedEffects.RemoveAllOfType(this, EFFECT_SET_LOCAL_VARIABLE, nullptr);
        if (m_pLocalVariables != nullptr) {
            m_pLocalVariables->MarshalLocalsToEffects(this);
        }
        nEffectBytes = static_cast<DWORD>(m_timedEffects.Marshal(&pEffects, FALSE, TRUE));
    } else {
        aSlots[37] = 0xFFFF;
        nEffectBytes = static_cast<DWORD>(m_timedEffects.Marshal(&pEffects, TRUE, FALSE));
    }

    // 12: the buffer.
    const DWORD nSize = CRE_HEADER_BYTES + static_cast<DWORD>(aKnown.size() + aLevels.size() + aMemorized.size())
        + SLOT_TABLE_SIZE + ITEM_SIZE * nItems + nEffectBytes;
    BYTE* pOut = new BYTE[nSize];
    memset(pOut, 0, nSize);
    memcpy(pOut, "CRE V1.0", 8);
    memcpy(pOut + CRE_KEPT_OFFSET, m_baseStats.GetBytes(), CCreatureFileHeader::SIZE);
    BYTE* id = pOut + CRE_IDENTITY;
    id[0] = m_typeAIPersistent.m_ea;
    id[1] = m_typeAIOriginal.m_general;
    id[2] = m_typeAIPersistent.m_race;
    id[3] = m_typeAIPersistent.GetClass();
    id[4] = m_typeAIPersistent.m_specific;
    id[5] = m_typeAIPersistent.m_gender;
    memcpy(pOut + CRE_SPECIFIERS, m_typeAIPersistent.m_specialCase, sizeof(m_typeAIPersistent.m_specialCase));
    pOut[CRE_ALIGNMENT] = m_typeAIPersistent.m_align;
    WriteUint32LE(pOut + CRE_INSTANCE, static_cast<DWORD>(m_typeAIPersistent.m_instanceId));
    const CString& sScript = m_typeAIPersistent.m_name;
    memcpy(pOut + CRE_SCRIPT_NAME, static_cast<const char*>(sScript),
        std::min<size_t>(static_cast<size_t>(sScript.GetLength()), CRE_SCRIPT_NAME_LENGTH));
    m_dialog.CopyToBytes(pOut + CRE_DIALOG);

    DWORD nAt = CRE_HEADER_BYTES;
    auto section = [&](const BYTE* pData, DWORD nBytes, DWORD nCount, DWORD nOffsetField, DWORD nCountField) {
        if (nCount != 0) {
            WriteUint32LE(pOut + nOffsetField, nAt);
            WriteUint32LE(pOut + nCountField, nCount);
            memcpy(pOut + nAt, pData, nBytes);
            nAt += nBytes;
        }
    };
    section(aKnown.data(), static_cast<DWORD>(aKnown.size()), static_cast<DWORD>(aKnown.size() / KNOWN_SIZE),
        CRE_KNOWN_OFFSET, CRE_KNOWN_COUNT);
    section(aLevels.data(), static_cast<DWORD>(aLevels.size()), static_cast<DWORD>(aLevels.size() / LEVEL_SIZE),
        CRE_LEVELS_OFFSET, CRE_LEVELS_COUNT);
    section(aMemorized.data(), static_cast<DWORD>(aMemorized.size()), nMemorized, CRE_MEMORIZED_OFFSET,
        CRE_MEMORIZED_COUNT);
    WriteUint32LE(pOut + CRE_SLOTS_OFFSET, nAt);
    for (DWORD w = 0; w < SLOT_WORDS; w++) {
        WriteUint16LE(pOut + nAt + 2 * w, aSlots[w]);
    }
    nAt += SLOT_TABLE_SIZE;
    if (nItems != 0) {
        WriteUint32LE(pOut + CRE_ITEMS_OFFSET, nAt);
        WriteUint32LE(pOut + CRE_ITEMS_COUNT, nItems);
        for (DWORD i = 0; i < nItems; i++) {
            pItems[i].Write(pOut + nAt);
            nAt += ITEM_SIZE;
        }
    }
    section(pEffects, nEffectBytes, nEffectBytes / CGameEffectBase::SIZE, CRE_EFFECTS_OFFSET, CRE_EFFECTS_COUNT);
    delete[] pItems;
    delete[] pEffects;
    if (nAt != nSize) {
        AssertionFailed(__LINE__, "CGameSprite_CreatureFile.cpp", "cnt2 == (DWORD)*creatureSize", nullptr);
    }
    *ppData = pOut;
    *pnSize = nSize;

    // 13.
    m_baseStats.m_hitPoints = static_cast<SHORT>(m_baseStats.m_hitPoints + nConBonusCurrent);
    m_baseStats.m_maxHitPoints = static_cast<SHORT>(m_baseStats.m_maxHitPoints + nConBonus);
    m_derivedStats.m_nMaxHitPoints = static_cast<SHORT>(m_derivedStats.m_nMaxHitPoints + nConBonus);
    m_timedEffects.RemoveAllOfType(this, EFFECT_MOVE_TO_AREA, nullptr);
    m_equipedEffects.RemoveAllOfType(this, EFFECT_MOVE_TO_AREA, nullptr);
}

// ---- scripts and name ------------------------------------------------------------------------

void CGameSprite::LoadCreatureScripts()
{
    // Levels 0, 4, 5, 6 and 7 from the kept header; 1 and 2 emptied.
    static const SHORT LEVELS[5] = { 0, 4, 5, 6, 7 };
    SetScript(1, nullptr);
    SetScript(2, nullptr);
    for (int i = 0; i < 5; i++) {
        const CResRef name = CCreatureFileHeader::GetResRef(m_baseStats.m_scripts[i]);
        SetScript(LEVELS[i], name.IsEmpty() ? nullptr : new CAIScript(name));
    }
}

void CGameSprite::UpdateNameText()
{
    m_sNameText = FetchText(static_cast<STRREF>(m_baseStats.m_name));
}

// ---- releasing -------------------------------------------------------------------------------

void CGameSprite::ClearCreatureData(BOOL bUnequip)
{
    auto clearKind = [](CPtrList* aKnown, CCreatureFileMemorizedSpellLevel** apRecords, CPtrList* aMemorized,
                         DWORD nLevels) {
        for (DWORD l = 0; l < nLevels; l++) {
            while (!aKnown[l].IsEmpty()) {
                delete static_cast<CCreatureFileKnownSpell*>(aKnown[l].RemoveHead());
            }
            delete apRecords[l];
            apRecords[l] = nullptr;
            while (!aMemorized[l].IsEmpty()) {
                delete static_cast<CCreatureFileMemorizedSpell*>(aMemorized[l].RemoveHead());
            }
        }
    };
    clearKind(m_knownSpellsPriest, m_memorizedSpellsLevelPriest, m_memorizedSpellsPriest, PRIEST_LEVELS);
    clearKind(m_knownSpellsMage, m_memorizedSpellsLevelMage, m_memorizedSpellsMage, MAGE_LEVELS);
    clearKind(m_knownSpellsInnate, m_memorizedSpellsLevelInnate, m_memorizedSpellsInnate, INNATE_LEVELS);
    m_equipment.m_pSprite = this;
    m_equipment.ClearAll(bUnequip);
    m_baseStats.Clear();
    m_timedEffects.ClearAll();
    m_equipedEffects.ClearAll();
    delete m_pDreamScript;
    m_pDreamScript = nullptr;
}

