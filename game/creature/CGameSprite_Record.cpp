// CGameSprite: the creature's side of the party-member save record (CGameSaveCharacter, 352 bytes
// with the creature file behind it): filling it from the creature and applying it to a creature
// just built from its creature data. The game record, the character-slot messages and creature
// copies use both. Select and Unselect below keep the selection flags, the group and the
// target's marker in step.
#include "CGameSprite.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "CAIScript.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "TsLog.h"

namespace {

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

constexpr const char* NO_AREA = "NO_AREA";
constexpr STRREF NO_NAME = static_cast<STRREF>(-1);
// A party member's record that places it in no area takes this much off the loading target
// (the area it does not load).
constexpr LONG PROGRESS_AREA = 3000000;
// The cleric-ranger's fix: the spell whose effects a repaired creature loses, and the action-bar
// button type whose disabled flag it clears.
constexpr const char* REPAIR_SPELL = "SPCL322";
constexpr INT REPAIR_BUTTON_TYPE = 2;
constexpr DWORD KIT_REPAIR_BIT = 0x1;
// Bitmap resources (portraits).
constexpr WORD RES_TYPE_BMP = 1;

void LogRecordLine(const CString& sLine)
{
    if (g_bLoggingOn) {
        CString s = sLine + "\n";
        LogWrite(&g_logFile, &s);
        LogFlush(&g_logFile);
    }
}

// A name field read up to its length or its first zero (the bytes after a zero are not kept).
CResRef NameUpToZero(const BYTE* p)
{
    BYTE a[CResRef::SIZE] = {};
    for (INT i = 0; i < CResRef::SIZE && p[i] != 0; i++) {
        a[i] = p[i];
    }
    return CResRef(a);
}

BOOL BitmapExists(const CResRef& name)
{
    return g_pTessel != nullptr && !name.IsEmpty()
        && g_pTessel->cDimm.GetKeyTable()->FindKey(name, RES_TYPE_BMP) != nullptr;
}

} // namespace

