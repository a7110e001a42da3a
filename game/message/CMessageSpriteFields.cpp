// The creature field messages: each sets one field of a creature on the other machines (the
// dialog counter, the announced action id, the voice flag, the escaping flag, the follow area,
// the two portraits and the extra script). The numbers and flags follow a required target; the
// flags and names an optional one. A body of the wrong size, a name longer than 8 characters or
// one that runs past the packet is refused whole with one log line.
#include "CMessageSetSpriteByte.h"
#include "CMessageSetSpriteFlagOff.h"
#include "CMessageSetSpriteFlagOn.h"
#include "CMessageSetSpriteLong.h"
#include "CMessageSetSpriteResRef.h"
#include "CMessageSetSpriteResRefA.h"
#include "CMessageSetSpriteResRefB.h"
#include "CMessageSetSpriteScript.h"
#include "CMessageSetSpriteShort.h"

#include "CAIScript.h"
#include "CGameObject.h"
#include "CGameSprite.h"
#include "CMessageWire.h"
#include "MessageFamilyWire.h"

using namespace MessageFamilyWire;

namespace {

// The body of an optional target followed by fields(out): the null reference when the target is
// gone.
template <class F> void MarshalOptional(LONG target, BYTE** pData, DWORD* dwSize, F fields)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    WriteReference(out, target);
    fields(out);
    Emit(out, pData, dwSize);
}

BOOL UnmarshalOptionalName(const char* szClass, BYTE* pData, DWORD dwSize, LONG& target, CResRef& name)
{
    CReadStream in(pData, dwSize);
    return ReadOptionalTarget(in, szClass, target) && ReadName(in, szClass, name) && Finish(in, szClass);
}

void MarshalOptionalName(LONG target, const CResRef& name, BYTE** pData, DWORD* dwSize)
{
    MarshalOptional(
        target, pData, dwSize, [&](CWriteStream& out) { CMessageWire::WriteResRefText(out, name); });
}

} // namespace

// ---- the numbers (required target) ----

void CMessageSetSpriteLong::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalNumber(m_targetId, m_nValue, pData, dwSize);
}

BOOL CMessageSetSpriteLong::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalNumber("CMessageSetSpriteLong", pData, dwSize, m_targetId, m_nValue);
}

BOOL CMessageSetSpriteLong::Run()
{
    // The value replaces the counter: the sender has counted the dialog already.
    return RunOnCreature(
        m_targetId, [&](CGameSprite* pSprite) { pSprite->m_nTimesTalkedTo = static_cast<DWORD>(m_nValue); });
}

void CMessageSetSpriteShort::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalNumber(m_targetId, m_nValue, pData, dwSize);
}

BOOL CMessageSetSpriteShort::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalNumber("CMessageSetSpriteShort", pData, dwSize, m_targetId, m_nValue);
}

BOOL CMessageSetSpriteShort::Run()
{
    return RunOnCreature(m_targetId, [&](CGameSprite* pSprite) { pSprite->m_nAnnouncedAction = m_nValue; });
}

void CMessageSetSpriteByte::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalNumber(m_targetId, m_nValue, pData, dwSize);
}

BOOL CMessageSetSpriteByte::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalNumber("CMessageSetSpriteByte", pData, dwSize, m_targetId, m_nValue);
}

BOOL CMessageSetSpriteByte::Run()
{
    return RunOnCreature(m_targetId, [&](CGameSprite* pSprite) { pSprite->m_bInterruptible = m_nValue; });
}

// ---- the escaping flag (optional target) ----

void CMessageSetSpriteFlagOn::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalOptional(m_targetId, pData, dwSize, [](CWriteStream&) {});
}

BOOL CMessageSetSpriteFlagOn::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetSpriteFlagOn";
    CReadStream in(pData, dwSize);
    return ReadOptionalTarget(in, CLASS, m_targetId) && Finish(in, CLASS);
}

BOOL CMessageSetSpriteFlagOn::Run()
{
    return RunOnCreature(m_targetId, [](CGameSprite* pSprite) { pSprite->m_bEscapingArea = 1; });
}

void CMessageSetSpriteFlagOff::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalOptional(m_targetId, pData, dwSize, [](CWriteStream&) {});
}

BOOL CMessageSetSpriteFlagOff::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetSpriteFlagOff";
    CReadStream in(pData, dwSize);
    return ReadOptionalTarget(in, CLASS, m_targetId) && Finish(in, CLASS);
}

BOOL CMessageSetSpriteFlagOff::Run()
{
    return RunOnCreature(m_targetId, [](CGameSprite* pSprite) { pSprite->m_bEscapingArea = 0; });
}

// ---- the names (optional target) ----

CMessageSetSpriteResRef::CMessageSetSpriteResRef(const CResRef& resRef, LONG caller, LONG target)
    : CMessage(caller, target)
    , m_resRef(resRef)
{
}

void CMessageSetSpriteResRef::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalOptionalName(m_targetId, m_resRef, pData, dwSize);
}

BOOL CMessageSetSpriteResRef::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalOptionalName("CMessageSetSpriteResRef", pData, dwSize, m_targetId, m_resRef);
}

BOOL CMessageSetSpriteResRef::Run()
{
    return RunOnCreature(m_targetId, [&](CGameSprite* pSprite) { pSprite->m_resRefArea = m_resRef; });
}

CMessageSetSpriteResRefA::CMessageSetSpriteResRefA(const CResRef& resRef, LONG caller, LONG target)
    : CMessage(caller, target)
    , m_resRef(resRef)
{
}

void CMessageSetSpriteResRefA::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalOptionalName(m_targetId, m_resRef, pData, dwSize);
}

BOOL CMessageSetSpriteResRefA::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalOptionalName("CMessageSetSpriteResRefA", pData, dwSize, m_targetId, m_resRef);
}

BOOL CMessageSetSpriteResRefA::Run()
{
    return RunOnCreature(m_targetId,
        [&](CGameSprite* pSprite) { m_resRef.CopyToBytes(pSprite->m_baseStats.m_portraitSmall); });
}

CMessageSetSpriteResRefB::CMessageSetSpriteResRefB(const CResRef& resRef, LONG caller, LONG target)
    : CMessage(caller, target)
    , m_resRef(resRef)
{
}

void CMessageSetSpriteResRefB::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalOptionalName(m_targetId, m_resRef, pData, dwSize);
}

BOOL CMessageSetSpriteResRefB::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalOptionalName("CMessageSetSpriteResRefB", pData, dwSize, m_targetId, m_resRef);
}

BOOL CMessageSetSpriteResRefB::Run()
{
    return RunOnCreature(m_targetId,
        [&](CGameSprite* pSprite) { m_resRef.CopyToBytes(pSprite->m_baseStats.m_portraitLarge); });
}

CMessageSetSpriteScript::CMessageSetSpriteScript(const CResRef& resRef, LONG caller, LONG target)
    : CMessage(caller, target)
    , m_resRef(resRef)
{
}

void CMessageSetSpriteScript::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalOptionalName(m_targetId, m_resRef, pData, dwSize);
}

BOOL CMessageSetSpriteScript::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalOptionalName("CMessageSetSpriteScript", pData, dwSize, m_targetId, m_resRef);
}

BOOL CMessageSetSpriteScript::Run()
{
    return RunOnCreature(m_targetId, [&](CGameSprite* pSprite) {
        // Always a new script object; the old one goes only once the new one has been read.
        CAIScript* pScript = new CAIScript(m_resRef);
        delete pSprite->m_pExtraScript;
        pSprite->m_pExtraScript = pScript;
    });
}
