// CGameSprite: known and memorised spells. A creature keeps priest spells (7 levels), mage spells
// (9 levels) and innate abilities (1 level); for each kind and level a list of known spells, an
// optional memorisation record (how many copies may be memorised, and the running count of
// memorised copies) and a list of memorised copies, each available (flag bit 0) or cast.
//
// Known spells are kept in the order of their talk-table names. A spell's level decides its list:
// a spell whose level lies outside its kind's levels selects no list and is left alone with one
// log line (the lists have no other levels).
//
// Threads: the game-loop thread, under the creature's deny (the spell-book screens call in on the
// same thread).
#include "CGameSprite.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "CButtonData.h"
#include "CKeyTable.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "TsLog.h"

namespace {

// These kinds go into the creature's own records, such as m_spellType of a known spell; the
// SPELL_TYPE values below are compared with what a spell resource reports. The per-kind functions
// translate between the two, so one set must not be passed where the other is expected.
constexpr WORD KIND_PRIEST = CCreatureFileKnownSpell::KIND_PRIEST;
constexpr WORD KIND_MAGE = CCreatureFileKnownSpell::KIND_MAGE;
constexpr WORD KIND_INNATE = CCreatureFileKnownSpell::KIND_INNATE;
// A spell resource's own types.
constexpr WORD SPELL_TYPE_MAGE = 1;
constexpr WORD SPELL_TYPE_PRIEST = 2;
constexpr BYTE CLASS_SORCERER = 19;
constexpr WORD FEEDBACK_SPELL_ADDED = 36;
constexpr STRREF TEXT_SPELL_LEARNED = 61354;
constexpr STRREF TEXT_ABILITY_GAINED = 10514;
constexpr BYTE BUTTON_STATE_ANY = 255;
// The state bit of a silenced creature, and the spells it can cast all the same.
constexpr DWORD STATE_SILENCED = 0x1000;
// A name listed here passes the silence check of CanCastSpell and nothing more: its kind must
// still be enabled and an available copy must still be in the list.
const char* const SILENT_SPELLS[] = { "SPWI219", "SPCL412", "SPCL414", "SPIN649" };
// Indexes of the statistics' casting-disabled flags.
constexpr INT DISABLED_MAGE = 0;
// These three index m_bSpellTypeDisabled and follow neither the SPELL_TYPE values nor the KIND
// values: a mage spell has type 1 but index 0, a priest spell type 2 but index 1.
constexpr INT DISABLED_PRIEST = 1;
constexpr INT DISABLED_INNATE = 2;

// Answers NULL while there is no g_pTavrelTessel, so a caller must test the result before it asks
// for the rule tables.
COmnGame* SpellsGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void SpellsLogLine(const CString& sLine)
{
    LogLineEndedWhenOn(&g_logFile, sLine);
}

// A spell whose level its kind's lists do not have: one log line.
void LogBadLevel(const char* szOperation, LONG id, const CResRef& name, LONG nLevel)
{
    CString s;
    s.Format("CGameSprite::%s: %ld: spell %s of level %ld has no list of its kind; left alone", szOperation,
        static_cast<long>(id), name.GetTerminated().c_str(), static_cast<long>(nLevel));
    SpellsLogLine(s);
}

// The number of levels of a spell resource's type (1 mage, 2 priest, any other innate).
LONG LevelsOfSpellType(WORD nType)
{
    // Every type other than 1 and 2 counts as innate, including the 0 of a header that was not
    // loaded. Callers therefore test bLoaded before they come here.
    return nType == SPELL_TYPE_MAGE  ? CGameSprite::MAGE_LEVELS
        : nType == SPELL_TYPE_PRIEST ? CGameSprite::PRIEST_LEVELS
                                     : CGameSprite::INNATE_LEVELS;
}

// What the operations read of a spell resource.
struct SSpellHeader {
    // The other fields mean something only when this is TRUE. The defaults would otherwise read as
    // an innate spell of level 0.
    BOOL bLoaded = FALSE;
    WORD nType = 0;
    LONG nLevel = 0;
    STRREF nName = static_cast<STRREF>(-1);
};

// Loads the resource, copies the few fields needed and releases it again, so no caller holds a
// loaded spell. An empty name or a failed Demand answers the defaults with bLoaded FALSE, and
// Release is paired only with a Demand that succeeded.
SSpellHeader ReadSpellHeader(const CResRef& name)
{
    SSpellHeader h;
    if (name.IsEmpty()) {
        return h;
    }
    CSpell spell(name);
    if (!spell.Demand()) {
        return h;
    }
    h.bLoaded = TRUE;
    h.nType = spell.GetSpellType();
    h.nLevel = spell.GetLevel();
    h.nName = spell.GetNameStrRef();
    spell.Release();
    return h;
}

// The comparison with 0 makes the answer exactly TRUE or FALSE. ChangeMageLevel compares it with a
// BOOL by ==, and SortMemorizedSpells orders copies by it, so the bare masked value would not do
// for every flag. The pointer must not be NULL.
BOOL IsAvailable(const CCreatureFileMemorizedSpell* p)
{
    return (p->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0;
}

// Changes the available bit alone and keeps the others, such as the 0x2 bit that
// UpdatePriestSpellFlags sets. Flags of 3 become 2 when the copy is cast and 3 again when it is
// restored.
void SetAvailable(CCreatureFileMemorizedSpell* p, BOOL bAvailable)
{
    if (bAvailable) {
        p->m_flags = static_cast<WORD>(p->m_flags | CCreatureFileMemorizedSpell::FLAG_MEMORIZED);
    } else {
        p->m_flags = static_cast<WORD>(p->m_flags & ~CCreatureFileMemorizedSpell::FLAG_MEMORIZED);
    }
}

// The list of a level, or NULL for a level outside [0, nLevels).
template <size_t N> CPtrList* LevelList(CPtrList (&aLists)[N], INT nLevel)
{
    // N is deduced from the array itself, so the bound follows the member's declaration. The sign
    // is tested before the cast because a negative level would turn into a huge unsigned number.
    // With 7 priest levels, index 6 gives the last list, while 7 and -1 give NULL.
    return nLevel >= 0 && static_cast<size_t>(nLevel) < N ? &aLists[nLevel] : nullptr;
}

// Deletes every memorised entry of the list whose name is the spell's; the number of deleted
// entries that were available in *pnAvailable. Answers the number deleted.
INT RemoveMemorizedCopies(CPtrList& list, const CResRef& name, INT* pnAvailable)
{
    // The level's record is not touched here; the caller corrects it from the two numbers. The
    // name is compared again after entries have been deleted, so it must not be a reference into
    // an entry of this list.
    INT nRemoved = 0;
    *pnAvailable = 0;
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        // GetNext moves pos on before the entry goes, and the entry is removed through the saved
        // position. Removing at pos after the step would hit the following entry.
        const POSITION here = pos;
        auto* p = static_cast<CCreatureFileMemorizedSpell*>(list.GetNext(pos));
        if (p->m_spellId == name) {
            // The bit has to be read before the entry is deleted below.
            if (IsAvailable(p)) {
                (*pnAvailable)++;
            }
            list.RemoveAt(here);
            delete p;
            nRemoved++;
        }
    }
    return nRemoved;
}

} // namespace

