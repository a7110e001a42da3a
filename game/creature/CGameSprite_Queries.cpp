// CGameSprite: the small questions other code asks of a creature all the time (may the player
// give it orders, is it alive, is it out of control, its kit), its sound and local feedback line,
// the weapon-choice service of its actions, and its state queries and notices
// (free to act, in a dialog, morale, light level, search chance, the attack kind that fits its
// weapon).
#include "CGameSprite.h"

#include <algorithm>

#include <cstdint>
#include <cstdio>

#include "C2DArray.h"
#include "CGameArea.h"
#include "CGameDialog.h"
#include "CItem.h"
#include "CMessageHandler.h"
#include "CMessagePlaySound.h"
#include "CMessagePlaySoundSet.h"
#include "COmnGame.h"
#include "CResItem.h"
#include "CResSpell.h"
#include "CRuleTables.h"
#include "CScreenWorld.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "DialogActions.h"
#include "SessionServices.h"
#include "SwingRules.h"

namespace {

// State bits that take a creature out of the player's hands.
constexpr DWORD QUERY_STATE_ASLEEP = 0x1;
constexpr DWORD QUERY_STATE_BERSERK = 0x2;
constexpr DWORD QUERY_STATE_PANIC = 0x4;
constexpr DWORD QUERY_STATE_DISABLED = 0x80 | 0x40 | 0x20 | 0x8 | 0x4;
constexpr DWORD QUERY_STATE_DEAD = 0x800;
constexpr DWORD QUERY_STATE_CHARMED = 0x2000;
constexpr DWORD QUERY_STATE_OTHER = 0x100000 | 0x80000000u;
constexpr DWORD QUERY_STATE_OUT_OF_CONTROL = 0x80000000u;
// The kit bit that names a "KitList" row, and the column that holds the kit value.
constexpr DWORD QUERY_KIT_LIST = 0x4000;
constexpr INT QUERY_KITLIST_VALUE_COLUMN = 6;
// The creature sounds' channel.
constexpr INT QUERY_SOUND_CHANNEL = 14;
// The update's three phases (0: processed in full), the cut-scene input mode, the statistic that
// forces full processing, and the allegiances always processed in full (allies and hostiles).
constexpr INT QUERY_UPDATE_PHASES = 3;
constexpr DWORD QUERY_MODE_CUT_SCENE = 0x1016E;
constexpr SHORT QUERY_STAT_FULL_UPDATE = 183;
constexpr BYTE QUERY_EA_HOSTILE_FIRST = 200;
constexpr BYTE QUERY_EA_ALLY_LAST = 15;

COmnGame* QueryGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// The party portrait of the creature is to be redrawn.
void QueryRedrawPortrait(CGameSprite& sprite)
{
    COmnGame* pGame = QueryGame();
    if (pGame != nullptr) {
        pGame->UpdatePortrait(pGame->GetCharacterPortraitNum(sprite.m_id), 1);
    }
}

} // namespace

BOOL CGameSprite::IsControllable(BOOL bIgnoreOwner)
{
    if (!m_bControllable || !m_bEnabled || !m_bActive) {
        return FALSE;
    }
    if (!bIgnoreOwner && !IsControlledHere()) {
        return FALSE;
    }
    const DWORD nState = GetActiveStats()->m_generalState;
    if ((nState & QUERY_STATE_DEAD) != 0 || m_nScriptHold >= 1 || m_typeAI.m_ea >= 31 || m_bMoraleBroken) {
        return FALSE;
    }
    if ((nState & QUERY_STATE_DISABLED) != 0 || ((nState & QUERY_STATE_BERSERK) != 0 && m_bBerserkActive)
        || (nState & QUERY_STATE_ASLEEP) != 0) {
        return FALSE;
    }
    if ((nState & QUERY_STATE_CHARMED) != 0 && m_typeAI.m_ea != 7 && m_typeAI.m_ea != 5) {
        return FALSE;
    }
    if ((nState & QUERY_STATE_OTHER) != 0) {
        return FALSE;
    }
    // Also asked by the markers' drawing on the main thread: the time-stop words are relaxed atomics.
    COmnGame* pTimeGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pTimeGame != nullptr && pTimeGame->IsTimeStoppedFor(m_id)
        && GetActiveStats()->m_nStat197 == 0) {
        return FALSE;
    }
    return TRUE;
}

