// CGameSprite: the small virtual slots and accessors of the creature: the drag-rectangle and map
// questions, the visual range, the action target, and the three object types kept around the
// effect passes.
#include "CGameSprite.h"

#include "CAnimationBase.h"
#include "TsLog.h"

void CGameSprite::LogItemRefusal(const CString& sWhat)
{
    if (!g_bLoggingOn) {
        return;
    }
    CString sLine;
    sLine.Format("Tavrel: creature: %s\n", static_cast<const char*>(sWhat));
    LogWrite(&g_errFile, &sLine);
    LogFlush(&g_errFile);
}

LONG CGameSprite::GetTargetId()
{
    return m_targetId;
}

BOOL CGameSprite::IsWithinRect(CRect r)
{
    CAnimationBase* pAnimation = GetAnimation();
    if (pAnimation == nullptr) {
        // A creature whose animation could not be made is never inside a selection.
        CString sWhat;
        sWhat.Format("%ld has no animation for the drag rectangle", static_cast<long>(m_id));
        LogItemRefusal(sWhat);
        return FALSE;
    }
    // The area's drag selection hands it normalised already; a rectangle drawn backwards counts
    // the same.
    r.NormalizeRect();
    r.right++;
    r.bottom++;
    const RECT* pBox = pAnimation->GetBoundingRect();
    const CRect box(pBox->left + m_pos.x, pBox->top + m_pos.y, pBox->right + m_pos.x, pBox->bottom + m_pos.y);
    CRect meet;
    return meet.IntersectRect(&box, &r) ? TRUE : FALSE;
}

BOOL CGameSprite::IsOnMap()
{
    if (m_listType != LIST_FRONT && (GetActiveStats()->m_generalState & STATE_SLEEPING) == 0) {
        return FALSE;
    }
    return m_pArea != nullptr && m_pos.x >= 0 && m_pos.y >= 0;
}

SHORT CGameSprite::GetVisualRange()
{
    return static_cast<SHORT>(m_nVisualRange * 32);
}

SHORT CGameSprite::GetVisualRangeLong()
{
    return static_cast<SHORT>(m_nVisualRange * 48);
}

void CGameSprite::SetAllAITypes(const CAIObjectType& type, BOOL bLive, BOOL bStart)
{
    m_typeAI.Set(type);
    if (bLive) {
        m_typeAIOriginal.Set(type);
    }
    if (bStart) {
        m_typeAIPersistent.Set(type);
    }
}

void CGameSprite::RestoreGeneral()
{
    m_typeAI.m_general = m_typeAIOriginal.m_general;
    m_typeAIPersistent.m_general = m_typeAIOriginal.m_general;
}

void CGameSprite::ResetAIType()
{
    m_nAITypeResets++;
    m_typeAI.Set(m_typeAIPersistent);
    const BYTE nGeneral = m_typeAIOriginal.m_general;
    m_typeAIOriginal.Set(m_typeAIPersistent);
    m_typeAIOriginal.m_general = nGeneral;
}
