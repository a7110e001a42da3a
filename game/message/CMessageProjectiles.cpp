// The projectile and spell messages: CMessageFireProjectile and CMessageFireSpell. Both need the
// shooter or caster to be sent; on receipt an unknown shooter or caster goes on as no target and
// the message then does nothing.
#include "CMessageFireProjectile.h"
#include "CMessageFireSpell.h"

#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CMessageWire.h"
#include "CProjectile.h"
#include "CResRef.h"
#include "MessageFamilyWire.h"

using namespace MessageFamilyWire;

namespace {

// Reads the second object reference of both classes: the null reference gives -1; a pair that
// this machine does not know refuses the body.
BOOL ReadAimedAt(CReadStream& in, const char* szClass, LONG& id)
{
    if (!CMessageWire::ReadReference(in, id)) {
        return Refuse(szClass, in.Good() ? "Bogus Instance object." : "read past the end");
    }
    return TRUE;
}

} // namespace

// ---- CMessageFireProjectile ----

CMessageFireProjectile::CMessageFireProjectile(WORD nProjectileType, LONG projectileTargetId,
    const CPoint& ptTarget, LONG nTargetHeight, LONG caller, LONG target)
    : CMessage(caller, target)
    , m_nProjectileType(nProjectileType)
    , m_projectileTargetId(projectileTargetId)
    , m_ptTarget(ptTarget)
    , m_nTargetHeight(nTargetHeight)
{
}

void CMessageFireProjectile::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (!WriteTarget(out, m_targetId)) {
        return;
    }
    out.WriteUint16LE(m_nProjectileType);
    WriteReference(out, m_projectileTargetId);
    out.WriteInt32LE(m_ptTarget.x);
    out.WriteInt32LE(m_ptTarget.y);
    out.WriteInt32LE(m_nTargetHeight);
    Emit(out, pData, dwSize);
}

BOOL CMessageFireProjectile::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageFireProjectile";
    CReadStream in(pData, dwSize);
    if (!ReadOptionalTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    m_nProjectileType = in.ReadUint16LE();
    if (!ReadAimedAt(in, CLASS, m_projectileTargetId)) {
        return FALSE;
    }
    m_ptTarget.x = in.ReadInt32LE();
    m_ptTarget.y = in.ReadInt32LE();
    m_nTargetHeight = in.ReadInt32LE();
    return Finish(in, CLASS);
}

BOOL CMessageFireProjectile::Run()
{
    if (m_targetId == CGameObjectArray::INVALID_INDEX) {
        return FALSE;
    }
    CGameObject* pShooter = NULL;
    if (!GetDeny(m_targetId, &pShooter)) {
        return FALSE;
    }
    // The controlling machine fired its own projectile already.
    CGameArea* pArea = pShooter->GetArea();
    if (!IsControlledHere(pShooter) && pArea != NULL) {
        CGameAIBase* pSource = (pShooter->GetObjectType() & CGameObject::TYPE_AIBASE) != 0
            ? static_cast<CGameAIBase*>(pShooter)
            : NULL;
        CProjectile* pProjectile = CProjectile::CreateProjectile(m_nProjectileType, pSource);
        if (pProjectile != NULL) {
            // A point from a peer is brought into the shooter's area.
            const CPoint pt = ClampToArea(pArea, m_ptTarget);
            pProjectile->Fire(pArea, m_targetId, m_projectileTargetId, pt.x, pt.y, m_nTargetHeight, 0);
        }
    }
    ReleaseDeny(m_targetId);
    return TRUE;
}

// ---- CMessageFireSpell ----

void CMessageFireSpell::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (!WriteTarget(out, m_targetId)) {
        return;
    }
    CMessageWire::WriteText16(out, m_spell);
    WriteReference(out, m_spellTargetId);
    Emit(out, pData, dwSize);
}

BOOL CMessageFireSpell::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageFireSpell";
    CReadStream in(pData, dwSize);
    if (!ReadOptionalTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    // The name is a resource name: at most 8 characters.
    const SHORT nLength = in.ReadInt16LE();
    if (!in.Good()) {
        return Refuse(CLASS, "read past the end");
    }
    if (nLength < 0 || nLength > MAX_SPELL_NAME) {
        return Refuse(CLASS, "spell name longer than 8 characters");
    }
    char aName[MAX_SPELL_NAME + 1] = {};
    in.ReadBytes(aName, static_cast<DWORD>(nLength));
    m_spell = CString(aName, nLength);
    return ReadAimedAt(in, CLASS, m_spellTargetId) && Finish(in, CLASS);
}

BOOL CMessageFireSpell::Run()
{
    if (m_targetId == CGameObjectArray::INVALID_INDEX || m_spellTargetId == CGameObjectArray::INVALID_INDEX) {
        return FALSE;
    }
    CGameObject* pCaster = NULL;
    if (!GetDeny(m_targetId, &pCaster)) {
        return FALSE;
    }
    if ((pCaster->GetObjectType() & CGameObject::TYPE_AIBASE) != 0) {
        CGameAIBase* pCasterAI = static_cast<CGameAIBase*>(pCaster);
        const CResRef spell(m_spell);
        if (m_spellTargetId == m_targetId) {
            // A cast at itself: the caster is held already, and asking for it again would wait on
            // this thread's own access.
            pCasterAI->FireSpell(spell, pCasterAI, FALSE, -1, NULL, TRUE, TRUE);
        } else {
            CGameObject* pTarget = NULL;
            if (GetShare(m_spellTargetId, &pTarget)) {
                if ((pTarget->GetObjectType() & CGameObject::TYPE_AIBASE) != 0) {
                    pCasterAI->FireSpell(
                        spell, static_cast<CGameAIBase*>(pTarget), FALSE, -1, NULL, TRUE, TRUE);
                }
                ReleaseShare(m_spellTargetId);
            }
        }
    }
    ReleaseDeny(m_targetId);
    return TRUE;
}
