// CAIObjectType: the object specifier of the script system.
//
// Every game object carries one as its AI type (allegiance, general kind, race, class, specifics,
// gender, alignment, its object id and its script name). Scripts use one as a filter: a type byte
// of 0 means any value, and some EA, CLASS and ALIGN values stand for groups (OfType). A filter
// may also carry up to five object functions that name an object relative to the scripted object
// (a remembered attacker, the second-nearest enemy ...); Decode resolves them in place, and
// GetShare and its relatives hand out the object a specifier denotes.
//
// Records are plain values, copied member by member. The resolution and the class helpers reach
// objects through the object table on the game-loop thread.
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"

class CFile;
class CGameAIBase;
class CGameObject;

// Class ids with a constant of their own (values of m_class).
constexpr BYTE CAIOBJECTTYPE_C_MAGE = 1;
constexpr BYTE CAIOBJECTTYPE_C_FIGHTER = 2;
constexpr BYTE CAIOBJECTTYPE_C_CLERIC = 3;
constexpr BYTE CAIOBJECTTYPE_C_THIEF = 4;
constexpr BYTE CAIOBJECTTYPE_C_DRUID = 11;
constexpr BYTE CAIOBJECTTYPE_C_RANGER = 12;

class CAIObjectType {
public:
    // The class constants under the class's own name, for the code that reads them so.
    static constexpr BYTE C_MAGE = CAIOBJECTTYPE_C_MAGE;
    static constexpr BYTE C_FIGHTER = CAIOBJECTTYPE_C_FIGHTER;
    static constexpr BYTE C_CLERIC = CAIOBJECTTYPE_C_CLERIC;
    static constexpr BYTE C_THIEF = CAIOBJECTTYPE_C_THIEF;
    static constexpr BYTE C_DRUID = CAIOBJECTTYPE_C_DRUID;
    static constexpr BYTE C_RANGER = CAIOBJECTTYPE_C_RANGER;

    static constexpr INT SPECIAL_CASE_COUNT = 5;

    // EA values with a meaning of their own in filters.
    static constexpr BYTE EA_GOODCUTOFF = 30;
    static constexpr BYTE EA_NOTGOOD = 31;
    static constexpr BYTE EA_EVERYONE = 126;
    static constexpr BYTE EA_NOTEVIL = 199;
    static constexpr BYTE EA_EVILCUTOFF = 200;

    // The filter that matches every object (every type byte 0, instance -1); the default
    // specifier of new actions and triggers.
    static const CAIObjectType ANYONE;
    // The result of a failed resolution (every type byte 255, instance -1).
    static const CAIObjectType NOONE;
    // The AI type of a game object before it is given one (EA 127, the other bytes 255, instance
    // 0x80000000).
    static const CAIObjectType INVALID;
    // Function 1: the scripted object itself.
    static const CAIObjectType MYSELF;

    // Every type byte 0, instance -1, no functions, no name (ANYONE).
    CAIObjectType();
    // The functions all 0, the name empty.
    CAIObjectType(BYTE nEA, BYTE nGeneral, BYTE nRace, BYTE nClass, BYTE nSpecific, BYTE nGender, BYTE nAlign,
        LONG nInstance = -1);
    // pSpecialCase: five function bytes (NULL: all 0).
    CAIObjectType(BYTE nEA, BYTE nGeneral, BYTE nRace, BYTE nClass, BYTE nSpecific, BYTE nGender, BYTE nAlign,
        LONG nInstance, const BYTE* pSpecialCase, const CString& sName);
    CAIObjectType(const CAIObjectType& other);
    CAIObjectType& operator=(const CAIObjectType& other);
    ~CAIObjectType();

    // Copies the seven type bytes, the instance id, the five function bytes and the name.
    void Set(const CAIObjectType& other);

