// CGameObject: the base of everything that lives in an area (creatures, scripted area objects,
// doors, containers, regions, sounds, spawn points, statics, tiled objects, markers, projectiles).
//
// It holds what the area and the object table need of every object: type code, position, area,
// place in the area's depth-ordered lists, script specifier, id and multiplayer owner, and the
// virtual operations through which the area updates, draws, hit-tests and clicks objects without
// knowing their class. Objects register themselves in the object table and are reached only by id.
//
// Threads: every change (AddToArea, RemoveFromArea, the list position) happens on the game-loop
// thread; the main thread only reads while it draws under a THREAD_SYNCH share.
#pragma once

#include "CAIObjectType.h"
#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CPoint.h"
#include "afx/CRect.h"
#include "afx/CString.h"
#include "afx/Position.h"

class CAITrigger;
class CGameArea;
class CVidMode;

class CGameObject {
public:
    // Type codes; bit 0 is set exactly for the scripted objects derived from CGameAIBase.
    static constexpr BYTE TYPE_NONE = 0x00;
    static constexpr BYTE TYPE_AIBASE = 0x01;
    static constexpr BYTE TYPE_SOUND = 0x10;
    static constexpr BYTE TYPE_CONTAINER = 0x11;
    static constexpr BYTE TYPE_SPAWNING = 0x20;
    static constexpr BYTE TYPE_DOOR = 0x21;
    static constexpr BYTE TYPE_STATIC = 0x30;
    static constexpr BYTE TYPE_SPRITE = 0x31;
    static constexpr BYTE TYPE_OBJECT_MARKER = 0x40;
    static constexpr BYTE TYPE_TRIGGER = 0x41;
    static constexpr BYTE TYPE_TILED_OBJECT = 0x51;
    static constexpr BYTE TYPE_ANIMATION = 0x60;
    static constexpr BYTE TYPE_AREA_AI = 0x61;
    static constexpr BYTE TYPE_GLOBAL_AI = 0x71;

    // Vertical list types.
    static constexpr BYTE LIST_FRONT = 0;
    static constexpr BYTE LIST_BACK = 1;
    static constexpr BYTE LIST_TOP = 2;

    CGameObject();
    // Runs the base RemoveFromArea (never the subclass's): a deleted object never stays on a list.
    virtual ~CGameObject();

    CGameObject(const CGameObject&) = delete;
    CGameObject& operator=(const CGameObject&) = delete;

    // The virtual operations, in their fixed order.
    virtual BYTE GetObjectType() { return m_objectType; }
    virtual void AddToArea(CGameArea* pNewArea, const CPoint& pos, LONG posZ, BYTE listType);
    virtual void AIUpdate() { }
    virtual CAIObjectType& GetAIType() { return m_typeAI; }
    virtual LONG GetTargetId();
    virtual CPoint GetPos() { return m_pos; }
    virtual POSITION GetVertListPos() { return m_posVertList; }
    virtual BYTE GetVertListType() { return m_listType; }
    // FALSE with *pStrError 16502: the base refuses saving. The second argument is passed on by
    // the area and not used by the base.
    virtual BOOL CanSaveGame(STRREF* pStrError, BOOL bArg);
    virtual BOOL CompressTime(DWORD deltaTime);
    virtual void DebugDump(const CString& sHeading, BOOL bShow);
    virtual BOOL IsOver(const CPoint& pt);
    virtual BOOL IsWithinRect(CRect r);
    virtual BOOL IsOnMap();
    virtual void OnLeftClick(const CPoint& pt);
    virtual void OnRightClick(const CPoint& pt);
    virtual void RemoveFromArea();
    virtual void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface);
    virtual BOOL IsProcessed(BOOL bActive, DWORD nFrameCount);
    virtual void SetAIType(const CAIObjectType& type, BOOL bFlag);
    virtual void SetCursor(LONG nPickedTime);
    virtual void SetVertListPos(POSITION pos) { m_posVertList = pos; }
    virtual BOOL EvaluateStatusTrigger(const CAITrigger& trigger);

    LONG GetId() const { return m_id; }
    CGameArea* GetArea() const { return m_pArea; }

    BYTE m_objectType;
    CPoint m_pos;
    LONG m_posZ;
    CGameArea* m_pArea;
    POSITION m_posVertList;
    BYTE m_listType;
    CAIObjectType m_typeAI;
    LONG m_id;
    SHORT m_nCountdown;
    LONG m_remotePlayerId;
    LONG m_remoteObjectId;
    BYTE m_nUpdateMask;
    BYTE m_nSkipCount;

private:
    // The base RemoveFromArea, which the destructor runs whatever the object's class.
    void RemoveFromAreaBase();
};