// ---- the cores -------------------------------------------------------------------------------

CString CGameSprite::GetSpellNameText(const CResRef& name)
{
    // A spell that cannot be loaded gives the text as constructed, without a lookup. The resource
    // is read on each call, so a walk over a list that calls this loads one spell per entry.
    const SSpellHeader h = ReadSpellHeader(name);
    CString sText;
    if (h.bLoaded) {
        CRuleTables::FetchText(h.nName, sText);
    }
    return sText;
}

// The list keeps ownership: the pointer is good until the entry is removed. An index past the end
// gives NULL, which is how the clearing loops that keep asking for entry 0 know that the list is
// empty.
CCreatureFileKnownSpell* CGameSprite::GetKnownSpell(CPtrList& list, INT nIndex)
{
    if (nIndex < 0 || nIndex >= list.GetCount()) {
        return nullptr;
    }
    POSITION pos = list.FindIndex(nIndex);
    return pos != nullptr ? static_cast<CCreatureFileKnownSpell*>(list.GetAt(pos)) : nullptr;
}

CCreatureFileMemorizedSpell* CGameSprite::GetMemorizedSpell(CPtrList& list, INT nIndex)
{
    if (nIndex < 0 || nIndex >= list.GetCount()) {
        return nullptr;
    }
    POSITION pos = list.FindIndex(nIndex);
    return pos != nullptr ? static_cast<CCreatureFileMemorizedSpell*>(list.GetAt(pos)) : nullptr;
}

// Walks the list from the head and puts the new entry before the first one whose displayed name is
// not lower, which keeps the order by name without a later sort. A spell that cannot be loaded is
// not added, since it has neither a name to sort by nor a known level.
BOOL CGameSprite::AddKnownSpell(CPtrList& list, const CResRef& name, WORD nLevel, WORD nKind)
{
    const SSpellHeader h = ReadSpellHeader(name);
    if (!h.bLoaded) {
        return FALSE;
    }
    CString sText;
    CRuleTables::FetchText(h.nName, sText);
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        const POSITION here = pos;
        const auto* p = static_cast<const CCreatureFileKnownSpell*>(list.GetNext(pos));
        // Names are stored upper case: equal bytes are equal without regard to case.
        if (p->m_knownSpellId == name) {
            return FALSE;
        }
        // The texts compared are the displayed names, not the resource names. With entries named
        // Bless and Doom, a new Command is compared with Bless (higher, go on) and then with Doom
        // (lower), and so lands between them. On equal texts the new entry goes first.
        if (sText.Compare(GetSpellNameText(p->m_knownSpellId)) <= 0) {
            list.InsertBefore(here, NewKnownSpell(name, nLevel, nKind));
            return TRUE;
        }
    }
    // Reached when the list is empty or every entry's text is lower than the new one.
    list.AddTail(NewKnownSpell(name, nLevel, nKind));
    return TRUE;
}

// The entry is allocated here and belongs to the list it is put in; RemoveKnownSpell deletes it.
// The level stored is the one the callers pass, which counts from 0 like the list index.
CCreatureFileKnownSpell* CGameSprite::NewKnownSpell(const CResRef& name, WORD nLevel, WORD nKind)
{
    CCreatureFileKnownSpell* p = new CCreatureFileKnownSpell;
    p->m_knownSpellId = name;
    p->m_spellLevel = nLevel;
    p->m_spellType = nKind;
    return p;
}

// Removes the first match only and answers whether there was one. It returns straight after the
// delete, so neither the position nor the name is used again.
BOOL CGameSprite::RemoveKnownSpell(CPtrList& list, const CResRef& name)
{
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        const POSITION here = pos;
        auto* p = static_cast<CCreatureFileKnownSpell*>(list.GetNext(pos));
        if (p->m_knownSpellId == name) {
            list.RemoveAt(here);
            delete p;
            return TRUE;
        }
    }
    return FALSE;
}

// Answers the index from 0, or -1 when the name is absent. The index is what MemorizeSpell takes
// as nKnownIndex, and it holds only until the list next changes, because an insertion or removal
// before it shifts the entries.
INT CGameSprite::FindKnownSpell(CPtrList& list, const CResRef& name)
{
    INT n = 0;
    // GetNext advances pos inside the body and n++ runs after it, so at the comparison n is still
    // the index of the entry just read.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr; n++) {
        if (static_cast<const CCreatureFileKnownSpell*>(list.GetNext(pos))->m_knownSpellId == name) {
            return n;
        }
    }
    return -1;
}

