// CScreenMultiPlayer: the character summary of popup 8 (identity, class lines, ability scores,
// carried items and known spells of a slot's creature) and who may open it.
#include "CScreenMultiPlayer.h"

#include "CAIObjectType.h"
#include "CCreatureFileKnownSpell.h"
#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CSpell.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

constexpr DWORD CONTROL_SUMMARY_LEFT = 2;
constexpr DWORD CONTROL_SUMMARY_RIGHT = 3;
// Index of the permission that CanViewCharacter asks for when the local player is not the host.
constexpr INT PERMISSION_VIEW = 6;
constexpr STRREF STRREF_CLASS_LINE = 11293;
constexpr STRREF STRREF_ITEMS = 11292;
constexpr STRREF STRREF_MAGE_SPELLS = 11027;
constexpr STRREF STRREF_PRIEST_SPELLS = 11028;
// Left-hand labels: name, gender, race, alignment and the six scores.
constexpr STRREF STRREF_NAME = 1047;
constexpr STRREF STRREF_GENDER = 12135;
constexpr STRREF STRREF_RACE = 1048;
constexpr STRREF STRREF_ALIGNMENT = 1049;
constexpr STRREF STRREF_STRENGTH = 1145;
// Level counts, while AddSpells numbers levels from 0: 9 means levels 0 to 8.
constexpr INT MAGE_LEVELS = 9;
constexpr INT PRIEST_LEVELS = 7;
// Highest class id accepted; FillCharacterSummary and DisplayClassLevels both test for 1 to 20
// before they use a class.
constexpr BYTE LAST_CLASS = 20;

COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// The single classes a class id stands for, in the order its lines are written (0 ends the list);
// ids without a list are the single class itself.
const BYTE* ClassLines(BYTE nClass, BYTE aSingle[2])
{
    // The row is the class id minus 7, so the order of rows matters: class 10 reads row 3 and
    // gives 2, 1, 4. Rows are four bytes wide and zero-filled, which leaves an end mark even after
    // three classes. The empty rows of 11 and 12 keep the indexing intact and send those ids to
    // the single-class path.
    static constexpr BYTE MULTI[][4] = {
        /* 7 */ { 2, 1 }, /* 8 */ { 2, 3 }, /* 9 */ { 2, 4 }, /* 10 */ { 2, 1, 4 },
        /* 11 */ {}, /* 12 */ {}, /* 13 */ { 1, 4 }, /* 14 */ { 3, 1 }, /* 15 */ { 3, 4 },
        /* 16 */ { 2, 11 }, /* 17 */ { 2, 1, 3 }, /* 18 */ { 3, 12 },
    };
    if (nClass >= 7 && nClass <= 18 && MULTI[nClass - 7][0] != 0) {
        return MULTI[nClass - 7];
    }
    // The list is built in the caller's array so that the returned pointer stays valid after the
    // return. Class 5 becomes 5, 0.
    aSingle[0] = nClass;
    aSingle[1] = 0;
    return aSingle;
}

// Besides 1, 5 and 19, these are the combined ids whose list in ClassLines contains 1. A change to
// that table has to be matched here.
BOOL IsMageClass(BYTE nClass)
{
    for (BYTE n : { 1, 5, 7, 10, 13, 14, 17, 19 }) {
        if (n == nClass) {
            return TRUE;
        }
    }
    return FALSE;
}

// Besides 3, 6, 11 and 12, these are the combined ids whose list in ClassLines contains 3, 11 or
// 12. Ids 14 and 17 are also in IsMageClass, so such a character gets both spell sections.
BOOL IsPriestClass(BYTE nClass)
{
    for (BYTE n : { 3, 6, 8, 11, 12, 14, 15, 16, 17, 18 }) {
        if (n == nClass) {
            return TRUE;
        }
    }
    return FALSE;
}

void AddLine(CUIControlTextDisplay* pText, const CString& sLine)
{
    // The text goes in as an argument and not as the format, so a percent sign in a name is
    // printed as it is.
    CTavrelEngine::DisplayText(pText, "%s", static_cast<const char*>(sLine));
}

void AddLabelled(CUIControlTextDisplay* pText, STRREF strLabel, const CString& sValue)
{
    CTavrelEngine::DisplayText(pText, "%s: %s", static_cast<const char*>(CTavrelEngine::FetchString(strLabel)),
        static_cast<const char*>(sValue));
}

