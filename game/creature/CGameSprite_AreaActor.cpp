// CGameSprite: the creature's side of the area record, its time step and save check
// (TEMPORARY (the creature-completion issue: area creature record, time compression, save check)).
#include "CGameSprite.h"

#include <cstring>

void CGameSprite::ApplyAreaActor(const CAreaFileActor* pActor)
{
    m_nActorValue44 = pActor->m_value44;
    if (!pActor->m_dialog.IsEmpty()) {
        m_dialog = pActor->m_dialog;
    }
    for (INT i = 0; i < 6; i++) {
        if (!pActor->m_scripts[i].IsEmpty()) {
            m_actorScripts[i] = pActor->m_scripts[i];
        }
    }
    m_dwActorFlags = pActor->m_flags;
    const CString sName(pActor->m_name, static_cast<int>(strnlen(pActor->m_name, sizeof(pActor->m_name))));
    if ((pActor->m_flags & CAreaFileActor::FLAG_TAKE_NAME) != 0) {
        m_sName = sName;
    }
    // The scripting name is the record's name (the area writer gives it back).
    m_typeAI.m_name = sName;
    m_cFirstResRefChar = pActor->m_firstChar;
}

void CGameSprite::MarshalAreaActor(CAreaFileActor* pActor, BYTE** ppData, DWORD* pnData, LONG nAreaX, LONG nAreaY)
{
    // Zeroed whole, padding included (the record is a plain byte layout).
    memset(static_cast<void*>(pActor), 0, sizeof(*pActor));
    CPoint pos = m_pos;
    pos.x = pos.x < -100 ? -100 : (pos.x > nAreaX + 100 ? nAreaX + 100 : pos.x);
    pos.y = pos.y < -100 ? -100 : (pos.y > nAreaY + 100 ? nAreaY + 100 : pos.y);
    m_pos = pos;
    const char* szName = static_cast<const char*>(m_typeAI.m_name);
    memcpy(pActor->m_name, szName, strnlen(szName, sizeof(pActor->m_name)));
    pActor->m_posX = static_cast<WORD>(pos.x);
    pActor->m_posY = static_cast<WORD>(pos.y);
    pActor->m_pos2X = static_cast<WORD>(m_posStart.x);
    pActor->m_pos2Y = static_cast<WORD>(m_posStart.y);
    pActor->m_value2C = m_bSpawned;
    pActor->m_value3E = m_nMoveRestrictDistanceToObject;
    pActor->m_walkRange = m_nMoveRestrictDistance;
    pActor->m_facing = static_cast<WORD>(m_nDirection);
    pActor->m_expiry = m_nExpiryTime == EXPIRY_NEVER ? CAreaFileActor::EXPIRY_NEVER : m_nExpiryTime / 15;
    pActor->m_schedule = ((m_dwSchedule >> 1) | ((m_dwSchedule & 1) << 23)) & 0x00FFFFFF;
    pActor->m_value44 = m_nActorValue44;
    pActor->m_scripts[5] = m_actorScripts[5];
    BYTE raw[8];
    m_resRef.CopyToBytes(raw);
    pActor->m_firstChar = raw[0] == '*' ? m_cFirstResRefChar : raw[0];
    raw[0] = '*';
    pActor->m_creature = CResRef(raw);
    BYTE* pData = nullptr;
    DWORD nData = 0;
    WORD nFacing = 0;
    Marshal(&pData, &nData, &nFacing, TRUE);
    *ppData = pData;
    *pnData = nData;
    pActor->m_creatureSize = nData;
}

BOOL CGameSprite::CanSaveGame(STRREF* /*pStrError*/, BOOL /*bArg*/) { return TRUE; }
