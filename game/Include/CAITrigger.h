// CAITrigger: one trigger of a script condition, and also the record of an event that reached a
// scripted object (a pending trigger).
//
// Ids with CAITRIGGER_STATUS_FLAG set are status triggers, answered by the scripted object itself;
// all others are event triggers, matched against the pending triggers. Bit 0 of m_flags negates
// the trigger; its other bits belong to the pending-trigger machinery. A plain record copied
// member by member.
#pragma once

#include "CAIObjectType.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CFile;

constexpr SHORT CAITRIGGER_STATUS_FLAG = 0x4000;
// Makes the next m_specificID triggers one group, of which one must hold.
constexpr SHORT CAITRIGGER_OR = 0x4089;
// Bit 0 of m_flags: the trigger is negated.
constexpr LONG CAITRIGGER_FLAG_NEGATE = 0x1;

class CAITrigger {
public:
    // The cause ANYONE; flags, second and third number 0; strings empty.
    CAITrigger(SHORT triggerID, LONG specificID);
    CAITrigger(SHORT triggerID, const CAIObjectType& cause, LONG specificID);
    CAITrigger(const CAITrigger& other);
    CAITrigger& operator=(const CAITrigger& other);
    ~CAITrigger();

    SHORT GetTriggerID() const { return m_triggerID; }
    LONG GetSpecificID() const { return m_specificID; }
    LONG GetSpecificID2() const { return m_specificID2; }
    LONG GetSpecificID3() const { return m_specificID3; }
    CString GetString1() const { return m_string1; }
    CString GetString2() const { return m_string2; }
    BOOL IsStatus() const { return (m_triggerID & CAITRIGGER_STATUS_FLAG) != 0; }

    // Called on a pending trigger with a script trigger: the ids are equal, the script trigger's
    // first number is 0 or equal to this one's, and this cause passes the script trigger's object
    // as a filter.
    BOOL OfType(const CAITrigger& trigger) const;

    // The "TR" block contents of the compiled text form, to a file or appended to a text.
    void Write(CFile* pFile) const;
    void Write(CString& sOut) const;
    // Reads the contents of a "TR" block; numbers the text does not supply keep their values.
    void Read(const CString& sContents);

    SHORT m_triggerID;
    LONG m_specificID;
    CAIObjectType m_triggerCause;
    LONG m_flags;
    LONG m_specificID2;
    LONG m_specificID3;
    CString m_string1;
    CString m_string2;
};