// Finds the first copy whether it is available or cast; the flag plays no part.
INT CGameSprite::FindMemorizedSpell(CPtrList& list, const CResRef& name)
{
    INT n = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr; n++) {
        if (static_cast<const CCreatureFileMemorizedSpell*>(list.GetNext(pos))->m_spellId == name) {
            return n;
        }
    }
    return -1;
}

// The record pointer is taken by reference so that a record made here is stored in the creature's
// own array. A level without a record cannot memorise anything, so this call has to come before
// the first MemorizeSpell for that level.
void CGameSprite::SetMemorization(
    CCreatureFileMemorizedSpellLevel*& pRecord, INT nLevel, WORD nSlots, WORD nKind)
{
    if (pRecord == nullptr) {
        // Only a new record has its count set to 0. Setting the slots of an existing record leaves
        // its count as it was, since the copies are still in the list.
        pRecord = new CCreatureFileMemorizedSpellLevel();
        pRecord->m_nFirstSpell = 0;
        pRecord->m_nSpellCount = 0;
    }
    pRecord->m_nSpellLevel = static_cast<WORD>(nLevel);
    // Both limits start out equal; a call here overwrites whatever the second one held before.
    pRecord->m_nMemorizable = nSlots;
    pRecord->m_nMemorizableAfterEffects = nSlots;
    pRecord->m_nSpellType = nKind;
}

// Appends one copy of the known spell at nKnownIndex. pLimit supplies the number of slots and
// pLevel receives the count; for priest and mage spells they are different records, for innate
// abilities the same one. When FALSE is answered, nothing has changed and *pnIndex has not been
// written.
BOOL CGameSprite::MemorizeSpell(INT nKnownIndex, INT* pnIndex, CPtrList& known, CPtrList& memorized,
    CCreatureFileMemorizedSpellLevel* pLevel, const CCreatureFileMemorizedSpellLevel* pLimit)
{
    if (pLevel == nullptr || pLimit == nullptr) {
        return FALSE;
    }
    // Cast copies stay in the list and so still take up a slot: with 3 slots and 3 entries, the
    // call is refused even if all three have been cast. Innate abilities pass whatever the number
    // of entries.
    if (memorized.GetCount() >= static_cast<INT>(pLimit->m_nMemorizable)
        && pLimit->m_nSpellType != KIND_INNATE) {
        return FALSE;
    }
    const CCreatureFileKnownSpell* pKnown = GetKnownSpell(known, nKnownIndex);
    if (pKnown == nullptr) {
        return FALSE;
    }
    // The copy holds its own name, not a pointer to the known entry, so it outlives the removal of
    // the known spell.
    auto* p = new CCreatureFileMemorizedSpell();
    p->m_spellId = pKnown->m_knownSpellId;
    // A new copy starts as not available. A caller that wants it ready to cast sets the bit
    // itself, as AddSpell does for innate abilities.
    p->m_flags = 0;
    // Adding at the tail is what makes the index reported below the count minus one.
    memorized.AddTail(p);
    if (pnIndex != nullptr) {
        *pnIndex = static_cast<INT>(memorized.GetCount()) - 1;
    }
    pLevel->m_nSpellCount++;
    return TRUE;
}

// Removes one copy by index, available or not, and takes one off the level's count. An index
// outside the list answers FALSE with nothing changed, which ends the loops that remove until this
// fails.
BOOL CGameSprite::UnmemorizeSpell(INT nIndex, CPtrList& memorized, CCreatureFileMemorizedSpellLevel* pLevel)
{
    if (nIndex < 0 || nIndex >= memorized.GetCount()) {
        return FALSE;
    }
    POSITION pos = memorized.FindIndex(nIndex);
    if (pos == nullptr) {
        return FALSE;
    }
    // The object is deleted first and its node second. That is sound because the position belongs
    // to the list, not to the object, and the dangling pointer is gone with the next line.
    delete static_cast<CCreatureFileMemorizedSpell*>(memorized.GetAt(pos));
    memorized.RemoveAt(pos);
    TESSEL_ASSERT_MSG(pLevel != nullptr, "pLevel != NULL");
    if (pLevel != nullptr) {
        pLevel->m_nSpellCount--;
    }
    return TRUE;
}

// ---- the per-kind forms ----------------------------------------------------------------------

CCreatureFileKnownSpell* CGameSprite::GetKnownSpellPriest(INT nLevel, INT nIndex)
{
    // The level counts from 0 in all the per-kind forms, so a spell of resource level 3 is found
    // at 2. A level outside the kind's range gives NULL, 0 or -1 without a log line.
    CPtrList* p = LevelList(m_knownSpellsPriest, nLevel);
    return p != nullptr ? GetKnownSpell(*p, nIndex) : nullptr;
}

CCreatureFileKnownSpell* CGameSprite::GetKnownSpellMage(INT nLevel, INT nIndex)
{
    CPtrList* p = LevelList(m_knownSpellsMage, nLevel);
    return p != nullptr ? GetKnownSpell(*p, nIndex) : nullptr;
}

CCreatureFileKnownSpell* CGameSprite::GetKnownSpellInnate(INT nLevel, INT nIndex)
{
    CPtrList* p = LevelList(m_knownSpellsInnate, nLevel);
    return p != nullptr ? GetKnownSpell(*p, nIndex) : nullptr;
}

CCreatureFileMemorizedSpell* CGameSprite::GetMemorizedSpellPriest(INT nLevel, INT nIndex)
{
    CPtrList* p = LevelList(m_memorizedSpellsPriest, nLevel);
    return p != nullptr ? GetMemorizedSpell(*p, nIndex) : nullptr;
}

CCreatureFileMemorizedSpell* CGameSprite::GetMemorizedSpellMage(INT nLevel, INT nIndex)
{
    CPtrList* p = LevelList(m_memorizedSpellsMage, nLevel);
    return p != nullptr ? GetMemorizedSpell(*p, nIndex) : nullptr;
}

