// CGameSprite: the weapon's swing sound, which later work builds.
// TEMPORARY (a later issue: periphery II, swing sounds): the call is recorded in CStandInLog.
#include "CGameSprite.h"

#include "CStandInLog.h"

namespace {

void ServiceRecord(const char* szName, LONG id)
{
    CStandInLog::Add("CGameSprite::%s %ld", szName, static_cast<long>(id));
}

} // namespace

void CGameSprite::PlaySwingSound(CItem* /*pWeapon*/, CItem* /*pLauncher*/)
{
    ServiceRecord("PlaySwingSound", m_id);
}