BOOL CGameSprite::IsAlive()
{
    return (GetActiveStats()->m_generalState & QUERY_STATE_DEAD) == 0;
}

BOOL CGameSprite::IsOutOfControl()
{
    const DWORD nState = GetActiveStats()->m_generalState;
    return (nState & (QUERY_STATE_OUT_OF_CONTROL | QUERY_STATE_PANIC)) != 0
        || ((nState & QUERY_STATE_BERSERK) != 0 && m_bBerserkActive);
}

DWORD CGameSprite::GetKit() const
{
    const DWORD nKit = m_baseStats.GetKit();
    if ((nKit & QUERY_KIT_LIST) == 0 || (nKit & ~QUERY_KIT_LIST) == 0) {
        return nKit;
    }
    COmnGame* pGame = QueryGame();
    if (pGame == nullptr) {
        return nKit;
    }
    const DWORD nRow = nKit & ~QUERY_KIT_LIST;
    const C2DArray& table = pGame->GetRuleTables().m_tKitList;
    const CString sCell = nRow > 0x7FFFFFFFu
        ? table.GetDefault()
        : table.GetAtPoint(CPoint(QUERY_KITLIST_VALUE_COLUMN, static_cast<LONG>(nRow)));
    long nValue = 0;
    if (std::sscanf(static_cast<const char*>(sCell), "%li", &nValue) != 1) {
        nValue = 0;
    }
    return static_cast<DWORD>(nValue);
}

BOOL CGameSprite::HasSchoolKit(BYTE nSchool) const
{
    if (nSchool < 1 || nSchool > 9) {
        return FALSE;
    }
    return (GetKit() & (0x40u << (nSchool - 1))) != 0;
}

void CGameSprite::PlaySoundResRef(const CResRef& sound)
{
    // The peers play it too (an empty name as well); here it plays below.
    SessionServices::SendGameMessage(new CMessagePlaySound(sound, FALSE, m_id, m_id));
    CString sName;
    sound.CopyToString(sName);
    if (sName.IsEmpty()) {
        return;
    }
    CSound local;
    local.m_cResRef.SetResRef(sound, TRUE, TRUE);
    if (!local.m_bLooping) {
        local.SetFireForget(TRUE);
    }
    local.SetChannel(QUERY_SOUND_CHANNEL, m_pArea);
    local.PlayAt(m_pos.x, m_pos.y, 0, FALSE);
}

LONG CGameSprite::GetNameRef()
{
    COmnGame* pGame = QueryGame();
    const SHORT nSlot = pGame != nullptr ? pGame->GetCharacterPortraitNum(m_id) : -1;
    // A party member named by the player keeps the reference of its slot even while its record
    // still holds a long-name reference.
    if (static_cast<LONG>(m_baseStats.m_name) == -1 || (nSlot != -1 && !m_sName.IsEmpty())) {
        return -static_cast<LONG>(std::max<SHORT>(nSlot, 0)) - 2;
    }
    return static_cast<LONG>(m_baseStats.m_name);
}

void CGameSprite::DisplayTextRef(LONG nameRef, STRREF strRef, COLORREF nameColor, COLORREF textColor)
{
    if (g_pTavrelTessel == nullptr) {
        return;
    }
    CString sName;
    if (nameRef <= -2) {
        sName = GetName();
    } else {
        STR_RES name;
        g_pTavrelTessel->m_cTlkTable.Fetch(static_cast<STRREF>(nameRef), name);
        sName = name.szText;
    }
    STR_RES text;
    g_pTavrelTessel->m_cTlkTable.Fetch(strRef, text);
    if (!text.GetSoundName().GetResRefStr().IsEmpty()) {
        text.cSound.SetChannel(QUERY_SOUND_CHANNEL, m_pArea);
        text.cSound.SetFireForget(TRUE);
        text.cSound.PlayAt(m_pos.x, m_pos.y, 0, FALSE);
    }
    if (text.szText.IsEmpty()) {
        return;
    }
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    if (pWorld != nullptr) {
        pWorld->DisplayTextColored(sName, text.szText, nameColor, textColor, -1, FALSE);
    }
}


