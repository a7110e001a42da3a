// CProjectileSpecial: the built-in projectile classes that the factory configures in code (spell
// hits, casting glows, pillars, the travelling visual effect and the rest).
//
// TEMPORARY stand-ins (the projectile-family issue): each class keeps the names and numbers the
// factory or an effect gives it and acts as the instant projectile: it delivers its effects the
// moment it is fired. CProjectileSpecial79 keeps the name of its travelling visual effect.
#pragma once

#include "CProjectileInstant.h"
#include "CResRef.h"

class CProjectileSpecial : public CProjectileInstant {
public:
    static constexpr INT NUM_NAMES = 3;
    static constexpr INT NUM_VALUES = 8;

    explicit CProjectileSpecial(WORD nClass);

    CAIObjectType GetTargetType() override { return m_targetType; }
    void SetTargetType(const CAIObjectType& type) override { m_targetType = type; }

    // The class number (22, 23 ... 207).
    WORD m_nClass;
    CResRef m_names[NUM_NAMES];
    LONG m_values[NUM_VALUES];
    CAIObjectType m_targetType;
    // The drawing settings the factory gives the classes that fly as a BAM animation, with the
    // values that animation's constructor starts from: the directions the BAM holds (1, 5 or 9)
    // and whether the area's light tints it.
    SHORT m_nDirections = 1;
    BOOL m_bTintByLight = TRUE;
};

// The classes by number; the constructors take what the factory supplies.
#define TAVREL_SPECIAL_PROJECTILE(n)                                                                         \
    class CProjectileSpecial##n : public CProjectileSpecial {                                                \
    public:                                                                                                  \
        CProjectileSpecial##n()                                                                              \
            : CProjectileSpecial(n)                                                                          \
        {                                                                                                    \
        }                                                                                                    \
    };
TAVREL_SPECIAL_PROJECTILE(22)
TAVREL_SPECIAL_PROJECTILE(23)
TAVREL_SPECIAL_PROJECTILE(25)
TAVREL_SPECIAL_PROJECTILE(40)
TAVREL_SPECIAL_PROJECTILE(45)
TAVREL_SPECIAL_PROJECTILE(68)
TAVREL_SPECIAL_PROJECTILE(79)
TAVREL_SPECIAL_PROJECTILE(81)
TAVREL_SPECIAL_PROJECTILE(97)
TAVREL_SPECIAL_PROJECTILE(110)
TAVREL_SPECIAL_PROJECTILE(111)
TAVREL_SPECIAL_PROJECTILE(119)
TAVREL_SPECIAL_PROJECTILE(143)
TAVREL_SPECIAL_PROJECTILE(189)
TAVREL_SPECIAL_PROJECTILE(206)
TAVREL_SPECIAL_PROJECTILE(207)
#undef TAVREL_SPECIAL_PROJECTILE