void AddScore(CUIControlTextDisplay* pText, STRREF strLabel, INT nValue)
{
    CTavrelEngine::DisplayText(
        pText, "%s: %d", static_cast<const char*>(CTavrelEngine::FetchString(strLabel)), nValue);
}

// One spell section: the heading (with an empty line before it) only when the first level's first
// entry exists; then the name of every known spell whose SPL can be read.
void AddSpells(CUIControlTextDisplay* pText, CGameSprite* pSprite, INT nLevels, STRREF strHeading,
    CCreatureFileKnownSpell* (CGameSprite::*pfnKnown)(INT, INT))
{
    if ((pSprite->*pfnKnown)(0, 0) != NULL) {
        AddLine(pText, CString(""));
        AddLine(pText, CTavrelEngine::FetchString(strHeading));
    }
    for (INT nLevel = 0; nLevel < nLevels; nLevel++) {
        // There is no entry count to ask for; the first NULL ends the level, and the next level is
        // still tried.
        for (INT nEntry = 0;; nEntry++) {
            CCreatureFileKnownSpell* pKnown = (pSprite->*pfnKnown)(nLevel, nEntry);
            if (pKnown == NULL) {
                break;
            }
            CSpell spell(pKnown->m_knownSpellId);
            // An unreadable spell is skipped and the list goes on. Release is passed over too,
            // since it pairs with a Demand that succeeded.
            if (spell.GetRes() == NULL || !spell.Demand()) {
                continue;
            }
            // The name reference is copied out while the spell is demanded, because its data
            // should not be read after Release.
            const STRREF strName = spell.GetNameStrRef();
            spell.Release();
            AddLine(pText, CTavrelEngine::FetchString(strName));
        }
    }
}

// Appending leaves a display at its end: back to its first line.
void ScrollToTop(CUIControlTextDisplay* pText)
{
    // Stays NULL when there is no list or the list is empty, and the display is then left alone.
    // The position is looked up under the string lock, which is released before SetTopString is
    // called.
    POSITION pos = NULL;
    pText->m_csStrings.Lock();
    if (pText->m_plstStrings != NULL) {
        pos = pText->m_plstStrings->FindIndex(0);
    }
    pText->m_csStrings.Unlock();
    if (pos != NULL) {
        pText->SetTopString(pos);
    }
}

} // namespace

// The slot must hold a finished character, with status 1 and a creature id, in a loaded game that
// was not joined late. The viewer must be the host of an open session or have the view permission.
// A bad slot is a plain FALSE here, without an assertion.
BOOL CScreenMultiPlayer::CanViewCharacter(INT nCharacterSlot)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
        return FALSE;
    }
    if (!(0 <= nCharacterSlot && nCharacterSlot < MAX_CHARACTERS)) {
        return FALSE;
    }
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    CTavrelMessage::CNetworkPort& net = g_pTavrelTessel->GetTavrelMessage()->Network();
    if (settings.m_bJoinedLate != 0 || settings.GetCharacterStatus(nCharacterSlot) != 1
        || pGame->GetCharacterSlot(nCharacterSlot) == CGameObjectArray::INVALID_INDEX) {
        return FALSE;
    }
    const INT nLocal = net.FindPlayerLocationByID(net.GetLocalPlayerID(), FALSE);
    const BOOL bHost = net.GetSessionOpen() && net.GetSessionHosting();
    // The host needs no permission entry. For others the location is checked first, so that a
    // player who was not found (a negative location) is refused and not used as an index.
    if (!bHost && !(nLocal >= 0 && settings.GetPermission(nLocal, PERMISSION_VIEW))) {
        return FALSE;
    }
    return settings.m_bGameLoaded != 0;
}

void CScreenMultiPlayer::ViewCharacter(INT nCharacterSlot)
{
    if (!CanViewCharacter(nCharacterSlot)) {
        return;
    }
    // Taken by the constructor and released when the method ends. The permission check above runs
    // before the lock.
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // ResetViewCharacterPanel takes its slot from this field, so it is set before the popup is
    // raised.
    m_nViewCharacterSlot = nCharacterSlot;
    SummonPopup(8);
}