void CGameSprite::MarshalSaveCharacter(CGameSaveCharacter* pRecord, BOOL bNotInArea)
{
    COmnGame* pGame = Game();
    CGameSaveCharacter& r = *pRecord;
    r.Clear();
    // 1.
    if (m_bSelected) {
        r.m_wFlags |= CGameSaveCharacter::FLAG_SELECTED;
    }
    if (bNotInArea) {
        r.m_wFlags |= CGameSaveCharacter::FLAG_NOT_PLACED;
    }
    // 2.
    const SHORT nPortrait = pGame != nullptr ? pGame->GetCharacterPortraitNum(m_id) : static_cast<SHORT>(-1);
    r.m_wPartyPosition = static_cast<WORD>(nPortrait);
    // 3. A name that carries '*' already keeps the character it replaced.
    BYTE raw[CResRef::SIZE];
    m_resRef.CopyToBytes(raw);
    r.m_nResRefFirstChar = raw[0] == '*' ? m_cFirstResRefChar : raw[0];
    raw[0] = '*';
    memcpy(r.m_creatureResRef, raw, sizeof(raw));
    // 4.
    BYTE* pData = nullptr;
    DWORD nData = 0;
    WORD nFacing = 0;
    Marshal(&pData, &nData, &nFacing, TRUE);
    r.m_aCreatureData.assign(pData, pData + nData);
    delete[] pData;
    r.m_nCreatureOffset = 0;
    r.m_nCreatureSize = nData;
    r.m_nFacing = nFacing;
    // 5.
    const BOOL bInSlot = pGame != nullptr && pGame->GetCharacterSlotFromId(m_id) != -1;
    if (m_pArea == nullptr && bInSlot) {
        CResRef(NO_AREA).CopyToBytes(r.m_areaName);
        r.m_wFlags |= CGameSaveCharacter::FLAG_NOT_PLACED;
    } else if (m_pArea != nullptr) {
        m_pArea->m_resRef.CopyToBytes(r.m_areaName);
        LONG x = 0;
        LONG y = 0;
        m_pArea->m_cOmnara.GetViewPosition(x, y);
        r.m_viewX = static_cast<WORD>(x);
        r.m_viewY = static_cast<WORD>(y);
    } else {
        m_resRefArea.CopyToBytes(r.m_areaName);
    }
    // 6.
    r.m_posX = static_cast<WORD>(m_pos.x);
    r.m_posY = static_cast<WORD>(m_pos.y);
    r.m_nModalState = m_nModalState;
    r.m_nStatusWord = static_cast<WORD>(m_nHappiness);
    for (INT i = 0; i < 24; i++) {
        r.m_aTable[i] = static_cast<DWORD>(m_scriptValues[i]);
    }
    for (INT i = 0; i < CGameSaveCharacter::NUM_QUICK_WEAPONS; i++) {
        r.m_quickWeaponSlots[i] = static_cast<WORD>(m_quickWeapons[i].m_abilityId.m_slot);
        r.m_quickWeaponAbilities[i] = static_cast<WORD>(m_quickWeapons[i].m_abilityId.m_ability);
    }
    for (INT i = 0; i < CGameSaveCharacter::NUM_QUICK_SPELLS; i++) {
        m_quickSpells[i].m_abilityId.m_spellResRef.CopyToBytes(r.m_quickSpells[i]);
    }
    for (INT i = 0; i < CGameSaveCharacter::NUM_QUICK_ITEMS; i++) {
        r.m_quickItemSlots[i] = static_cast<WORD>(m_quickItems[i].m_abilityId.m_slot);
        r.m_quickItemAbilities[i] = static_cast<WORD>(m_quickItems[i].m_abilityId.m_ability);
    }
    r.m_nValueE0 = m_nTimesTalkedTo;
    m_cStatistics.CopyToRecord(r);
    m_resRefSoundPrefix.CopyToBytes(r.m_resRef158);
    if (m_baseStats.m_name == NO_NAME) {
        const char* szName = static_cast<const char*>(m_sName);
        memcpy(r.m_name, szName, strnlen(szName, sizeof(r.m_name)));
    }
}

