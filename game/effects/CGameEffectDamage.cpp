// CGameEffectDamage: the recording stand-in.
#include "CGameEffectDamage.h"

#include <mutex>

#include "CGameSprite.h"
#include "CStandInLog.h"

namespace {
std::mutex g_damageRecordLock;
std::vector<CGameEffectDamage::SRecord> g_damageRecords;
} // namespace

std::vector<CGameEffectDamage::SRecord> CGameEffectDamage::Records()
{
    std::lock_guard<std::mutex> lock(g_damageRecordLock);
    return g_damageRecords;
}

void CGameEffectDamage::ClearRecords()
{
    std::lock_guard<std::mutex> lock(g_damageRecordLock);
    g_damageRecords.clear();
}

BOOL CGameEffectDamage::ApplyEffect(CGameSprite* pSprite)
{
    const LONG id = pSprite != nullptr ? pSprite->m_id : -1;
    CStandInLog::Add("CGameEffectDamage::ApplyEffect %ld %ld %ld", static_cast<long>(id),
        static_cast<long>(m_param1), static_cast<long>(m_param2));
    {
        std::lock_guard<std::mutex> lock(g_damageRecordLock);
        g_damageRecords.push_back(SRecord { id, m_param1, m_param2 });
    }
    return TRUE;
}
