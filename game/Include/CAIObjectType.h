// CAIObjectType: the script object specifier of an object (enemy/ally, general, race, class,
// specific, gender, alignment, instance id, name) and the match of an object against one.
//
// TEMPORARY stand-in: a later issue (the AI-scripting work) replaces it. It keeps what the rule
// queries use. The class pair of GetClasses and the levels IsClass compares are held in the object
// and set by tests (SetStandInClasses); the real one reads the creature's flags through the object
// handle table.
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

    CAIObjectType();
    CAIObjectType(BYTE nEnemyAlly, BYTE nGeneral, BYTE nRace, BYTE nClass, BYTE nSpecifics,
        BYTE nGender, BYTE nAlignment, LONG nInstance = -1);

    BYTE GetClass() const { return m_nClass; }
    BYTE GetRace() const { return m_nRace; }
    BYTE GetAlignment() const { return m_nAlignment; }
    BYTE GetGender() const { return m_nGender; }
    LONG GetInstance() const { return m_nInstance; }

    // For a dual-classed creature (two-class id 7, 8, 9, 13, 14, 15, 16 or 18 with a former
    // class) the class it took up last and the one it left; otherwise both equal the class id.
    void GetClasses(BYTE& nCurrent, BYTE& nFormer) const;
    // Whether the object counts as a member of the base class: a single class its own id, a
    // multi-class each component, a dual-classed creature its current class always and its
    // former class only once the current class's level exceeds the former class's level.
    BOOL IsClass(BYTE nClass, BOOL bCheckDual) const;
    // Whether this object's type matches the specifier (0 fields of the specifier match anything).
    BOOL IsTypeOf(const CAIObjectType& specifier) const;

    // ---- area queries ----
    // TEMPORARY (the object owner's OfType takes its place): TRUE when this type matches the
    // filter (0 = any in each byte, instance -1 = any); with bMatchNoOne FALSE the no-one value
    // (all bytes 255, instance -1) never matches, with bSkipPlain the plain-object default (EA
    // 127, other bytes 255, instance 0x80000000) never matches. bEA253 is not used here.
    BOOL OfType(const CAIObjectType& filter, BOOL bMatchNoOne, BOOL bSkipPlain, BOOL bEA253) const;
    // ---- end area queries ----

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

    // Stand-in state of GetClasses and IsClass.
    BYTE m_nStandInCurrent;
    BYTE m_nStandInFormer;
    BYTE m_nStandInCurrentLevel;
    BYTE m_nStandInFormerLevel;
};