// Fills both displays from the slot stored by ViewCharacter. The slot, status and creature are
// tested again here, since they are read anew and may no longer be what CanViewCharacter saw.
void CScreenMultiPlayer::ResetViewCharacterPanel(CUIPanel* pPanel)
{
    COmnGame* pGame = Game();
    if (pGame == NULL || pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
        return;
    }
    auto* pLeft = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(CONTROL_SUMMARY_LEFT));
    auto* pRight = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(CONTROL_SUMMARY_RIGHT));
    if (pLeft == NULL || pRight == NULL) {
        AssertionFailed(__LINE__, __FILE__, pLeft == NULL ? "pTextLeft != NULL" : "pTextRight != NULL", NULL);
        return;
    }
    // Cleared ahead of the checks, so that an early return leaves empty displays and not the
    // previous character's text.
    pLeft->RemoveAll();
    pRight->RemoveAll();
    CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
    const INT nSlot = m_nViewCharacterSlot;
    if (settings.m_bJoinedLate != 0 || !(0 <= nSlot && nSlot < MAX_CHARACTERS)) {
        return;
    }
    const LONG idCreature = pGame->GetCharacterSlot(nSlot);
    if (settings.GetCharacterStatus(nSlot) != 1 || idCreature == CGameObjectArray::INVALID_INDEX) {
        return;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    CGameObject* pObject = NULL;
    // From here to ReleaseShare there must be no return, or the share on the creature would stay
    // held.
    if (objects.GetShareWhileBusy(idCreature, CGameObjectArray::THREAD_ASYNCH, &pObject)
        != CGameObjectArray::SUCCESS) {
        return;
    }
    if (auto* pSprite = dynamic_cast<CGameSprite*>(pObject)) {
        // Set before the update so that the stats are worked out afresh; DisplayClassLevels reads
        // the class levels from the active stats.
        pSprite->m_bRefreshStats = TRUE;
        pSprite->UpdateEffectsAndStats();
        FillCharacterSummary(pLeft, pRight, pSprite);
        ScrollToTop(pLeft);
        ScrollToTop(pRight);
    }
    objects.ReleaseShare(idCreature, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}

// Works on a creature whose share the caller holds, and relies on the caller having checked that
// the game exists. The left display gets identity, class lines and scores, the right one items and
// spells.
void CScreenMultiPlayer::FillCharacterSummary(
    CUIControlTextDisplay* pLeft, CUIControlTextDisplay* pRight, CGameSprite* pSprite)
{
    const CRuleTables& rules = Game()->GetRuleTables();
    const CAIObjectType& type = pSprite->m_typeAIPersistent;
    const CCreatureFileHeader& base = pSprite->m_baseStats;
    // A class byte outside the class list (another machine's data) gets neither class lines nor
    // spell sections.
    const BOOL bKnownClass = type.GetClass() >= 1 && type.GetClass() <= LAST_CLASS;
    if (!bKnownClass) {
        CTavrelMessage::LogLine("ResetViewCharacterPanel: class %u of slot %d has no class lines or spells",
            static_cast<unsigned>(type.GetClass()), m_nViewCharacterSlot);
    }

    // A name reference of -1 means that there is no string to fetch, so the sprite's own name is
    // used.
    AddLabelled(pLeft, STRREF_NAME,
        base.m_name == static_cast<STRREF>(-1) ? pSprite->GetName() : FetchString(base.m_name));
    CString sText;
    rules.GetGenderText(type.GetGender(), sText);
    AddLabelled(pLeft, STRREF_GENDER, sText);
    rules.GetRaceText(type.GetRace(), sText);
    AddLabelled(pLeft, STRREF_RACE, sText);
    rules.GetAlignmentText(type.GetAlignment(), sText);
    AddLabelled(pLeft, STRREF_ALIGNMENT, sText);
    AddLine(pLeft, CString(""));
    if (bKnownClass) {
        DisplayClassLevels(pLeft, pSprite);
    }
    AddLine(pLeft, CString(""));
    // Only a strength of 18 with an extra part is written with a slash: 18 and 76 give 18/76. The
    // remainder turns an extra of 100 into 18/00, and an extra of 0 falls to the plain form below.
    if (base.m_STRBase == 18 && base.m_STRExtraBase > 0) {
        DisplayText(pLeft, "%s: %d/%02d", static_cast<const char*>(FetchString(STRREF_STRENGTH)), 18,
            base.m_STRExtraBase % 100);
    } else {
        AddScore(pLeft, STRREF_STRENGTH, base.m_STRBase);
    }
    // The scores come from the base stats and not from the derived ones, and the lines appear in
    // the order of this table.
    const struct {
        STRREF strLabel;
        BYTE nValue;
    } aScores[] = { { 1151, base.m_DEXBase }, { 1178, base.m_CONBase }, { 1179, base.m_INTBase },
        { 1180, base.m_WISBase }, { 1181, base.m_CHRBase } };
    for (const auto& score : aScores) {
        AddScore(pLeft, score.strLabel, score.nValue);
    }

    AddLine(pRight, FetchString(STRREF_ITEMS));
    for (INT n = 0; n < CGameSpriteEquipment::NUM_SLOTS; n++) {
        CItem* pItem = pSprite->m_equipment.m_items[n];
        // The fist slot is passed over even when it holds an item, so it is not listed among the
        // carried ones.
        if (n != CGameSpriteEquipment::SLOT_FIST && pItem != NULL) {
            AddLine(pRight, FetchString(pItem->GetNameStrRef()));
        }
    }
    // Tested apart from the priest section below, not as an alternative to it: class 17 writes
    // both, mage spells first.
    if (bKnownClass && IsMageClass(type.GetClass())) {
        AddSpells(pRight, pSprite, MAGE_LEVELS, STRREF_MAGE_SPELLS, &CGameSprite::GetKnownSpellMage);
    }
    if (bKnownClass && IsPriestClass(type.GetClass())) {
        AddSpells(pRight, pSprite, PRIEST_LEVELS, STRREF_PRIEST_SPELLS, &CGameSprite::GetKnownSpellPriest);
    }
}

// Writes one line for each class by one of two routes. When GetClasses gives two different
// classes, those two are shown in that order; when both are equal, the list comes from ClassLines.
// Levels come from the derived stats, kit and flags from the base stats.
void CScreenMultiPlayer::DisplayClassLevels(CUIControlTextDisplay* pText, CGameSprite* pSprite)
{
    CDerivedStats* pDStats = pSprite->GetActiveStats();
    CCreatureFileHeader* pBStats = &pSprite->m_baseStats;
    if (pDStats == NULL || pBStats == NULL) {
        AssertionFailed(__LINE__, __FILE__, pDStats == NULL ? "pDStats != NULL" : "pBStats != NULL", NULL);
        return;
    }
    CAIObjectType& type = pSprite->m_typeAIPersistent;
    const DWORD nKit = pBStats->GetKit();
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    type.GetClasses(nFirst, nSecond);
    if (nFirst != nSecond) {
        DisplayClassLevel(pText, &type, pDStats, nKit, nFirst, nSecond, nFirst, pBStats->m_flags, pSprite);
        DisplayClassLevel(pText, &type, pDStats, nKit, nFirst, nSecond, nSecond, pBStats->m_flags, pSprite);
        return;
    }
    const BYTE nClass = type.GetClass();
    if (!(nClass >= 1 && nClass <= LAST_CLASS)) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    BYTE aSingle[2];
    const BYTE* pLines = ClassLines(nClass, aSingle);
    // A single-class list has just two bytes, but its 0 at index 1 ends the loop before index 2 is
    // read. For class 7 the loop writes a line for 2, then one for 1.
    for (INT n = 0; n < 3 && pLines[n] != 0; n++) {
        DisplayClassLevel(pText, &type, pDStats, nKit, nFirst, nSecond, pLines[n], pBStats->m_flags, pSprite);
    }
}

// The line is one shared string that takes its title and level from tokens, so both tokens must be
// set before it is fetched. They are overwritten on the next call: class 10 passes here three
// times, with 2, 1 and 4.
void CScreenMultiPlayer::DisplayClassLevel(CUIControlTextDisplay* pText, CAIObjectType* pType,
    CDerivedStats* pDStats, DWORD nKit, BYTE /*nFirstClass*/, BYTE /*nSecondClass*/, BYTE nClass, DWORD nFlags,
    CGameSprite* pSprite)
{
    // Takes both the character's full class id and the single class wanted, since a combined class
    // has a level for each of its parts.
    const BYTE nLevel = pDStats->GetClassLevel(pType->GetClass(), nClass);
    CString sTitle;
    Game()->GetRuleTables().GetClassTitle(nClass, nKit, nFlags, &sTitle, pSprite);
    CRuleTables::SetToken(CRuleTables::CLASS, sTitle);
    CString sLevel;
    sLevel.Format("%d", nLevel);
    CRuleTables::SetToken(CRuleTables::LEVEL, sLevel);
    AddLine(pText, FetchString(STRREF_CLASS_LINE));
}
