// CGameAIBase: the actions that present something to the players or reward them (see the
// header's "presentation" lines): movies, world-map flags, area music, screen fades, the talk
// table's creature tokens, visual effects, experience from a table and the destruction of a
// carried item. Each finishes in one pass, on the game-loop thread inside the acting object's
// pass. A visual effect is made on this machine; the other machines make theirs from a
// CMessageCreateVisualEffect, which is only sent. A destroyed item is never deleted here: the
// render path may still draw it, so it goes to the game's disposal list.
#include "CGameAIBase.h"

#include <cstdio>
#include <cstdlib>

#include "C2DArray.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CKeyTable.h"
#include "CMessageAddEffect.h"
#include "CMessageCreateVisualEffect.h"
#include "CMessageScreenFade.h"
#include "COmnGame.h"
#include "CResRef.h"
#include "CRuleTables.h"
#include "CScreenWorld.h"
#include "CTavrelMessage.h"
#include "CTavrelProjector.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CTlkTable.h"
#include "CVisualEffect.h"
#include "CWorldMap.h"
#include "SessionServices.h"

namespace {

// Gives null while the global application object does not exist. The actions differ in how they
// take that: some finish as done, some report an error, and the movie action goes on with its key
// table check alone, so a new caller has to choose its own answer.
COmnGame* PresentationGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// The experience effect of action 327 and its feedback line.
constexpr WORD PRESENTATION_OPCODE_XP = 104;
constexpr WORD PRESENTATION_FEEDBACK_XP = 50;
// The game's feedback after a world-map flag changed.
constexpr WORD PRESENTATION_FEEDBACK_MAP = 10;

// The texts of the RACE token by race byte.
struct SPresentationRaceText {
    BYTE nRace;
    STRREF strText;
};
// Searched from the first row to the last by SetCreatureTokens. A race byte without a row, such as
// 8, leaves the text reference at -1.
constexpr SPresentationRaceText PRESENTATION_RACE_TEXTS[] = {
    { 1, 7193 },
    { 2, 7194 },
    { 3, 7197 },
    { 4, 7182 },
    { 5, 7195 },
    { 6, 7196 },
    { 7, 53186 },
    { 153, 8332 },
};

// The gendered tokens: the text for a creature of GENDER 2, and for any other.
struct SPresentationGenderToken {
    const char* szName;
    STRREF strGender2;
    STRREF strOther;
};
// The GENDER 2 text comes first in each row, whichever number is the larger: SIRMAAM has 27475
// before 27473, GIRLBOY 27476 before 27477. A new row has to follow the field order, not the
// numeric order. HISHER and HIMHER share 27487 for GENDER 2.
constexpr SPresentationGenderToken PRESENTATION_GENDER_TOKENS[] = {
    { "SIRMAAM", 27475, 27473 },
    { "GIRLBOY", 27476, 27477 },
    { "BROTHERSISTER", 27479, 27478 },
    { "LADYLORD", 27480, 27481 },
    { "MALEFEMALE", 27483, 27482 },
    { "HESHE", 27485, 27484 },
    { "HISHER", 27487, 27486 },
    { "HIMHER", 27487, 27488 },
    { "MANWOMAN", 27490, 27489 },
    { "SONDAUGHTER", 70568, 70567 },
};

CString PresentationText(STRREF strref)
{
    CString sText;
    CRuleTables::FetchText(strref, sText);
    return sText;
}

} // namespace

// Accepts a movie that either the key table or the MVESND rule table knows; a name found in
// neither is an error. A known movie finishes as done even when there is no world screen to play
// it on.
SHORT CGameAIBase::StartMovie()
{
    const CResRef movie(m_curAction.m_string1);
    CKeyTable* pKeys = g_pTessel != nullptr ? g_pTessel->cDimm.GetKeyTable() : nullptr;
    BOOL bExists
        = pKeys != nullptr && pKeys->FindKey(movie, CTavrelProjector::RES_TYPE_MOVIE, TRUE) != nullptr;
    COmnGame* pGame = PresentationGame();
    // The rule table is asked only after the key table had no entry. A cell equal to the table's
    // default counts as no entry.
    if (!bExists && pGame != nullptr) {
        const C2DArray& table = pGame->GetRuleTables().m_tMVESND;
        bExists = table.GetAt(CString("OVERRIDE"), movie.GetResRefStr()) != table.GetDefault();
    }
    if (!bExists) {
        return ACTION_ERROR;
    }
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    if (pWorld != nullptr) {
        pWorld->PlayMovie(movie, 0, TRUE);
    }
    return ACTION_DONE;
}

