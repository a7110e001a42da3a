// CGameSprite: the creature's side of the party-member save record and its selection
// (TEMPORARY (the creature-completion issue: party record and selection)).
#include "CGameSprite.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "stream/ByteOrder.h"

namespace {

COmnGame* Game() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

// The portrait position of id in the game's party, -1 outside it.
INT PortraitOf(COmnGame* pGame, LONG id)
{
    for (INT n = 0; pGame != nullptr && n < COMNGAME_MAXCHARACTERS; n++) {
        if (pGame->m_characterPortraits[n] == id) {
            return n;
        }
    }
    return -1;
}

BOOL InCharacterSlot(COmnGame* pGame, LONG id)
{
    for (INT n = 0; pGame != nullptr && n < COMNGAME_MAXCHARACTERS; n++) {
        if (pGame->m_characters[n] == id) {
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace

void CGameSprite::MarshalSaveCharacter(CGameSaveCharacter* pRecord, BOOL bNotPlaced)
{
    COmnGame* pGame = Game();
    CGameSaveCharacter& r = *pRecord;
    r = m_savedCharacter;
    r.m_aCreatureData.clear();
    m_cStatistics.CopyToRecord(r);
    r.m_nCreatureOffset = 0;

    BYTE* pData = nullptr;
    DWORD nData = 0;
    WORD nFacing = 0;
    Marshal(&pData, &nData, &nFacing, TRUE);
    r.m_aCreatureData.assign(pData, pData + nData);
    delete[] pData;
    r.m_nCreatureSize = nData;
    r.m_nFacing = nFacing;

    const BOOL bInSlot = InCharacterSlot(pGame, m_id);
    r.m_wFlags = 0;
    if (m_bSelected) {
        r.m_wFlags |= CGameSaveCharacter::FLAG_SELECTED;
    }
    if (bNotPlaced || (bInSlot && m_pArea == nullptr)) {
        r.m_wFlags |= CGameSaveCharacter::FLAG_NOT_PLACED;
    }
    const INT nPortrait = PortraitOf(pGame, m_id);
    r.m_wPartyPosition = nPortrait >= 0 ? static_cast<WORD>(nPortrait) : CGameSaveCharacter::NOT_IN_PARTY;

    BYTE raw[8];
    m_resRef.CopyToBytes(raw);
    r.m_nResRefFirstChar = raw[0] == '*' ? m_cFirstResRefChar : raw[0];
    raw[0] = '*';
    memcpy(r.m_creatureResRef, raw, 8);

    r.m_viewX = 0;
    r.m_viewY = 0;
    if (m_pArea != nullptr) {
        m_pArea->m_resRef.CopyToBytes(r.m_areaName);
        LONG x = 0;
        LONG y = 0;
        m_pArea->m_cOmnara.GetViewPosition(x, y);
        r.m_viewX = static_cast<WORD>(x);
        r.m_viewY = static_cast<WORD>(y);
    } else if (bInSlot) {
        CResRef("NO_AREA").CopyToBytes(r.m_areaName);
    } else {
        m_rememberedArea.CopyToBytes(r.m_areaName);
    }
    r.m_posX = static_cast<WORD>(m_pos.x);
    r.m_posY = static_cast<WORD>(m_pos.y);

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
    memset(r.m_name, 0, sizeof(r.m_name));
    if (m_baseStats.m_name == static_cast<STRREF>(-1)) {
        const char* szName = static_cast<const char*>(m_sName);
        memcpy(r.m_name, szName, strnlen(szName, sizeof(r.m_name)));
    }
}

void CGameSprite::UnmarshalSaveCharacter(const CGameSaveCharacter* pRecord, BOOL bParty, BOOL bProgress)
{
    (void)bProgress;
    COmnGame* pGame = Game();
    const CGameSaveCharacter& r = *pRecord;
    m_savedCharacter = r;
    m_savedCharacter.m_aCreatureData.clear();
    if (m_savedCharacter.m_strStrongestKillName == 0) {
        m_savedCharacter.m_strStrongestKillName = static_cast<DWORD>(-1);
    }
    m_cStatistics.CopyFromRecord(r);
    m_nDirection = static_cast<SHORT>(r.m_nFacing & 15);
    m_nTargetDirection = m_nDirection;
    m_pos.x = r.m_posX == 0xFFFF ? -1 : static_cast<LONG>(r.m_posX);
    m_pos.y = r.m_posY == 0xFFFF ? -1 : static_cast<LONG>(r.m_posY);
    for (INT i = 0; i < CGameSaveCharacter::NUM_QUICK_WEAPONS; i++) {
        m_quickWeapons[i].m_abilityId.m_slot = static_cast<SHORT>(r.m_quickWeaponSlots[i]);
        m_quickWeapons[i].m_abilityId.m_ability = static_cast<SHORT>(r.m_quickWeaponAbilities[i]);
    }
    for (INT i = 0; i < CGameSaveCharacter::NUM_QUICK_SPELLS; i++) {
        m_quickSpells[i].m_abilityId.m_spellResRef = CResRef(r.m_quickSpells[i]);
    }
    for (INT i = 0; i < CGameSaveCharacter::NUM_QUICK_ITEMS; i++) {
        m_quickItems[i].m_abilityId.m_slot = static_cast<SHORT>(r.m_quickItemSlots[i]);
        m_quickItems[i].m_abilityId.m_ability = static_cast<SHORT>(r.m_quickItemAbilities[i]);
    }
    if (m_baseStats.m_name == static_cast<STRREF>(-1)) {
        m_sName = CString(reinterpret_cast<const char*>(r.m_name),
            static_cast<int>(strnlen(reinterpret_cast<const char*>(r.m_name), sizeof(r.m_name))));
    }
    m_rememberedArea = CResRef(r.m_areaName);
    if (!bParty || pGame == nullptr) {
        return;
    }
    const BOOL bPlace = (r.m_wFlags & CGameSaveCharacter::FLAG_NOT_PLACED) == 0 && !m_rememberedArea.IsEmpty()
        && m_rememberedArea != "NO_AREA";
    // A party member follows the party across areas, and joins it before it enters its area, so
    // that the area counts it in the party's sight and its visibility map tracks it.
    m_bGlobal = TRUE;
    pGame->AddCharacterToParty(m_id, r.m_wPartyPosition == CGameSaveCharacter::NOT_IN_PARTY
            ? static_cast<SHORT>(-1)
            : static_cast<SHORT>(r.m_wPartyPosition));
    if (bPlace) {
        CGameArea* pArea = pGame->LoadArea(m_rememberedArea.GetResRefStr());
        if (pArea != nullptr) {
            AddToArea(pArea, m_pos, 0, LIST_FRONT);
            pArea->m_cOmnara.SetViewPosition(r.m_viewX, r.m_viewY, TRUE);
        }
    }
    if ((r.m_wFlags & CGameSaveCharacter::FLAG_SELECTED) != 0) {
        Select();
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
