// CAIObjectType: the script object specifier of an object (enemy/ally, general, race, class,
// specific, gender, alignment, instance id, name) and the match of an object against one.
//
// TEMPORARY stand-in: the scripts-and-dialogs issue replaces it. It keeps what the rule
// queries use. The class pair of GetClasses and the levels IsClass compares are held in the object
// and set by tests (SetStandInClasses); the real one reads the creature's flags through the object
// handle table. OfType matches exactly in each byte (no group values) and ignores bEA253.
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"

class CAIObjectType {
public:
    // Class ids with a constant of their own.
    static constexpr BYTE C_MAGE = 1;
    static constexpr BYTE C_FIGHTER = 2;
    static constexpr BYTE C_CLERIC = 3;
    static constexpr BYTE C_THIEF = 4;
    static constexpr BYTE C_DRUID = 11;
    static constexpr BYTE C_RANGER = 12;

    // The plain-object default of every game object (EA 127, the other type bytes 255, instance
    // 0x80000000) and the no-one value (every type byte 255, instance -1).
    static constexpr BYTE EA_PLAIN = 127;
    static constexpr LONG INSTANCE_PLAIN = static_cast<LONG>(0x80000000u);
    static CAIObjectType PlainDefault() { return CAIObjectType(EA_PLAIN, 255, 255, 255, 255, 255, 255, INSTANCE_PLAIN); }
    static CAIObjectType NoOne() { return CAIObjectType(255, 255, 255, 255, 255, 255, 255, -1); }

    CAIObjectType();
    CAIObjectType(BYTE nEnemyAlly, BYTE nGeneral, BYTE nRace, BYTE nClass, BYTE nSpecifics,
        BYTE nGender, BYTE nAlignment, LONG nInstance = -1);
    // ---- identity ----
    // TEMPORARY (the scripts-and-dialogs issue): an object's identity: the type bytes,
    // its instance id, the five specifier bytes (NULL: zeros) and its name.
    CAIObjectType(BYTE nEnemyAlly, BYTE nGeneral, BYTE nRace, BYTE nClass, BYTE nSpecifics, BYTE nGender,
        BYTE nAlignment, LONG nInstance, const BYTE* pSpecifiers, const CString& sName);
    // No one (every type byte 255, instance -1) and anyone (every type byte 0, instance -1).
    static const CAIObjectType NOONE;
    static const CAIObjectType ANYONE;
    static constexpr INT SPECIFIER_COUNT = 5;
    BYTE m_aSpecifiers[SPECIFIER_COUNT] = { 0, 0, 0, 0, 0 };
    // ---- end identity ----

    BYTE GetClass() const { return m_nClass; }
    BYTE GetRace() const { return m_nRace; }
    BYTE GetAlignment() const { return m_nAlignment; }
    BYTE GetGender() const { return m_nGender; }
    LONG GetInstance() const { return m_nInstance; }
    // The SPECIFIC byte.
    BYTE GetSpecifics() const { return m_nSpecifics; }
    // The seven type bytes and the instance id equal those of the plain default / no-one value.
    BOOL IsPlainDefault() const { return SameBytes(PlainDefault()); }
    BOOL IsNoOne() const { return SameBytes(NoOne()); }
    // TRUE when this type matches the filter: each filter byte 0 matches anything, otherwise it
    // must be equal; a filter instance -1 matches anything. With bMatchNoOne FALSE the no-one
    // value never matches; with bSkipPlain TRUE the plain default never matches.
    BOOL OfType(const CAIObjectType& filter, BOOL bMatchNoOne, BOOL bSkipPlain, BOOL bEA253) const;

    // For a dual-classed creature (two-class id 7, 8, 9, 13, 14, 15, 16 or 18 with a former
    // class) the class it took up last and the one it left; otherwise both equal the class id.
    void GetClasses(BYTE& nCurrent, BYTE& nFormer) const;
    // Whether the object counts as a member of the base class: a single class its own id, a
    // multi-class each component, a dual-classed creature its current class always and its
    // former class only once the current class's level exceeds the former class's level.
    BOOL IsClass(BYTE nClass, BOOL bCheckDual) const;
    // Whether this object's type matches the specifier (0 fields of the specifier match anything).
    BOOL IsTypeOf(const CAIObjectType& specifier) const;


    // Stand-in control: the creature is dual-classed from nFormer (its level nFormerLevel) to
    // nCurrent (level nCurrentLevel); nCurrent == nFormer makes it not dual-classed.
    void SetStandInClasses(BYTE nCurrent, BYTE nFormer, BYTE nCurrentLevel, BYTE nFormerLevel);

    BYTE m_nEnemyAlly;
    BYTE m_nGeneral;
    BYTE m_nRace;
    BYTE m_nClass;
    BYTE m_nSpecifics;
    BYTE m_nGender;
    BYTE m_nAlignment;
    LONG m_nInstance;
    CString m_sName;

    // The seven bytes and the instance equal other's.
    BOOL SameBytes(const CAIObjectType& other) const
    {
        return m_nEnemyAlly == other.m_nEnemyAlly && m_nGeneral == other.m_nGeneral && m_nRace == other.m_nRace
            && m_nClass == other.m_nClass && m_nSpecifics == other.m_nSpecifics && m_nGender == other.m_nGender
            && m_nAlignment == other.m_nAlignment && m_nInstance == other.m_nInstance;
    }

    // Stand-in state of GetClasses and IsClass.
    BYTE m_nStandInCurrent;
    BYTE m_nStandInFormer;
    BYTE m_nStandInCurrentLevel;
    BYTE m_nStandInFormerLevel;
};
