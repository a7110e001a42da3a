// CGameSprite: the creature's side of the area record (TEMPORARY stand-in, replaced by issue 23).
#include "CGameSprite.h"

#include <cstring>

#include "stream/ByteOrder.h"

CGameSprite::CGameSprite(const BYTE* pCreatureData, DWORD nSize, WORD nValue2C, ULONGLONG nExpiry,
    WORD nWalkRange, WORD nValue3E, DWORD nSchedule, const CPoint& pos2, WORD nFacing)
    : CGameSprite(pCreatureData, nSize)
{
    m_nActorValue2C = nValue2C;
    m_nExpiry = nExpiry;
    m_nWalkRange = nWalkRange;
    m_nActorValue3E = nValue3E;
    m_nSchedule = nSchedule;
    m_ptActor2 = pos2;
    m_nFacing = static_cast<WORD>(nFacing & 0x0F);
    if (pCreatureData != nullptr && nSize >= 0x14) {
        m_dwCreatureFlags = ReadUint32LE(pCreatureData + 0x10);
    }
}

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
    m_typeAI.m_sName = sName;
    m_nResRefFirstChar = pActor->m_firstChar;
}

void CGameSprite::MarshalAreaActor(CAreaFileActor* pActor, BYTE** ppData, DWORD* pnData, LONG nAreaX, LONG nAreaY)
{
    memset(pActor, 0, sizeof(*pActor));
    CPoint pos = m_pos;
    pos.x = pos.x < -100 ? -100 : (pos.x > nAreaX + 100 ? nAreaX + 100 : pos.x);
    pos.y = pos.y < -100 ? -100 : (pos.y > nAreaY + 100 ? nAreaY + 100 : pos.y);
    m_pos = pos;
    const char* szName = static_cast<const char*>(m_typeAI.m_sName);
    memcpy(pActor->m_name, szName, strnlen(szName, sizeof(pActor->m_name)));
    pActor->m_posX = static_cast<WORD>(pos.x);
    pActor->m_posY = static_cast<WORD>(pos.y);
    pActor->m_pos2X = static_cast<WORD>(m_ptActor2.x);
    pActor->m_pos2Y = static_cast<WORD>(m_ptActor2.y);
    pActor->m_value2C = m_nActorValue2C;
    pActor->m_value3E = m_nActorValue3E;
    pActor->m_walkRange = m_nWalkRange;
    pActor->m_facing = m_nFacing;
    pActor->m_expiry = m_nExpiry == EXPIRY_NEVER ? CAreaFileActor::EXPIRY_NEVER : static_cast<DWORD>(m_nExpiry / 15);
    pActor->m_schedule = ((m_nSchedule >> 1) | ((m_nSchedule & 1) << 23)) & 0x00FFFFFF;
    pActor->m_value44 = m_nActorValue44;
    pActor->m_scripts[5] = m_actorScripts[5];
    BYTE raw[8];
    m_resRef.CopyToBytes(raw);
    pActor->m_firstChar = raw[0] == '*' ? m_nResRefFirstChar : raw[0];
    raw[0] = '*';
    pActor->m_creature = CResRef(raw);
    const DWORD nData = static_cast<DWORD>(m_aCreatureData.size());
    *ppData = nullptr;
    if (nData != 0) {
        *ppData = new BYTE[nData];
        memcpy(*ppData, m_aCreatureData.data(), nData);
    }
    *pnData = nData;
    pActor->m_creatureSize = nData;
}

BOOL CGameSprite::CompressTime(DWORD /*deltaTime*/) { return TRUE; }

BOOL CGameSprite::CanSaveGame(STRREF* /*pStrError*/, BOOL /*bArg*/) { return TRUE; }