BOOL CGameSprite::InDialog()
{
    // A conversation has set the dialog-state values, or the current action is one of talking.
    if (m_nDialogStateC == 1 && m_nDialogStateB != 0) {
        return TRUE;
    }
    return DialogActions::IsTalking(m_curAction.m_actionID);
}

// ---- state queries and notices ----

BOOL CGameSprite::IsFreeToAct()
{
    COmnGame* pGame = QueryGame();
    if (pGame != nullptr && pGame->GetGameSave().m_cutScene != 0) {
        return FALSE;
    }
    return m_nDialogStateB == 0 && (m_dwAIFlags & AIFLAG_NOT_FREE) == 0;
}

void CGameSprite::SetDialogStateValue(LONG nValue)
{
    m_nDialogStateA = nValue;
    QueryRedrawPortrait(*this);
}

void CGameSprite::SetDialogState(LONG nValueB, LONG nValueC)
{
    m_nDialogStateB = nValueB;
    m_nDialogStateC = nValueC;
    QueryRedrawPortrait(*this);
}

// The update's throttling: the frames of the update mask, the phase of the three-phase cycle, and
// the conditions that bring a creature back to phase 0 (processed in full) or hold it in a skipped
// phase in which its update only looks for the party's sight.
BOOL CGameSprite::IsProcessed(BOOL /*bActive*/, DWORD nFrameCount)
{
    m_bCheckSight = FALSE;
    const DWORD nMask = m_nUpdateMask;
    if ((nFrameCount & nMask) != (static_cast<DWORD>(m_id) & nMask)) {
        return FALSE;
    }
    m_nSkipCount = static_cast<BYTE>((m_nSkipCount + 1) % QUERY_UPDATE_PHASES);
    COmnGame* pGame = QueryGame();
    // While a battle goes on (in the creature's area, or else in the visible one), a creature the
    // party does not see is held in a skipped phase; its sighting is still checked on its tick slot
    // and whenever the party's sight changed.
    if (m_nCountdown == 0 && m_pArea != nullptr && m_nUpdateHold == 0) {
        CGameArea* pVisible = pGame != nullptr ? pGame->GetVisibleArea() : nullptr;
        const BOOL bBattle
            = m_pArea->m_nBattleCountdown > 0 || (pVisible != nullptr && pVisible->m_nBattleCountdown > 0);
        if (bBattle) {
            m_nSkipCount = 1;
            if (TakesPart()) {
                const DWORD nTime = pGame != nullptr ? pGame->m_worldTime.m_gameTime.load() : 0;
                const DWORD nId = static_cast<DWORD>(m_id);
                const BOOL bSlot
                    = nMask == 3 ? ((nTime >> 1) & 7) == ((nId / 2) & 7) : (nTime & 7) == (nId & 7);
                if (bSlot || m_nAreaPass != m_pArea->m_nCharacters) {
                    m_bCheckSight = TRUE;
                }
            }
        }
    }
    if (m_nSkipCount == 0) {
        return TRUE;
    }
    const BYTE ea = m_typeAI.m_ea;
    const BOOL bCutSceneAction = pGame != nullptr && pGame->GetGameSave().m_mode == QUERY_MODE_CUT_SCENE
        && m_curAction.m_actionID != 0;
    if (m_pArea == nullptr || bCutSceneAction || GetActiveStats()->GetAtOffset(QUERY_STAT_FULL_UPDATE) != 0
        || ea >= QUERY_EA_HOSTILE_FIRST || ea <= QUERY_EA_ALLY_LAST
        || (pGame != nullptr && pGame->GetCharacterPortraitNum(m_id) != -1)) {
        m_nSkipCount = 0;
        return TRUE;
    }
    // A creature the party sees and that stands on the screen (every creature in a session) is
    // processed in full.
    BOOL bVisible = g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen();
    if (!bVisible && m_nCountdown != 0) {
        CAnimationBase* pAnimation = GetAnimation();
        if (pAnimation != nullptr) {
            const RECT* pBox = pAnimation->GetBoundingRect();
            const LONG y = m_pos.y + m_pArea->GetHeightOffset(m_pos, m_listType);
            const CRect box(pBox->left + m_pos.x, pBox->top + y, pBox->right + m_pos.x, pBox->bottom + y);
            COmnara& view = m_pArea->m_cOmnara;
            INT vx = 0;
            INT vy = 0;
            view.GetViewPosition(vx, vy);
            const CRect rVisible(vx, vy, vx + view.rViewPort.Width(), vy + view.rViewPort.Height());
            CRect meet;
            bVisible = meet.IntersectRect(&box, &rVisible);
        }
    }
    if (m_nCountdown != 0 && bVisible) {
        m_nSkipCount = 0;
    }
    return TRUE;
}