CCreatureFileMemorizedSpell* CGameSprite::GetMemorizedSpellInnate(INT nLevel, INT nIndex)
{
    CPtrList* p = LevelList(m_memorizedSpellsInnate, nLevel);
    return p != nullptr ? GetMemorizedSpell(*p, nIndex) : nullptr;
}

// FALSE covers a level without a list, a spell that cannot be loaded and a spell met in the walk
// as known already. A caller that needs to tell them apart must look for itself.
BOOL CGameSprite::AddKnownSpellPriest(const CResRef& name, INT nLevel)
{
    CPtrList* p = LevelList(m_knownSpellsPriest, nLevel);
    return p != nullptr && AddKnownSpell(*p, name, static_cast<WORD>(nLevel), KIND_PRIEST);
}

BOOL CGameSprite::AddKnownSpellMage(const CResRef& name, INT nLevel)
{
    CPtrList* p = LevelList(m_knownSpellsMage, nLevel);
    return p != nullptr && AddKnownSpell(*p, name, static_cast<WORD>(nLevel), KIND_MAGE);
}

BOOL CGameSprite::AddKnownSpellInnate(const CResRef& name, INT nLevel)
{
    CPtrList* p = LevelList(m_knownSpellsInnate, nLevel);
    return p != nullptr && AddKnownSpell(*p, name, static_cast<WORD>(nLevel), KIND_INNATE);
}

BOOL CGameSprite::RemoveKnownSpellPriest(const CResRef& name, INT nLevel)
{
    CPtrList* p = LevelList(m_knownSpellsPriest, nLevel);
    return p != nullptr && RemoveKnownSpell(*p, name);
}

BOOL CGameSprite::RemoveKnownSpellMage(const CResRef& name, INT nLevel)
{
    CPtrList* p = LevelList(m_knownSpellsMage, nLevel);
    return p != nullptr && RemoveKnownSpell(*p, name);
}

BOOL CGameSprite::RemoveKnownSpellInnate(const CResRef& name, INT nLevel)
{
    CPtrList* p = LevelList(m_knownSpellsInnate, nLevel);
    return p != nullptr && RemoveKnownSpell(*p, name);
}

INT CGameSprite::FindKnownSpellPriest(const CResRef& name, INT nLevel)
{
    CPtrList* p = LevelList(m_knownSpellsPriest, nLevel);
    return p != nullptr ? FindKnownSpell(*p, name) : -1;
}

INT CGameSprite::FindKnownSpellMage(const CResRef& name, INT nLevel)
{
    CPtrList* p = LevelList(m_knownSpellsMage, nLevel);
    return p != nullptr ? FindKnownSpell(*p, name) : -1;
}

INT CGameSprite::FindKnownSpellInnate(const CResRef& name, INT nLevel)
{
    CPtrList* p = LevelList(m_knownSpellsInnate, nLevel);
    return p != nullptr ? FindKnownSpell(*p, name) : -1;
}

void CGameSprite::SetMemorizationPriest(INT nLevel, WORD nSlots)
{
    // The check comes before the array is indexed; a level out of range is ignored silently.
    if (nLevel >= 0 && nLevel < PRIEST_LEVELS) {
        SetMemorization(m_memorizedSpellsLevelPriest[nLevel], nLevel, nSlots, KIND_PRIEST);
    }
}

void CGameSprite::SetMemorizationMage(INT nLevel, WORD nSlots)
{
    if (nLevel >= 0 && nLevel < MAGE_LEVELS) {
        SetMemorization(m_memorizedSpellsLevelMage[nLevel], nLevel, nSlots, KIND_MAGE);
    }
}

void CGameSprite::SetMemorizationInnate(INT nLevel, WORD nSlots)
{
    if (nLevel >= 0 && nLevel < INNATE_LEVELS) {
        SetMemorization(m_memorizedSpellsLevelInnate[nLevel], nLevel, nSlots, KIND_INNATE);
    }
}

BOOL CGameSprite::MemorizeSpellPriest(INT nLevel, INT nKnownIndex, INT* pnIndex)
{
    if (nLevel < 0 || nLevel >= PRIEST_LEVELS) {
        return FALSE;
    }
    // The number of slots comes from the active statistics, while the count is kept in the
    // creature's own record. The statistics' record is only read.
    return MemorizeSpell(nKnownIndex, pnIndex, m_knownSpellsPriest[nLevel], m_memorizedSpellsPriest[nLevel],
        m_memorizedSpellsLevelPriest[nLevel], &GetActiveStats()->m_memorizationPriest[nLevel]);
}

BOOL CGameSprite::MemorizeSpellMage(INT nLevel, INT nKnownIndex, INT* pnIndex)
{
    if (nLevel < 0 || nLevel >= MAGE_LEVELS) {
        return FALSE;
    }
    return MemorizeSpell(nKnownIndex, pnIndex, m_knownSpellsMage[nLevel], m_memorizedSpellsMage[nLevel],
        m_memorizedSpellsLevelMage[nLevel], &GetActiveStats()->m_memorizationMage[nLevel]);
}

BOOL CGameSprite::MemorizeSpellInnate(INT nLevel, INT nKnownIndex, INT* pnIndex)
{
    if (nLevel < 0 || nLevel >= INNATE_LEVELS) {
        return FALSE;
    }
    // The innate record is its own limit: innate abilities have no limit.
    return MemorizeSpell(nKnownIndex, pnIndex, m_knownSpellsInnate[nLevel], m_memorizedSpellsInnate[nLevel],
        m_memorizedSpellsLevelInnate[nLevel], m_memorizedSpellsLevelInnate[nLevel]);
}

BOOL CGameSprite::UnmemorizeSpellPriest(INT nLevel, INT nIndex)
{
    if (nLevel < 0 || nLevel >= PRIEST_LEVELS) {
        return FALSE;
    }
    return UnmemorizeSpell(nIndex, m_memorizedSpellsPriest[nLevel], m_memorizedSpellsLevelPriest[nLevel]);
}