// Serves both 170 (set) and 251 (clear). The flag changes on this machine first, then the feedback
// line appears, then the change is sent on with the flag as 1 or 0.
SHORT CGameAIBase::SetWorldMapAreaFlag(BOOL bSet)
{
    COmnGame* pGame = PresentationGame();
    if (pGame == nullptr) {
        return ACTION_DONE;
    }
    pGame->GetWorldMap().SetAreaFlag(0, CResRef(m_curAction.m_string1), bSet);
    pGame->FeedBack(PRESENTATION_FEEDBACK_MAP, 0);
    // The global pointer needs no check of its own here: PresentationGame returns a game only when
    // that pointer is set.
    g_pTavrelTessel->m_cTavrelMessage.SendWorldMapAreaFlag(m_curAction.m_string1, bSet ? 1 : 0);
    return ACTION_DONE;
}

SHORT CGameAIBase::SetAreaSong()
{
    CGameArea* pArea = GetArea();
    if (pArea == nullptr) {
        return ACTION_ERROR;
    }
    pArea->SetSong(static_cast<SHORT>(m_curAction.m_specificID), m_curAction.m_specificID2, TRUE);
    return ACTION_DONE;
}

// 202 fades to the colour and 203 back from it, sent as 1 and 0. Nothing is faded directly here;
// the action only sends the message. Each colour byte keeps the low 8 bits of its number, so 300
// becomes 44 and -1 becomes 255.
SHORT CGameAIBase::FadeScreen(BOOL bToColor)
{
    // The point and the first number are the message's three colour bytes.
    SessionServices::SendGameMessage(new CMessageScreenFade(bToColor ? 1 : 0,
        static_cast<BYTE>(m_curAction.m_dest.x & 0xFF), static_cast<BYTE>(m_curAction.m_dest.y & 0xFF),
        static_cast<BYTE>(m_curAction.m_specificID & 0xFF), m_id, m_id));
    return ACTION_DONE;
}

// Fills the tokens from the target creature's name, race and gender. The caller must hold the
// target's share until this returns, because the creature is read throughout. A null target or one
// that is no creature changes no token.
SHORT CGameAIBase::SetCreatureTokens(CGameObject* pTarget)
{
    if (pTarget == nullptr || pTarget->GetObjectType() != TYPE_SPRITE) {
        return ACTION_ERROR;
    }
    CGameSprite* pSprite = static_cast<CGameSprite*>(pTarget);
    CRuleTables::SetToken("GABBER", pSprite->GetName());
    // Stays -1 when no row matches, and that value then goes to the text lookup like any other
    // reference.
    STRREF strRace = static_cast<STRREF>(-1);
    for (const SPresentationRaceText& race : PRESENTATION_RACE_TEXTS) {
        if (race.nRace == pSprite->GetAIType().GetRace()) {
            strRace = race.strText;
        }
    }
    const CString sRace = PresentationText(strRace);
    CRuleTables::SetToken("RACE", sRace);
    const BOOL bGender2 = pSprite->GetAIType().GetGender() == 2;
    // The race text is fetched before this switch of variant and the gendered texts after it. The
    // variant is not put back at the end, so it outlasts the action.
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cTlkTable.m_nCurrentVariant = bGender2 ? g_nTlkVariantFemale : g_nTlkVariantMale;
    }
    for (const SPresentationGenderToken& token : PRESENTATION_GENDER_TOKENS) {
        CRuleTables::SetToken(token.szName, PresentationText(bGender2 ? token.strGender2 : token.strOther));
        if (bGender2 && CString(token.szName) == "HISHER") {
            CRuleTables::SetToken("RACE", sRace);
        }
    }
    return ACTION_DONE;
}

