// CGameSprite: sighting by the party. The first character of the area's sight map (a party member)
// that sees the creature renews its sighting countdown; a visible hostile creature enters the
// area's enemy-sighted count once (the first one makes that character ask for the automatic
// pause), and a creature whose countdown had run out sends the character the seen trigger.
//
// Game-loop thread, under the creature's deny; each character is held with a share meanwhile.
#include "CGameSprite.h"

#include "CAITrigger.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CMessageHandler.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVisibilityMap.h"

namespace {

constexpr SHORT SIGHT_COUNTDOWN = 32;
constexpr BYTE EA_HOSTILE = 200;
constexpr DWORD STATE_INVISIBLE = 0x10;
constexpr DWORD AUTO_PAUSE_ENEMY_SIGHTED = 0x80;
constexpr SHORT TRIGGER_SEEN = 0x33;

} // namespace

void CGameSprite::CheckSeenByParty()
{
    if (m_pArea == NULL) {
        m_nCountdown = SIGHT_COUNTDOWN;
        return;
    }
    CVisibilityMap& map = m_pArea->m_visibility;
    // A living party member or flying creature is never looked for.
    if ((map.IsCharacterIdOnMap(m_id) || IsFlying()) && IsAlive()) {
        m_nCountdown = SIGHT_COUNTDOWN;
        return;
    }
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pGame == NULL) {
        return;
    }
    for (INT n = 0; n < CVisibilityMap::MAXIMUM_CHARACTERS; n++) {
        const LONG id = map.GetCharacterId(n);
        if (id == CGameObjectArray::INVALID_INDEX || id == m_id) {
            continue;
        }
        CGameObject* pObject = NULL;
        if (pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
            != CGameObjectArray::SUCCESS) {
            continue;
        }
        CGameSprite* pViewer = NULL;
        if (pObject->GetObjectType() == TYPE_SPRITE && pObject->m_pArea == m_pArea) {
            CGameSprite* pCandidate = static_cast<CGameSprite*>(pObject);
            if (pCandidate->IsAlive()
                && m_pArea->CheckLOS(m_pos, pCandidate->m_pos, m_sightTerrainTable, TRUE, pCandidate->GetVisualRange())) {
                pViewer = pCandidate;
            }
        }
        if (pViewer == NULL) {
            pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
            continue;
        }
        if (!m_bSeenCounted && GetAIType().GetEA() >= EA_HOSTILE && IsAlive()
            && (GetActiveStats()->m_generalState & STATE_INVISIBLE) == 0) {
            if (m_pArea->m_nCreatureCount4 == 0) {
                pViewer->AutoPause(AUTO_PAUSE_ENEMY_SIGHTED);
            }
            m_bSeenCounted = TRUE;
            m_pArea->m_nCreatureCount4++;
        }
        if (m_nCountdown == 0) {
            g_pTavrelTessel->m_cMessageHandler.AddMessage(
                new CMessageSetTrigger(CAITrigger(TRIGGER_SEEN, 0), m_id, id), FALSE);
        }
        m_nCountdown = SIGHT_COUNTDOWN;
        pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
        return;
    }
}
