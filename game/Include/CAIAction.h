// CAIAction: one action of a scripted response: an action id (the ACTION list's numbers), three
// object parameters, three numbers, two strings and a destination point.
//
// A plain record copied member by member; every queue, list and message holds its own copies.
// m_internalFlags belongs to the action machinery and is not part of the compiled text form.
#pragma once

#include "CAIObjectType.h"
#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CString.h"

class CFile;
class CGameAIBase;

// Action ids the script code itself names.
constexpr SHORT CAIACTION_NO_ACTION = 0;
constexpr SHORT CAIACTION_CONTINUE = 36;
constexpr SHORT CAIACTION_SETINTERRUPTIBLE = 86;
constexpr SHORT CAIACTION_LEAVEAREALUA = 110;

class CAIAction {
public:
    static constexpr SHORT MOVETOPOINT = 23;
    static constexpr SHORT LEAVEAREA_EDGE = 91;
    // Leave for the named area by the Lua area-leave protocol (the console's MoveToArea).
    static constexpr SHORT LEAVEAREALUA = CAIACTION_LEAVEAREALUA;

    // Action id 0, every specifier ANYONE: what a scripted object's current action is when it has
    // nothing to do.
    static const CAIAction EMPTY;

    // Action id 0 (or the given id), every specifier ANYONE, numbers 0, strings empty, m_dest (0, 0).
    CAIAction();
    explicit CAIAction(SHORT actionID);
    // m_target a copy of target; the other specifiers ANYONE.
    CAIAction(
        SHORT actionID, const CAIObjectType& target, LONG specificID, LONG specificID2, LONG specificID3);
    // The destination and the first two numbers; the third 0.
    CAIAction(SHORT actionID, const CPoint& dest, LONG specificID, LONG specificID2);
    // The id and the first number; everything else as CAIAction(actionID).
    CAIAction(SHORT actionID, LONG specificID)
        : CAIAction(actionID)
    {
        m_specificID = specificID;
    }
    CAIAction(const CAIAction& other);
    CAIAction& operator=(const CAIAction& other);
    ~CAIAction();

    // Copies every field.
    void Set(const CAIAction& other);

    SHORT GetActionID() const { return m_actionID; }
    LONG GetSpecificID() const { return m_specificID; }
    LONG GetSpecificID2() const { return m_specificID2; }
    LONG GetSpecificID3() const { return m_specificID3; }
    CString GetString1() const { return m_string1; }
    void SetString1(const CString& sText) { m_string1 = sText; }
    CString GetString2() const { return m_string2; }
    void SetString2(const CString& sText) { m_string2 = sText; }
    CPoint GetDest() const { return m_dest; }

    // Resolves m_actor, m_target and m_target2 in place against the scripted object.
    void Decode(CGameAIBase* pCaller);

    // The "AC" block contents of the compiled text form, to a file or appended to a text.
    void Write(CFile* pFile) const;
    void Write(CString& sOut) const;
    // Reads the contents of an "AC" block; numbers the text does not supply keep their values.
    void Read(const CString& sContents);

    SHORT m_actionID;
    CAIObjectType m_actor;
    CAIObjectType m_target;
    CAIObjectType m_target2;
    LONG m_specificID;
    LONG m_specificID2;
    LONG m_specificID3;
    CString m_string1;
    CString m_string2;
    CPoint m_dest;
    LONG m_internalFlags;
};