void CGameSprite::UnmarshalSaveCharacter(const CGameSaveCharacter* pRecord, BOOL bPlace, BOOL bProgress)
{
    COmnGame* pGame = Game();
    const CGameSaveCharacter& r = *pRecord;
    const BOOL bNotInArea = (r.m_wFlags & CGameSaveCharacter::FLAG_NOT_PLACED) != 0;
    // 1. The facing is one of the 16 directions whatever the record holds.
    m_bGlobal = TRUE;
    m_resRefArea = NameUpToZero(r.m_areaName);
    SetFacing(static_cast<SHORT>(r.m_nFacing & 15));
    m_nModalState = static_cast<BYTE>(r.m_nModalState);
    // 2. Each quick button starts cleared and is filled from what the creature holds; a slot or
    // ability it cannot use leaves it cleared.
    for (INT i = 0; i < CGameSaveCharacter::NUM_QUICK_WEAPONS; i++) {
        ApplyQuickItemRecord(
            m_quickWeapons[i], "weapon", i, r.m_quickWeaponSlots[i], r.m_quickWeaponAbilities[i]);
    }
    for (INT i = 0; i < CGameSaveCharacter::NUM_QUICK_SPELLS; i++) {
        m_quickSpells[i] = CButtonData();
        FillSpellButtonData(NameUpToZero(r.m_quickSpells[i]), &m_quickSpells[i]);
    }
    for (INT i = 0; i < CGameSaveCharacter::NUM_QUICK_ITEMS; i++) {
        ApplyQuickItemRecord(m_quickItems[i], "item", i, r.m_quickItemSlots[i], r.m_quickItemAbilities[i]);
    }
    // 3.
    m_nTimesTalkedTo = r.m_nValueE0;
    m_nHappiness = static_cast<SHORT>(r.m_nStatusWord);
    for (INT i = 0; i < 24; i++) {
        m_scriptValues[i] = static_cast<LONG>(r.m_aTable[i]);
    }
    // 4. A best kill of 0 reads as none (-1).
    m_cStatistics.CopyFromRecord(r);
    m_resRefSoundPrefix = NameUpToZero(r.m_resRef158);
    m_cFirstResRefChar = r.m_nResRefFirstChar;
    const CString sCustomName(reinterpret_cast<const char*>(r.m_name),
        static_cast<int>(strnlen(reinterpret_cast<const char*>(r.m_name), sizeof(r.m_name))));
    if (!bPlace) {
        // 5. Not placed: the position as two unsigned values.
        m_pos = CPoint(r.m_posX, r.m_posY);
        if (m_baseStats.m_name == NO_NAME) {
            m_sName = sCustomName;
        }
    } else {
        // 6.1. The creature's area, unless the record places it in none (a record without an area
        // name names no area that could be loaded).
        CGameArea* pArea = nullptr;
        if (!bNotInArea) {
            if (pGame != nullptr && !m_resRefArea.IsEmpty()) {
                pArea = pGame->LoadArea(m_resRefArea.GetResRefStr(), 0xFF, 0, bProgress ? 1 : 0);
            }
            if (pArea == nullptr) {
                CString sLine;
                sLine.Format("CGameSprite %ld: party record: area %s cannot be loaded",
                    static_cast<long>(m_id), static_cast<const char*>(m_resRefArea.GetResRefStr()));
                LogRecordLine(sLine);
                return;
            }
            pArea->m_cOmnara.SetViewPosition(r.m_viewX, r.m_viewY, TRUE);
        } else if (bProgress && g_pTessel != nullptr
            && g_pTessel->m_cProgressBar.m_nActionTarget.load() > PROGRESS_AREA) {
            // 6.2.
            g_pTessel->m_cProgressBar.AddActionTarget(-PROGRESS_AREA);
        }
        // 6.3. A party member joins the party before it enters its area, so that the area counts it
        // in the party's sight.
        if (pGame != nullptr) {
            pGame->AddCharacterToParty(m_id, static_cast<SHORT>(r.m_wPartyPosition));
        }
        // 6.4.
        const CPoint pos(r.m_posX == 0xFFFF ? -1 : static_cast<LONG>(r.m_posX),
            r.m_posY == 0xFFFF ? -1 : static_cast<LONG>(r.m_posY));
        m_pos = pos;
        // 6.5.
        if (!bNotInArea) {
            CAnimationBase* pAnimation = GetAnimation();
            const BOOL bLying = (m_baseStats.m_generalState & STATE_DEAD) != 0 && pAnimation != nullptr
                && pAnimation->CanLieDown();
            AddToArea(pArea, pos, 0, bLying ? LIST_BACK : LIST_FRONT);
            if ((r.m_wFlags & CGameSaveCharacter::FLAG_SELECTED) != 0) {
                Select();
            }
        }
        // 6.6.
        if (m_baseStats.m_name == NO_NAME) {
            m_sName = sCustomName;
        }
        // 6.7. The dream script of the script name, when the game has one.
        delete m_pDreamScript;
        m_pDreamScript = nullptr;
        if (pGame != nullptr) {
            const CString sDream = pGame->m_ruleTables.GetDreamScriptFile(GetScriptName());
            if (!sDream.IsEmpty()) {
                CAIScript* pDream = new CAIScript(CResRef(sDream));
                if (pDream->IsPresent()) {
                    m_pDreamScript = pDream;
                } else {
                    delete pDream;
                }
            }
        }
    }
    // 7. A cleric-ranger whose kit marks the old mix-up loses the spell's effects and gets its
    // button back.
    BYTE nFirst = 0;
    BYTE nSecond = 0;
    m_typeAIPersistent.GetClasses(nFirst, nSecond);
    if (nFirst != nSecond && nSecond == 2 && (m_baseStats.GetKit() & KIT_REPAIR_BIT) != 0
        && (nFirst == 3 || nFirst == 1 || nFirst == 11)) {
        RemoveSpellEffects(CResRef(REPAIR_SPELL));
        m_derivedStats.m_disabledButtons[REPAIR_BUTTON_TYPE] = 0;
    }
    // 8. A large portrait name ending in L gives way to its M form where that bitmap exists.
    const CResRef large = CCreatureFileHeader::GetResRef(m_baseStats.m_portraitLarge);
    CString sLarge = large.GetResRefStr();
    const int nLength = sLarge.GetLength();
    if (nLength > 0 && sLarge[nLength - 1] == 'L') {
        sLarge.SetAt(nLength - 1, 'M');
        const CResRef medium(sLarge);
        if (BitmapExists(medium)) {
            CCreatureFileHeader::SetResRef(m_baseStats.m_portraitLarge, medium);
        }
    }
}