SHORT CGameAIBase::CreateVisualEffect()
{
    COmnGame* pGame = PresentationGame();
    // The game's script object uses the area the player sees, any other object the one it stands
    // in. Without an area nothing is made and nothing is sent.
    CGameArea* pArea = GetObjectType() == TYPE_GLOBAL_AI
        ? (pGame != nullptr ? pGame->GetVisibleArea() : nullptr)
        : GetArea();
    if (pArea == nullptr) {
        return ACTION_ERROR;
    }
    const CPoint pt = m_curAction.m_dest;
    CVisualEffect::CreateVisualEffect(m_curAction.m_string1, pArea, pt, -1, CPoint(-1, -1), 0, FALSE, -1);
    SessionServices::SendGameMessage(new CMessageCreateVisualEffect(
        CResRef(m_curAction.m_string1), pArea->m_resRef, pt, pt, PRESENTATION_EFFECT_HEIGHT, m_id, m_id));
    return ACTION_DONE;
}

// Works at the target's position, where 272 uses the point of the action. The local effect goes
// into the visible area even if the caster's own area is another one; both must exist or the
// action fails before making anything.
SHORT CGameAIBase::CreateVisualEffectObject(CGameObject* pTarget)
{
    COmnGame* pGame = PresentationGame();
    CGameArea* pVisible = pGame != nullptr ? pGame->GetVisibleArea() : nullptr;
    // The message names the caster's own area; the game's script object stands in none and
    // names the area the player sees.
    CGameArea* pOwn = GetObjectType() == TYPE_GLOBAL_AI ? pVisible : GetArea();
    if (pTarget == nullptr || pVisible == nullptr || pOwn == nullptr) {
        return ACTION_ERROR;
    }
    const CPoint pt = pTarget->m_pos;
    CVisualEffect::CreateVisualEffect(m_curAction.m_string1, pVisible, pt, -1, CPoint(-1, -1), 0, FALSE, -1);
    SessionServices::SendGameMessage(new CMessageCreateVisualEffect(
        CResRef(m_curAction.m_string1), pOwn->m_resRef, pt, pt, PRESENTATION_EFFECT_HEIGHT, m_id, m_id));
    return ACTION_DONE;
}

// Returns TRUE when the id belongs to this group, even if the action itself failed; its outcome is
// in nResult. For any other id it returns FALSE and leaves nResult untouched.
BOOL CGameAIBase::ExecutePresentationAction(SHORT nActionId, SHORT& nResult)
{
    switch (nActionId) {
    case 167:
        nResult = StartMovie();
        return TRUE;
    case 169:
        nResult = DestroyItem();
        return TRUE;
    case 170:
    case 251:
        nResult = SetWorldMapAreaFlag(nActionId == 170);
        return TRUE;
    case 187:
        nResult = SetAreaSong();
        return TRUE;
    case 202:
    case 203:
        nResult = FadeScreen(nActionId == 202);
        return TRUE;
    case 272:
        nResult = CreateVisualEffect();
        return TRUE;
    case 327:
        nResult = AddExperienceFromTable();
        return TRUE;
    case 249:
    case 273:
        // 249 and 273 need a target, so they leave the switch for the common part below, which
        // gets the share, runs the action and releases the share.
        break;
    default:
        return FALSE;
    }
    // Tokens need a creature, while a visual effect accepts the wider TYPE_AIBASE. The result may
    // be null; both actions answer that with an error.
    CGameObject* pTarget = GetTargetShareOfType(nActionId == 249 ? TYPE_SPRITE : TYPE_AIBASE);
    nResult = nActionId == 249 ? SetCreatureTokens(pTarget) : CreateVisualEffectObject(pTarget);
    COmnGame* pGame = PresentationGame();
    // The share is given back only after the action has finished with the target, and only if one
    // was obtained.
    if (pTarget != nullptr && pGame != nullptr) {
        pGame->m_cObjectArray.ReleaseShare(pTarget->m_id, CGameObjectArray::THREAD_ASYNCH, -1);
    }
    return TRUE;
}

