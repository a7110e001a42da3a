// CGameObject: an object of the game world (creature, door, container ...).
//
// TEMPORARY stand-in: issue 20 (game objects and areas) replaces it. It keeps what the rule queries
// use: the object's id in the object handle table, its type byte and its script object type; and
// DebugDump, recorded in CStandInLog ("CGameObject::DebugDump <id> <heading>|<show>").
#pragma once

#include "CAIObjectType.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CGameObject {
public:
    // Object type bytes.
    static constexpr BYTE TYPE_NONE = 0;
    static constexpr BYTE TYPE_SPRITE = 0x31;

    CGameObject();
    virtual ~CGameObject();

    BYTE GetObjectType() const { return m_objectType; }
    CAIObjectType& GetAIType() { return m_typeAI; }
    // Writes the object's debug description to the log, starting with the heading; with bShow the
    // lines also go to the world screen's message window (recorded).
    virtual void DebugDump(const CString& sHeading, BOOL bShow);

    // The id under which the object handle table knows the object (-1 before it is added).
    LONG m_id;
    BYTE m_objectType;
    CAIObjectType m_typeAI;
};