    CString GetName() const { return m_name; }
    void SetName(const CString& sName) { m_name = sName; }
    BYTE GetEA() const { return m_ea; }
    void SetEA(BYTE nEA) { m_ea = nEA; }
    BYTE GetGeneral() const { return m_general; }
    BYTE GetRace() const { return m_race; }
    BYTE GetClass() const { return m_class; }
    BYTE GetSpecifics() const { return m_specific; }
    void SetSpecifics(BYTE nSpecific) { m_specific = nSpecific; }
    BYTE GetGender() const { return m_gender; }
    BYTE GetAlignment() const { return m_align; }
    LONG GetInstance() const { return m_instanceId; }
    void SetInstance(LONG nInstance) { m_instanceId = nInstance; }
    // Copies the five function bytes.
    void SetSpecialCase(const BYTE* pSpecialCase);

    // The seven type bytes and the instance id equal other's (the name and the functions are not
    // compared).
    BOOL Equals(const CAIObjectType& other) const;
    BOOL operator==(const CAIObjectType& other) const { return Equals(other); }
    BOOL operator!=(const CAIObjectType& other) const { return !Equals(other); }
    // The seven type bytes equal other's (the instance is not compared).
    BOOL EqualBytes(const CAIObjectType& other) const;

    // Called on an object's AI type: TRUE when it passes the filter. bAcceptInvalid lets an
    // untyped object (the bytes of INVALID) pass ANYONE; bRejectInvalid refuses it any filter;
    // bEA253 gives EA 253 its own table.
    BOOL OfType(const CAIObjectType& filter, BOOL bAcceptInvalid, BOOL bRejectInvalid, BOOL bEA253) const;
    // One EA at most 30 and the other at least 200.
    BOOL IsEnemyOf(const CAIObjectType& other) const;
    // ANYONE with the EA of the opposite group (200 for EA up to 30, 30 from 200, else 200).
    CAIObjectType GetEnemyFilter() const;

    // The two classes of a creature whose class id can be split (a two-class id with a class flag
    // of the creature set): first the class it follows now, second the one its flag names. Both are
    // m_class when there is nothing to split or no object.
    void GetClasses(BYTE& nFirst, BYTE& nSecond) const;
    // GetClasses gives a first class that differs from m_class.
    BOOL IsSplitClass() const;
    // Whether the object counts as a member of the class: a single class its own id, a
    // multi-class each component; a split class its first class always and its second only while
    // the second's level is below the first's. bAsynchronous: the object is fetched for the
    // game-loop thread, otherwise for the main thread.
    BOOL IsClass(BYTE nClass, BOOL bAsynchronous) const;

    // Resolves this specifier in place against the scripted object pCaller: by name, then through
    // its object functions; NOONE when nothing is found.
    void Decode(CGameAIBase* pCaller);
    // The object this specifier denotes, held shared for the game-loop thread (the caller releases
    // it with CGameObjectArray::ReleaseShare), or NULL. Without an instance id the caller's area is
    // searched for the nearest match; bFallback takes the first object in range when that finds
    // none.
    CGameObject* GetShare(CGameAIBase* pCaller, BOOL bFallback) const;
    // GetShare, then the object's type byte: 0 accepts any object, 1 any scripted object (bit 0),
    // any other must be equal.
    CGameObject* GetShareType(CGameAIBase* pCaller, BYTE nObjectType, BOOL bFallback) const;
    // As GetShare without the fallback, held exclusively (released with ReleaseDeny).
    CGameObject* GetDeny(CGameAIBase* pCaller) const;

    // The object line of the compiled text form ("OB" block contents), to a file or appended to a
    // text; both give the same bytes.
    void Write(CFile* pFile) const;
    void Write(CString& sOut) const;
    // Reads the contents of an "OB" block; numbers the text does not supply read as 0.
    void Read(const CString& sContents);

    CString m_name;
    BYTE m_ea;
    BYTE m_general;
    BYTE m_race;
    BYTE m_class;
    LONG m_instanceId;
    BYTE m_specialCase[SPECIAL_CASE_COUNT];
    BYTE m_specific;
    BYTE m_gender;
    BYTE m_align;
};