// Looks up the cell for the average party level and the row named by the action, then pays it in
// one of two ways. "P_500" passes 500 to AddExperienceParty in a single call; "500" sends each
// party creature that can be reached its own effect of 500.
SHORT CGameAIBase::AddExperienceFromTable()
{
    COmnGame* pGame = PresentationGame();
    if (pGame == nullptr) {
        return ACTION_DONE;
    }
    const C2DArray& table = pGame->GetRuleTables().m_tXPLIST;
    char szLevel[8];
    std::snprintf(szLevel, sizeof(szLevel), "%d", static_cast<int>(pGame->GetAveragePartyLevel()));
    const CString sRow = m_curAction.m_string1;
    CString sCell = table.GetAt(CString(szLevel), sRow);
    // A default cell means there is no entry for this level, so the entry under "0" is tried. If
    // that is the default as well, the action ends as done without any experience.
    if (sCell == table.GetDefault()) {
        sCell = table.GetAt(CString("0"), sRow);
        if (sCell == table.GetDefault()) {
            return ACTION_DONE;
        }
    }
    if (sCell.GetLength() >= 2 && sCell.Left(2) == "P_") {
        pGame->AddExperienceParty(static_cast<DWORD>(std::atol(sCell.Mid(2))));
        return ACTION_DONE;
    }
    const LONG nExperience = static_cast<LONG>(std::atol(sCell));
    for (SHORT nSlot = 0; nSlot < pGame->m_nCharacters; nSlot++) {
        const LONG idMember = pGame->GetCharacterId(nSlot);
        CGameObject* pObject = nullptr;
        // An empty position is skipped before a share is asked for. A member whose share cannot be
        // had is passed over too, gets nothing, and needs no release.
        if (idMember == CGameObjectArray::INVALID_INDEX
            || pGame->m_cObjectArray.GetShareWhileBusy(idMember, CGameObjectArray::THREAD_ASYNCH, &pObject)
                != CGameObjectArray::SUCCESS) {
            continue;
        }
        if (pObject->GetObjectType() == TYPE_SPRITE) {
            ITEM_EFFECT item;
            // Prepares the record for the opcode first; the amount and timing are written
            // afterwards so that the clearing cannot wipe them.
            CGameEffect::ClearItemEffect(&item, PRESENTATION_OPCODE_XP);
            item.param1 = nExperience;
            item.timing = 1;
            CGameEffect* pEffect = CGameEffect::CreateEffect(&item, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
            if (pEffect != nullptr) {
                // The member is named as both source and target, unlike the other messages here,
                // which carry the acting object's id.
                SessionServices::SendGameMessage(new CMessageAddEffect(idMember, idMember, pEffect, 0));
            }
            static_cast<CGameSprite*>(pObject)->FeedBack(
                PRESENTATION_FEEDBACK_XP, nExperience, 0, 0, -1, 0, CString(""));
        }
        // Reached for every share obtained, including that of an object that is no creature. An
        // early exit added above would have to release it as well.
        pGame->m_cObjectArray.ReleaseShare(idMember, CGameObjectArray::THREAD_ASYNCH, -1);
    }
    return ACTION_DONE;
}

// Removes one match per call. A creature's slots are searched first and its bags only when no slot
// has the item; a container has just its own list. Any other object, or no match, is an error.
SHORT CGameAIBase::DestroyItem()
{
    COmnGame* pGame = PresentationGame();
    const CResRef name(m_curAction.m_string1);
    if (GetObjectType() == TYPE_SPRITE) {
        CGameSprite* pSprite = static_cast<CGameSprite*>(this);
        const SHORT nSlot = pSprite->FindItem(name, 0, FALSE, FALSE);
        if (nSlot == -1) {
            return pSprite->TakeItemFromBags(name, 1, -1) > 0 ? ACTION_DONE : ACTION_ERROR;
        }
        // The pointer is taken before the slot is emptied, since it is needed for the disposal
        // list. UnequipSlot runs while the item is still in its slot.
        CItem* pItem = pSprite->m_equipment.m_items[nSlot];
        pSprite->UnequipSlot(nSlot);
        pSprite->m_equipment.m_items[nSlot] = nullptr;
        if (pGame != nullptr) {
            pGame->AddDisposableItem(pItem);
        }
        return ACTION_DONE;
    }
    if (GetObjectType() == TYPE_CONTAINER) {
        CGameContainer* pContainer = static_cast<CGameContainer*>(this);
        const SHORT nSlot = pContainer->FindItem(name);
        if (nSlot == -1) {
            return ACTION_ERROR;
        }
        // The item is fetched before its entry is cleared, and the list is compressed last,
        // because nSlot is an index into the list as it was searched.
        CItem* pItem = pContainer->GetItem(nSlot);
        pContainer->SetItem(nSlot, nullptr);
        pContainer->CompressContents();
        if (pGame != nullptr) {
            pGame->AddDisposableItem(pItem);
        }
        return ACTION_DONE;
    }
    return ACTION_ERROR;
}