void CGameSprite::ApplyQuickItemRecord(
    CButtonData& button, const char* szKind, INT n, WORD nSlot, WORD nAbility)
{
    button = CButtonData();
    const INT slot = static_cast<SHORT>(nSlot);
    const INT ability = static_cast<SHORT>(nAbility);
    FillItemButtonData(slot, ability, &button);
    if (button.m_abilityId.m_kind == CAbilityId::KIND_NONE && slot >= 0 && slot < SLOT_COUNT
        && ability != -1) {
        // The filler reports a slot outside the equipment itself.
        CString sLine;
        sLine.Format("CGameSprite %ld: quick %s %d: slot %d ability %d gives no button",
            static_cast<long>(m_id), szKind, n, slot, ability);
        LogRecordLine(sLine);
    }
}

namespace {

// The selection marker of the creature's target hides once more (op 0) or one hide less (op 1),
// under a deny of the target; busy answers are retried a bounded number of times (the target may
// be held by this very thread), any other failure skips the change.
void HideTargetMarker(COmnGame* pGame, LONG targetId, BYTE op)
{
    CGameObject* pObject = nullptr;
    BYTE rc = CGameObjectArray::SHARED;
    for (INT nTry = 0; nTry < 64 && (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED); nTry++) {
        rc = pGame->m_cObjectArray.GetDeny(targetId, CGameObjectArray::THREAD_ASYNCH, &pObject, -1);
        if (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED) {
            std::this_thread::yield();
        }
    }
    if (rc != CGameObjectArray::SUCCESS) {
        return;
    }
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        static_cast<CGameSprite*>(pObject)->m_markerSelection.SetHidden(op);
    }
    pGame->m_cObjectArray.ReleaseDeny(targetId, CGameObjectArray::THREAD_ASYNCH, -1);
}

} // namespace

void CGameSprite::Select()
{
    const BOOL bWasSelected = m_bSelected;
    m_bSelected = TRUE;
    m_bJustSelected = TRUE;
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return;
    }
    // The group keeps party members by portrait order first, the others after them in the order
    // they came.
    pGame->m_group.AddSprite(*this);
    // A controllable creature's target shows its marker as a target again.
    if (!bWasSelected && m_targetId != CGameObjectArray::INVALID_INDEX && IsControllable(FALSE)) {
        HideTargetMarker(pGame, m_targetId, 0);
    }
}

void CGameSprite::Unselect()
{
    const BOOL bWasSelected = m_bSelected;
    m_bSelected = FALSE;
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return;
    }
    pGame->m_group.Remove(*this);
    // The hide the selection (or the target's choice while selected) added is taken back; only
    // then, so that the marker's hides stay balanced.
    if (bWasSelected && m_targetId != CGameObjectArray::INVALID_INDEX && IsControllable(FALSE)) {
        HideTargetMarker(pGame, m_targetId, 1);
    }
}