BOOL CGameSprite::UnmemorizeSpellMage(INT nLevel, INT nIndex)
{
    if (nLevel < 0 || nLevel >= MAGE_LEVELS) {
        return FALSE;
    }
    return UnmemorizeSpell(nIndex, m_memorizedSpellsMage[nLevel], m_memorizedSpellsLevelMage[nLevel]);
}

BOOL CGameSprite::UnmemorizeSpellInnate(INT nLevel, INT nIndex)
{
    if (nLevel < 0 || nLevel >= INNATE_LEVELS) {
        return FALSE;
    }
    return UnmemorizeSpell(nIndex, m_memorizedSpellsInnate[nLevel], m_memorizedSpellsLevelInnate[nLevel]);
}

// Removes every copy of one spell at a level. The index is looked up anew each round because each
// removal shifts the entries behind it.
void CGameSprite::RemoveMemorizedSpellMage(INT nLevel, const CResRef& name)
{
    if (nLevel < 0 || nLevel >= MAGE_LEVELS) {
        return;
    }
    INT n;
    while ((n = FindMemorizedSpell(m_memorizedSpellsMage[nLevel], name)) != -1) {
        // If the removal failed, the same index would be found again for ever; the break prevents
        // that.
        if (!UnmemorizeSpellMage(nLevel, n)) {
            break;
        }
    }
}

// ---- whole spells ----------------------------------------------------------------------------

void CGameSprite::AddSpell(const CResRef& name, BOOL bFeedback)
{
    // The resource decides everything that follows: its type picks the kind, its level the list,
    // its name the feedback text.
    const SSpellHeader h = ReadSpellHeader(name);
    if (!h.bLoaded) {
        return;
    }
    const LONG nLevels = LevelsOfSpellType(h.nType);
    // Resource levels count from 1 and the lists from 0, hence the h.nLevel - 1 below. A level of
    // 0 would otherwise become index -1. For an innate ability only level 1 passes.
    if (h.nLevel < 1 || h.nLevel > nLevels) {
        LogBadLevel("AddSpell", m_id, name, h.nLevel);
        return;
    }
    STRREF nText = TEXT_SPELL_LEARNED;
    if (h.nType == SPELL_TYPE_PRIEST) {
        AddKnownSpellPriest(name, h.nLevel - 1);
    } else if (h.nType == SPELL_TYPE_MAGE) {
        AddKnownSpellMage(name, h.nLevel - 1);
    } else {
        nText = TEXT_ABILITY_GAINED;
        CCreatureFileMemorizedSpellLevel* pLevel = m_memorizedSpellsLevelInnate[0];
        // Each gain is worth one more slot: without a record the first gives 1, the next 2. The
        // record must be in place before MemorizeSpellInnate, which refuses a level without one.
        const WORD nSlots = pLevel == nullptr ? 1 : static_cast<WORD>(pLevel->m_nMemorizable + 1);
        SetMemorizationInnate(0, nSlots);
        // Its result is not wanted: an ability known already is memorised once more.
        AddKnownSpellInnate(name, 0);
        // The lookup is made by name because the sorted insertion may have put the ability
        // anywhere in the list, and because it may have been known before.
        const INT nKnown = FindKnownSpellInnate(name, 0);
        TESSEL_ASSERT_MSG(nKnown >= 0, "nKIndex >= 0");
        INT nIndex = -1;
        if (nKnown >= 0 && MemorizeSpellInnate(0, nKnown, &nIndex)) {
            CCreatureFileMemorizedSpell* pEntry = GetMemorizedSpellInnate(0, nIndex);
            TESSEL_ASSERT_MSG(pEntry != nullptr, "pMSpell != NULL");
            if (pEntry != nullptr) {
                // MemorizeSpell leaves the copy unavailable; an ability just gained is made usable
                // at once.
                SetAvailable(pEntry, TRUE);
            }
        }
    }
    if (bFeedback) {
        FeedBack(
            FEEDBACK_SPELL_ADDED, static_cast<LONG>(nText), 0, 0, static_cast<LONG>(h.nName), 0, CString());
    }
}

void CGameSprite::RemoveSpell(const CResRef& name)
{
    const SSpellHeader h = ReadSpellHeader(name);
    if (!h.bLoaded) {
        // Without the resource neither its kind nor its level can be read: nothing is removed.
        return;
    }
    const LONG nLevels = LevelsOfSpellType(h.nType);
    if (h.nLevel < 1 || h.nLevel > nLevels) {
        LogBadLevel("RemoveSpell", m_id, name, h.nLevel);
        return;
    }
    // From here on the level counts from 0. The check above keeps it inside the arrays that are
    // indexed directly below.
    const INT nLevel = static_cast<INT>(h.nLevel - 1);
    INT nAvailable = 0;
    if (h.nType == SPELL_TYPE_PRIEST || h.nType == SPELL_TYPE_MAGE) {
        const BOOL bPriest = h.nType == SPELL_TYPE_PRIEST;
        if (bPriest) {
            RemoveKnownSpellPriest(name, nLevel);
        } else {
            RemoveKnownSpellMage(name, nLevel);
        }
        // Bound by reference, so the copies are removed from the creature's own list and not from
        // a duplicate.
        CPtrList& list = bPriest ? m_memorizedSpellsPriest[nLevel] : m_memorizedSpellsMage[nLevel];
        CCreatureFileMemorizedSpellLevel* pLevel
            = bPriest ? m_memorizedSpellsLevelPriest[nLevel] : m_memorizedSpellsLevelMage[nLevel];
        RemoveMemorizedCopies(list, name, &nAvailable);
        if (pLevel != nullptr) {
            for (INT n = 0; n < nAvailable && pLevel->m_nSpellCount > 0; n++) {
                pLevel->m_nSpellCount--;
            }
        }
    } else {
        // Every copy of the ability goes, and each takes one slot with it: with 4 slots and 2
        // copies, 2 slots remain.
        RemoveKnownSpellInnate(name, 0);
        POSITION pos = m_memorizedSpellsInnate[0].GetHeadPosition();
        while (pos != nullptr) {
            const POSITION here = pos;
            auto* p = static_cast<CCreatureFileMemorizedSpell*>(m_memorizedSpellsInnate[0].GetNext(pos));
            if (p->m_spellId != name) {
                continue;
            }
            CCreatureFileMemorizedSpellLevel* pLevel = m_memorizedSpellsLevelInnate[0];
            // A record of no slots stays at 0 rather than wrapping to 65535.
            const WORD nSlots = pLevel == nullptr ? 1
                : pLevel->m_nMemorizable > 0      ? static_cast<WORD>(pLevel->m_nMemorizable - 1)
                                                  : 0;
            // This reads the entry's flag, so it has to come before the delete.
            if (pLevel != nullptr && IsAvailable(p) && pLevel->m_nSpellCount > 0) {
                pLevel->m_nSpellCount--;
            }
            m_memorizedSpellsInnate[0].RemoveAt(here);
            delete p;
            SetMemorizationInnate(0, nSlots);
        }
    }
    RefreshQuickSlots(name, -1, FALSE, FALSE);
    UpdateButtonArray(BUTTON_STATE_ANY);
}

