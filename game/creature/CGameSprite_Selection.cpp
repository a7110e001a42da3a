// CGameSprite: the creature's tooltip (its name with hit points or health), and the area name the
// game object's selection and portraits use.
#include "CGameSprite.h"

#include "CGameArea.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "stream/ByteOrder.h"

CString CGameSprite::GetCurrentAreaName() const
{
    if (m_pArea != nullptr) {
        return CString(m_pArea->m_resRef.GetResRefStr());
    }
    return CString(m_resRefArea.GetResRefStr());
}

namespace {

constexpr DWORD FLAG_LONG_NAME_TOOLTIP = 0x1;
constexpr DWORD FLAG_NO_HEALTH_TOOLTIP = 0x1000;
constexpr DWORD STATE_STONE = 0x80;
constexpr BYTE EA_FRIENDLY_LAST = 30;
constexpr BYTE EA_HOSTILE_FIRST = 200;
constexpr INT PERMISSION_VIEW_CHARACTERS = 3;
constexpr INT PERMISSION_LEADER = 6;

// The health description of current hit points against the maximum.
STRREF HealthDescription(LONG nCurrent, LONG nMaximum, DWORD dwHeaderState)
{
    const LONG nMax = nMaximum < 1 ? 1 : nMaximum;
    const LONG p = nCurrent * 100 / nMax;
    if (nCurrent == nMaximum) {
        return 38551;
    }
    if (p > 75) {
        return 38552;
    }
    if (p > 50) {
        return 38553;
    }
    if (p > 25) {
        return 38554;
    }
    if (nCurrent > 0) {
        return 38555;
    }
    return (dwHeaderState & STATE_STONE) != 0 ? 38043 : 4670;
}

} // namespace

void CGameSprite::GetTooltip(CUIControlBase* pControl)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    COmnCursor* pCursor = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pObjectCursor : nullptr;
    if (pGame == nullptr || pCursor == nullptr) {
        return;
    }
    // 1. Hit points of another player's creature only for the host, the leader or a viewer of
    // characters, and never in an arena game.
    BOOL bShowHitPoints = TRUE;
    const BOOL bSession = g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen();
    if (bSession && !IsControlledHere()) {
        const INT nSlot = g_pTessel->cNetwork.GetLocalPlayerLocation();
        CMultiplayerSettings& settings = pGame->m_multiplayerSettings;
        bShowHitPoints = (g_pTessel->cNetwork.GetSessionHosting() || settings.GetPermission(nSlot, PERMISSION_LEADER)
                             || settings.GetPermission(nSlot, PERMISSION_VIEW_CHARACTERS))
            && pGame->m_gameSave.m_bArenaMode == 0;
    }
    const LONG nCurrent = m_baseStats.m_hitPoints;
    const LONG nMaximum = GetActiveStats()->m_nMaxHitPoints;
    // 2. A party member: its name with current and maximum hit points.
    if (pGame->GetCharacterPortraitNum(m_id) != -1 && bShowHitPoints) {
        STRREF strref = m_baseStats.m_name;
        CString sText;
        if (strref != STRREF_NOSTRREF) {
            sText.Format("%d/%d", static_cast<int>(nCurrent), static_cast<int>(nMaximum));
        } else {
            sText.Format("%s\n%d/%d", static_cast<const char*>(m_sName), static_cast<int>(nCurrent),
                static_cast<int>(nMaximum));
        }
        pCursor->ShowToolTipText(&strref, pControl, &sText);
        return;
    }
    // 3. The health of a friendly or hostile creature (neutral ones get none).
    CString sHealth;
    const BYTE nEA = GetAIType().GetEA();
    if ((m_baseStats.m_flags & FLAG_NO_HEALTH_TOOLTIP) == 0 && (nEA >= EA_HOSTILE_FIRST || nEA <= EA_FRIENDLY_LAST)) {
        STR_RES health;
        g_pTavrelTessel->m_cTlkTable.Fetch(HealthDescription(nCurrent, nMaximum, m_baseStats.m_generalState), health);
        sHealth = health.szText;
    }
    // 4. The name (long or tooltip name) with the description.
    STRREF name = (m_baseStats.m_flags & FLAG_LONG_NAME_TOOLTIP) != 0 ? m_baseStats.m_name : m_baseStats.m_apparentName;
    CString sText;
    if (name != STRREF_NOSTRREF) {
        sText = sHealth;
    } else if (!sHealth.IsEmpty()) {
        sText = m_sName + "\n" + sHealth;
    } else {
        sText = m_sName;
    }
    pCursor->ShowToolTipText(&name, nullptr, &sText);
}