BOOL CGameSprite::GetCanSeeInvisible()
{
    if (GetActiveStats()->m_nSeeInvisible != 0) {
        return TRUE;
    }
    COmnGame* pGame = QueryGame();
    return pGame != nullptr && pGame->GetGameSave().m_mode == 0x1016E;
}

BOOL CGameSprite::CheckMorale()
{
    // The morale byte moves one step back toward 10 every recovery period (statistic 47 times 15
    // passes); a stone death or no recovery time sets it to 10.
    const CDerivedStats& stats = *GetActiveStats();
    BYTE& nMorale = m_baseStats.m_morale;
    nMorale = std::min<BYTE>(nMorale, 20);
    const DWORD nRecovery = stats.m_nMoraleRecoveryTime;
    if (nRecovery == 0 || (stats.m_generalState & 0x80) != 0) {
        nMorale = 10;
    } else if (nRecovery <= 0xFFFFFFFFu / 15 && m_nAITicks % (nRecovery * 15) == 0) {
        if (nMorale < 10) {
            nMorale++;
        } else if (nMorale > 10) {
            nMorale--;
        }
    }
    if (!IsFreeToAct()) {
        return TRUE;
    }
    return !(stats.m_nMoraleBreak != 0 && nMorale <= stats.m_nMoraleBreak);
}

LONG CGameSprite::GetSearchChance()
{
    if (m_nModalState == 2) {
        return 100;
    }
    LONG nClassValue = 10;
    switch (m_typeAI.GetClass()) {
    case 0:
    case 1:
    case 19:
        nClassValue = 5;
        break;
    case 4:
    case 5:
    case 9:
    case 10:
    case 13:
    case 15:
    case 20:
        nClassValue = 15;
        break;
    default:
        nClassValue = m_typeAI.GetClass() >= 21 ? 5 : 10;
        break;
    }
    LONG nRaceValue = 0;
    switch (m_typeAI.GetRace()) {
    case 2:
        nRaceValue = 20;
        break;
    case 4:
        nRaceValue = 10;
        break;
    case 5:
        nRaceValue = 5;
        break;
    default:
        break;
    }
    return nClassValue + nRaceValue;
}

signed char CGameSprite::GetLightLevel()
{
    if (m_pArea == nullptr) {
        return 0;
    }
    // The light of the creature's spot: the area's tint where it is drawn.
    const CPoint pt(m_pos.x, m_pos.y + m_pArea->GetHeightOffset(m_pos, m_listType) + m_posZ);
    const COLORREF rgbTint = m_pArea->GetTintColor(pt, m_listType);
    LONG r = GetRValue(rgbTint);
    LONG g = GetGValue(rgbTint);
    LONG b = GetBValue(rgbTint);
    // An area with day and night is lit by the display's lighting colour, unless it shows its
    // night tiles.
    const COmnara& view = m_pArea->m_cOmnara;
    const BOOL bNightTiles = (view.wAreaFlags & 0x40) != 0 && (view.nDayNight.load() & 0x2) != 0;
    if ((view.wAreaFlags & 0x2) != 0 && !bNightTiles) {
        CVidMode* pMode = g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
        const COLORREF rgbLight = pMode != nullptr ? pMode->GetLightingColor() : RGB(255, 255, 255);
        r = r * GetRValue(rgbLight) / 255;
        g = g * GetGValue(rgbLight) / 255;
        b = b * GetBValue(rgbLight) / 255;
    }
    // Luminance against that of the dim blue of a lightless spot (100, 100, 200): 43.
    constexpr LONG DARK = (100 * 299 + 100 * 587 + 200 * 114) / 2550;
    const LONG nLuminance = (r * 299 + g * 587 + b * 114) / 2550;
    // The scaled difference is kept in a signed byte and halved by an arithmetic shift: the
    // luminance's 0 to 100 give -38 to 50, the dark spot's 43 gives 0.
    const signed char nScaled = static_cast<signed char>(static_cast<uint8_t>((nLuminance - DARK) * 100 / 57));
    return static_cast<signed char>(nScaled >> 1);
}