// Marks one copy of the spell as cast or, with bRestore, as available again. No entry is added or
// removed, and a spell without a copy in the wanted state changes no flag.
void CGameSprite::UseMemorizedSpell(CSpell* pSpell, BOOL bRestore)
{
    if (pSpell == nullptr) {
        return;
    }
    const CResRef name = pSpell->GetResRef();
    const WORD nType = pSpell->GetSpellType();
    LONG nLevel = pSpell->GetLevel();
    const LONG nLevels = LevelsOfSpellType(nType);
    // A level too high is brought down to the kind's last one rather than refused: an innate
    // ability of level 3 is used as level 1. A level below 1 has no list to fall back on and ends
    // the call further down.
    if (nLevel > nLevels) {
        CString s;
        s.Format("CGameSprite::UseMemorizedSpell: %ld: spell %s of level %ld used as level %ld",
            static_cast<long>(m_id), name.GetTerminated().c_str(), static_cast<long>(nLevel),
            static_cast<long>(nLevels));
        SpellsLogLine(s);
        nLevel = nLevels;
    }
    if (nLevel < 1) {
        LogBadLevel("UseMemorizedSpell", m_id, name, nLevel);
        return;
    }
    CPtrList& list = nType == SPELL_TYPE_MAGE ? m_memorizedSpellsMage[nLevel - 1]
        : nType == SPELL_TYPE_PRIEST          ? m_memorizedSpellsPriest[nLevel - 1]
                                              : m_memorizedSpellsInnate[0];
    CCreatureFileMemorizedSpell* pFound = nullptr;
    // The search runs from the tail, so of several matching copies the last one changes.
    // SortMemorizedSpells puts available copies before cast ones, so in a sorted list with two
    // available and one cast, casting takes the second entry.
    POSITION pos = list.GetTailPosition();
    while (pos != nullptr && pFound == nullptr) {
        auto* p = static_cast<CCreatureFileMemorizedSpell*>(list.GetPrev(pos));
        if (p->m_spellId == name && (bRestore ? !IsAvailable(p) : IsAvailable(p))) {
            pFound = p;
        }
    }
    BOOL bSorcerer = FALSE;
    if (pFound != nullptr && m_typeAI.GetClass() == CLASS_SORCERER
        && (bRestore || nType == SPELL_TYPE_MAGE)) {
        bSorcerer = TRUE;
        if (bRestore) {
            RestoreMemorizedSpells(static_cast<SHORT>(nLevel), CResRef(), TRUE);
        } else {
            DepleteMemorizedSpells(static_cast<SHORT>(nLevel), CResRef(), TRUE);
        }
    } else if (pFound != nullptr) {
        SetAvailable(pFound, bRestore);
    }
    // ChangeMageLevel has already refreshed the quick slots for each spell it changed, so doing it
    // here as well would count this spell twice.
    if (!bSorcerer) {
        RefreshQuickSlots(name, static_cast<SHORT>(bRestore ? 1 : -1), FALSE, FALSE);
    }
    UpdateButtonArray(BUTTON_STATE_ANY);
}

// One copy of every distinct spell of the mage level changes state (bAvailable: restored).
static void ChangeMageLevel(CGameSprite& sprite, SHORT nLevel, const CResRef& skip, BOOL bSkip,
    BOOL bAvailable, const char* szOperation)
{
    // Unlike the per-kind forms, this takes the level counted from 1, as the spell resource gives
    // it.
    if (nLevel < 1 || nLevel > CGameSprite::MAGE_LEVELS) {
        LogBadLevel(szOperation, sprite.m_id, skip, nLevel);
        return;
    }
    CPtrList& list = sprite.m_memorizedSpellsMage[nLevel - 1];
    // Only names whose copy was changed are noted. Restoring a spell with copies available, cast,
    // cast skips the first without noting it, restores the second, and then skips the third
    // because the name is now done.
    std::vector<CResRef> aDone;
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        auto* p = static_cast<CCreatureFileMemorizedSpell*>(list.GetNext(pos));
        const CResRef name = p->m_spellId;
        if (std::find(aDone.begin(), aDone.end(), name) != aDone.end() || (bSkip && name == skip)
            || IsAvailable(p) == bAvailable) {
            continue;
        }
        aDone.push_back(name);
        SetAvailable(p, bAvailable);
        sprite.RefreshQuickSlots(name, static_cast<SHORT>(bAvailable ? 1 : -1), FALSE, FALSE);
    }
    // The buttons are updated once after the walk, not per spell, and also when no entry needed a
    // change.
    if (!list.IsEmpty()) {
        sprite.UpdateButtonArray(BUTTON_STATE_ANY);
    }
}

