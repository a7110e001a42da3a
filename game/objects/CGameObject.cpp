// CGameObject: the base of every object in an area.
#include "CGameObject.h"

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "TsAssert.h"

CGameObject::CGameObject()
    : m_objectType(TYPE_NONE)
    , m_pos(-1, -1)
    , m_posZ(0)
    , m_pArea(nullptr)
    , m_posVertList(nullptr)
    , m_listType(LIST_FRONT)
    , m_id(CGameObjectArray::INVALID_INDEX)
    , m_nCountdown(0)
    , m_remotePlayerId(0)
    , m_remoteObjectId(CGameObjectArray::INVALID_INDEX)
    , m_nUpdateMask(1)
    , m_nSkipCount(0)
{
}

CGameObject::~CGameObject() { RemoveFromAreaBase(); }

void CGameObject::AddToArea(CGameArea* pNewArea, const CPoint& pos, LONG posZ, BYTE listType)
{
    if (pNewArea == nullptr || m_posVertList != nullptr || m_pArea != nullptr) {
        return; // skeleton: the object owner builds the checks
    }
    m_pos = pos;
    m_posZ = posZ;
    m_pArea = pNewArea;
    m_listType = listType;
    pNewArea->AddObject(m_id, listType);
}

LONG CGameObject::GetTargetId() { return CGameObjectArray::INVALID_INDEX; }

BOOL CGameObject::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    *pStrError = 16502;
    return FALSE;
}

BOOL CGameObject::CompressTime(DWORD /*deltaTime*/)
{
    RemoveFromArea();
    return FALSE;
}

void CGameObject::DebugDump(const CString& /*sHeading*/, BOOL /*bShow*/) { }

BOOL CGameObject::IsOver(const CPoint& /*pt*/) { return FALSE; }

BOOL CGameObject::IsWithinRect(CRect /*r*/) { return FALSE; }

BOOL CGameObject::IsOnMap() { return m_pArea != nullptr && m_pos.x >= 0 && m_pos.y >= 0; }

void CGameObject::OnLeftClick(const CPoint& /*pt*/) { }

void CGameObject::OnRightClick(const CPoint& /*pt*/) { }

void CGameObject::RemoveFromArea() { RemoveFromAreaBase(); }

void CGameObject::RemoveFromAreaBase()
{
    if (m_pArea == nullptr) {
        return;
    }
    if (m_posVertList != nullptr) {
        m_pArea->RemoveFromVertList(m_posVertList, m_listType, m_id);
        m_posVertList = nullptr;
    } else {
        m_pArea->RemoveFromAddList(m_id, m_listType);
    }
    m_pArea = nullptr;
    m_pos = CPoint(-1, -1);
    m_posZ = 0;
}

void CGameObject::Render(CGameArea* /*pArea*/, CVidMode* /*pVidMode*/, INT /*nSurface*/) { }

BOOL CGameObject::IsProcessed(BOOL bActive, DWORD nFrameCount)
{
    return bActive && (nFrameCount & m_nUpdateMask) == (static_cast<DWORD>(m_id) & m_nUpdateMask);
}

void CGameObject::SetAIType(const CAIObjectType& type, BOOL /*bFlag*/) { m_typeAI = type; }

void CGameObject::SetCursor(LONG /*nPickedTime*/) { }

BOOL CGameObject::EvaluateStatusTrigger(const CAITrigger& /*trigger*/) { return FALSE; }