void CGameSprite::CheckWeaponAbility(BYTE* pKind)
{
    if (pKind == nullptr) {
        return;
    }
    const BYTE nSlot = m_equipment.m_selectedWeapon;
    CItem* pItem = nSlot < CGameSpriteEquipment::NUM_SLOTS ? m_equipment.m_items[nSlot] : nullptr;
    BOOL bHasAbility = FALSE;
    BYTE nType = 0;
    if (pItem != nullptr) {
        pItem->Demand();
        const CItemAbilityView ability = pItem->GetAbility(m_equipment.m_selectedWeaponAbility);
        bHasAbility = ability ? TRUE : FALSE;
        nType = ability.GetType();
        pItem->Release();
    }
    if (*pKind == 8) {
        *pKind = !bHasAbility ? 7 : (nType != 2 ? 0 : 8);
    } else if (*pKind == 0) {
        *pKind = !bHasAbility ? 7 : (nType == 2 ? 8 : 0);
    }
}

void CGameSprite::AutoPause(DWORD dwReason)
{
    COmnGame* pGame = QueryGame();
    if (pGame == nullptr || g_pTavrelTessel == nullptr) {
        return;
    }
    if (dwReason != 256 && (dwReason & pGame->m_cOptions.m_nAutoPauseState) == 0) {
        return;
    }
    // Only the party, its allies and its familiars give notice.
    BOOL bNotifies = pGame->GetCharacterPortraitNum(m_id) != -1;
    for (CPtrList* pList : { &pGame->m_lstAllies, &pGame->m_lstFamiliars }) {
        POSITION pos = pList->GetHeadPosition();
        while (!bNotifies && pos != nullptr) {
            if (static_cast<LONG>(reinterpret_cast<intptr_t>(pList->GetNext(pos))) == m_id) {
                bNotifies = TRUE;
            }
        }
    }
    if (!bNotifies) {
        return;
    }
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    if (pWorld == nullptr) {
        return;
    }
    const BOOL bSession = g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen();
    if (!bSession && g_pTavrelTessel->m_pActiveEngine != static_cast<CEngine*>(pWorld)) {
        return;
    }
    STRREF nText = 17324;
    switch (dwReason) {
    case 1:
        nText = 17113;
        break;
    case 2:
        nText = 17114;
        break;
    case 4:
        nText = 17115;
        break;
    case 8:
        nText = 17116;
        break;
    case 16:
        nText = 17117;
        break;
    case 32:
        nText = 17118;
        break;
    case 64:
        nText = 10014;
        break;
    case 128:
        nText = 23511;
        break;
    case 256:
        nText = 7666;
        break;
    case 512:
        nText = 31874;
        break;
    case 1024:
        nText = 58225;
        break;
    default:
        break;
    }
    pWorld->m_nAutoPauseObjectId = m_id;
    pWorld->m_nAutoPauseTextRef = nText;
    pWorld->m_nAutoPauseNameColor = SwingRules::FeedbackNameColor(*this);
    pWorld->m_nAutoPauseNameRef = static_cast<STRREF>(GetNameRef());
}

void CGameSprite::PlayDialogSound(CGameSprite* pOther)
{
    if (pOther == nullptr) {
        return;
    }
    const BYTE nType = pOther->m_nTimesTalkedTo == 0 ? 1 : 20;
    const BOOL bSession = g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen();
    if (bSession && g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessagePlaySoundSet(nType, 0, 1, m_id, pOther->m_id), FALSE);
        return;
    }
    pOther->PlaySoundSet(nType, FALSE, TRUE, FALSE);
}

void CGameSprite::RemoveBagItems()
{
    for (INT nSlot = 0; nSlot < CGameSpriteEquipment::NUM_SLOTS; nSlot++) {
        CItem* pItem = m_equipment.m_items[nSlot];
        if (pItem == nullptr || pItem->GetItemType() != 36) {
            continue;
        }
        if (m_equipment.m_selectedWeapon == nSlot) {
            SelectWeaponAbility(SLOT_FIST, 0, FALSE, FALSE);
        }
        pItem->Unequip(this, nSlot, FALSE, FALSE);
        delete pItem;
        m_equipment.m_items[nSlot] = nullptr;
    }
}