void CGameSprite::DepleteMemorizedSpells(SHORT nLevel, const CResRef& skip, BOOL bSkip)
{
    ChangeMageLevel(*this, nLevel, skip, bSkip, FALSE, "DepleteMemorizedSpells");
}

void CGameSprite::RestoreMemorizedSpells(SHORT nLevel, const CResRef& skip, BOOL bSkip)
{
    ChangeMageLevel(*this, nLevel, skip, bSkip, TRUE, "RestoreMemorizedSpells");
}

// Counts the available copies of one spell at a mage level counted from 1. Cast copies are passed
// over.
BYTE CGameSprite::GetMemorizedSpellCountMage(SHORT nLevel, const CResRef& name)
{
    if (nLevel < 1 || nLevel > MAGE_LEVELS) {
        LogBadLevel("GetMemorizedSpellCountMage", m_id, name, nLevel);
        return 0;
    }
    CResRef counted = name;
    INT nCount = 0;
    CPtrList& list = m_memorizedSpellsMage[nLevel - 1];
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const auto* p = static_cast<const CCreatureFileMemorizedSpell*>(list.GetNext(pos));
        if (!IsAvailable(p)) {
            continue;
        }
        // With an empty name, the first available entry decides which spell is counted; copies of
        // other spells after it do not add to the number.
        if (counted.IsEmpty()) {
            counted = p->m_spellId;
        }
        if (p->m_spellId == counted) {
            nCount++;
        }
    }
    // The limit keeps a large count from wrapping in the BYTE: 300 copies answer 255, where a bare
    // cast would give 44.
    return static_cast<BYTE>(std::min(nCount, 255));
}

void CGameSprite::SortMemorizedSpells()
{
    // Rebuilds each list by insertion into aKept, ordered by displayed name and, within one name,
    // available copies before cast ones. Entries are moved by pointer, so those kept remain the
    // same objects, but their indexes and positions change.
    m_nSortMemorizedSpellsCalls++;
    auto sortLevel = [](CPtrList& list) {
        struct SEntry {
            CCreatureFileMemorizedSpell* p;
            CString sText;
        };
        // AddTail copies the pointers into the working list, and RemoveAll drops only the nodes of
        // the old one. The objects survive and are owned by the working list until they are put
        // back or deleted.
        CPtrList work;
        work.AddTail(&list);
        list.RemoveAll();
        // The texts of the entries kept so far, in the list's order.
        std::vector<SEntry> aKept;
        while (!work.IsEmpty()) {
            auto* p = static_cast<CCreatureFileMemorizedSpell*>(work.RemoveHead());
            const SSpellHeader h = ReadSpellHeader(p->m_spellId);
            if (!h.bLoaded) {
                delete p;
                continue;
            }
            CString sText;
            CRuleTables::FetchText(h.nName, sText);
            const BOOL bAvailable = IsAvailable(p);
            // From the tail: after the first entry whose text is lower, or equal with an
            // available bit not lower than this one's; else at the head.
            size_t nAt = 0;
            // Searching from the tail for an entry that is equal or better keeps the sort stable.
            // With one name kept as available, cast, a new available copy passes the cast one,
            // stops at the available one and is placed at index 1, between them.
            for (size_t k = aKept.size(); k-- > 0;) {
                const int nCompare = aKept[k].sText.Compare(sText);
                if (nCompare < 0 || (nCompare == 0 && IsAvailable(aKept[k].p) >= bAvailable)) {
                    nAt = k + 1;
                    break;
                }
            }
            // The text is kept beside the entry so that later comparisons need not load the spell
            // again.
            aKept.insert(aKept.begin() + static_cast<std::ptrdiff_t>(nAt), SEntry { p, sText });
        }
        for (const SEntry& e : aKept) {
            list.AddTail(e.p);
        }
    };
    for (CPtrList& list : m_memorizedSpellsPriest) {
        sortLevel(list);
    }
    for (CPtrList& list : m_memorizedSpellsMage) {
        sortLevel(list);
    }
    for (CPtrList& list : m_memorizedSpellsInnate) {
        sortLevel(list);
    }
}

// Teaches every priest spell of the rule tables that the creature's class, kit and alignment
// allow, for each level at which it has slots. Spells known already are left alone, so it can be
// called again when the character gains a level.
void CGameSprite::LearnPriestSpells()
{
    COmnGame* pGame = SpellsGame();
    if (pGame == nullptr) {
        return;
    }
    CRuleTables& rules = pGame->GetRuleTables();
    const CAIObjectType& type = m_typeAIPersistent;
    // Class 6 counts here only when bit 0x10 of its kit is clear. A creature for which neither
    // flag holds is taught nothing, though the tables are still walked.
    const BOOL bCleric = type.IsClass(3, TRUE) || (type.IsClass(6, TRUE) && (GetKit() & 0x10) == 0);
    const BOOL bDruid = type.IsClass(11, TRUE) || type.IsClass(12, TRUE);
    CDerivedStats* pStats = GetActiveStats();
    for (INT nLevel = 0; nLevel < PRIEST_LEVELS; nLevel++) {
        // A level needs both a record of its own and at least one slot in the active statistics;
        // otherwise its spells wait until a later call finds them.
        if (m_memorizedSpellsLevelPriest[nLevel] == nullptr
            || pStats->m_memorizationPriest[nLevel].m_nMemorizable == 0) {
            continue;
        }
        // The rule tables count levels from 1, the lists from 0.
        const INT nSpells = rules.GetNumPriestSpells(nLevel + 1);
        for (INT i = 0; i < nSpells; i++) {
            CResRef name;
            rules.GetPriestSpellResRef(&name, nLevel + 1, i);
            const CString sName = name.GetResRefStr();
            // The twelve names SPPR721 to SPPR732 are never taught.
            if (sName.GetLength() == 7 && sName.Left(5) == "SPPR7") {
                // Mid(5) leaves the two characters after SPPR7: SPPR725 gives 25 and is skipped,
                // while SPPR720 gives 20 and goes on. The length test before it keeps longer and
                // shorter names out.
                const int nNumber = atoi(static_cast<const char*>(sName.Mid(5)));
                if (nNumber >= 21 && nNumber <= 32) {
                    continue;
                }
            }
            CSpell spell(name);
            // The empty name is tested first, so Demand is not called for it.
            if (name.IsEmpty() || !spell.Demand()) {
                continue;
            }
            // The flags are copied while the spell is loaded; the tests below work on the copy
            // after the release.
            const DWORD nExclusion = spell.GetExclusionFlags();
            spell.Release();
            if (!rules.IsUsableByAlignment(nExclusion, type.GetAlignment())) {
                continue;
            }
            // Bit 0x40000000 bars the spell to the first group and 0x80000000 to the second. A
            // creature in both groups is taught the spell when either one allows it.
            // UpdatePriestSpellFlags applies the same test, so the two must change together.
            const BOOL bTaught
                = (bCleric && (nExclusion & 0x40000000u) == 0) || (bDruid && (nExclusion & 0x80000000u) == 0);
            // The check is made here, before AddKnownSpellPriest, so a known spell costs a walk by
            // name and not the loading of a text for each entry.
            if (bTaught && FindKnownSpell(m_knownSpellsPriest[nLevel], name) == -1) {
                AddKnownSpellPriest(name, nLevel);
            }
        }
    }
}

void CGameSprite::UpdatePriestSpellFlags()
{
    // A bit apart from the available bit: a copy can be available and disabled at once, and
    // clearing this one gives back its earlier state.
    constexpr WORD MEMORIZED_DISABLED = 0x2;
    const CAIObjectType& type = m_typeAIPersistent;
    const BOOL bCleric = type.IsClass(3, TRUE) || (type.IsClass(6, TRUE) && (GetKit() & 0x10) == 0);
    const BOOL bDruid = type.IsClass(11, TRUE) || type.IsClass(12, TRUE);
    POSITION pos = m_memorizedSpellsPriest[0].GetHeadPosition();
    while (pos != nullptr) {
        auto* pMemorized = static_cast<CCreatureFileMemorizedSpell*>(m_memorizedSpellsPriest[0].GetNext(pos));
        CSpell spell(pMemorized->m_spellId);
        // An entry whose spell cannot be loaded keeps its flags, because its exclusions cannot be
        // read.
        if (pMemorized->m_spellId.IsEmpty() || !spell.Demand()) {
            continue;
        }
        const DWORD nExclusion = spell.GetExclusionFlags();
        spell.Release();
        const BOOL bCastable
            = (bCleric && (nExclusion & 0x40000000u) == 0) || (bDruid && (nExclusion & 0x80000000u) == 0);
        if (bCastable) {
            // The bit is cleared as well as set, so a copy disabled under an earlier class or kit
            // becomes usable again when the test now passes.
            pMemorized->m_flags = static_cast<WORD>(pMemorized->m_flags & ~MEMORIZED_DISABLED);
        } else {
            pMemorized->m_flags = static_cast<WORD>(pMemorized->m_flags | MEMORIZED_DISABLED);
        }
    }
}

// ---- the spell-casting check -----------------------------------------------------------------

BOOL CGameSprite::CanCastSpell(CString sResRef)
{
    // The checks run in order and the first that fails answers FALSE. Nothing is changed: the copy
    // is marked as cast only by UseMemorizedSpell.
    const CResRef name(sResRef);
    // 1. The spell must exist.
    CKeyTable* pKeys = g_pTessel != nullptr ? g_pTessel->cDimm.GetKeyTable() : nullptr;
    // Each part guards the next: the key table is searched only with a name that is not empty and
    // a table that exists.
    if (name.IsEmpty() || pKeys == nullptr || pKeys->FindKey(name, CResSpell::RES_TYPE, TRUE) == nullptr) {
        return FALSE;
    }
    CDerivedStats* pStats = GetActiveStats();
    // 2. Silence leaves only the spells cast without words.
    if ((pStats->m_generalState & STATE_SILENCED) != 0
        && std::none_of(
            std::begin(SILENT_SPELLS), std::end(SILENT_SPELLS), [&](const char* sz) { return name == sz; })) {
        return FALSE;
    }
    // 3. The spell's type and level.
    const SSpellHeader header = ReadSpellHeader(name);
    if (!header.bLoaded) {
        return FALSE;
    }
    // 4. The list of its kind and level, unless the statistics disable that kind.
    CPtrList* pList = nullptr;
    INT nDisabled = DISABLED_INNATE;
    switch (header.nType) {
    case SPELL_TYPE_PRIEST:
        // The resource level counts from 1. A level of 0 or one above the kind's last gives NULL
        // here, which is refused below without a log line.
        pList = LevelList(m_memorizedSpellsPriest, header.nLevel - 1);
        nDisabled = DISABLED_PRIEST;
        break;
    case SPELL_TYPE_MAGE:
        pList = LevelList(m_memorizedSpellsMage, header.nLevel - 1);
        nDisabled = DISABLED_MAGE;
        break;
    default:
        // Any type other than priest or mage lands here, with nDisabled still at its initial
        // innate value. As there is one innate level, only a spell of level 1 gets a list.
        pList = LevelList(m_memorizedSpellsInnate, header.nLevel - 1);
        break;
    }
    if (pList == nullptr || pStats->m_bSpellTypeDisabled[nDisabled] != 0) {
        return FALSE;
    }
    // 5. An available copy.
    for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
        // Both conditions must hold for the same entry: a cast copy does not end the search, since
        // an available one may follow it.
        const auto* pSpell = static_cast<const CCreatureFileMemorizedSpell*>(pList->GetNext(pos));
        if (pSpell->m_spellId == name && IsAvailable(pSpell)) {
            return TRUE;
        }
    }
    return FALSE;
}
