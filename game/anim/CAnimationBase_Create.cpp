// The animation factory.
//
// The top nibble of the id selects the family, and each family's IsSupportedId answers its id
// table. An id no table has (family 0xF000, the kinds and variants a family does not list, the
// character ids the paper-doll table refuses) gets no object: the factory answers NULL with one
// log line, the creature file that names it is refused, and every later caller takes NULL as "no
// such animation".
//
// TEMPORARY (the monster-animations-II issue): the families of 0x1000 to 0x1FFF, 0x3000 to 0x30FF,
// 0xE000 to 0xEFFF and the older character layout (class digit 4 with race digits 0 to 6 of
// 0x5000 and 0x6000) get CStandInAnimation, which draws nothing.
#include "CAnimationBase.h"

#include "CAmbientAnimation.h"
#include "CCharacterAnimation.h"
#include "CEffectAnimation.h"
#include "CFlyingAnimation.h"
#include "CMonsterAnimation2000.h"
#include "CMonsterAnimation7000A.h"
#include "CMonsterAnimation7000B.h"
#include "CMonsterAnimation9000.h"
#include "CMonsterAnimationA000.h"
#include "CSimpleCharacterAnimation.h"
#include "TsAssert.h"
#include "TsLog.h"

namespace {

// TEMPORARY (the monster-animations-II issue): a family that draws nothing and keeps the base
// defaults; it answers the three melee attacks with the attack sequence and the sequences it
// cannot show with the ready one.
class CStandInAnimation : public CAnimationBase {
public:
    WORD SetSequence(WORD sequence) override
    {
        if (sequence >= 11 && sequence <= 13) {
            return 0;
        }
        if (sequence < 1 || sequence > 16) {
            return 7;
        }
        return sequence;
    }
};

// Class digit 4 with race digits 0 to 6: the older character layout.
BOOL IsOldCharacterId(WORD animationID)
{
    return ((animationID >> 8) & 0xF) == 4 && (animationID & 0xF) <= 6;
}

// The ids of the families the stand-in still serves.
BOOL IsStandInId(WORD animationID)
{
    const WORD family = animationID & 0xF000;
    if (family == 0x1000 || family == 0xE000) {
        return TRUE;
    }
    if (family == 0x3000) {
        return animationID <= 0x30FF;
    }
    return (family == 0x5000 || family == 0x6000) && IsOldCharacterId(animationID);
}

// The family of the id, NULL when no table has it.
CAnimationBase* NewFamily(WORD animationID, const BYTE* colorRangeValues, WORD direction)
{
    switch (animationID & 0xF000) {
    case 0x0000:
        if (CEffectAnimation::IsSupportedId(animationID)) {
            return new CEffectAnimation(animationID, colorRangeValues, direction);
        }
        return NULL;
    case 0x4000:
        if (CSimpleCharacterAnimation::IsSupportedId(animationID)) {
            return new CSimpleCharacterAnimation(animationID, colorRangeValues, direction);
        }
        return NULL;
    case 0x5000:
    case 0x6000:
        if (CCharacterAnimation::IsSupportedId(animationID)) {
            return new CCharacterAnimation(animationID, colorRangeValues, direction);
        }
        break;
    case 0xB000:
        if (CAmbientAnimationLow::IsSupportedId(animationID)) {
            return new CAmbientAnimationLow(animationID, colorRangeValues, direction);
        }
        return NULL;
    case 0xC000:
        if (CAmbientAnimationHigh::IsSupportedId(animationID)) {
            return new CAmbientAnimationHigh(animationID, colorRangeValues, direction);
        }
        return NULL;
    case 0xD000:
        if (CFlyingAnimation::IsSupportedId(animationID)) {
            return new CFlyingAnimation(animationID, colorRangeValues, direction);
        }
        return NULL;

    case 0x7000:
        if (CMonsterAnimation7000A::IsSupportedId(animationID)) {
            return new CMonsterAnimation7000A(animationID, colorRangeValues, static_cast<SHORT>(direction));
        }
        if (CMonsterAnimation7000B::IsSupportedId(animationID)) {
            return new CMonsterAnimation7000B(animationID, colorRangeValues, direction);
        }
        return NULL;
    case 0x8000:
        if (CMonsterAnimation8000::IsSupportedId(animationID)) {
            return new CMonsterAnimation8000(animationID, colorRangeValues, direction);
        }
        return NULL;
    case 0x9000:
        if (CMonsterAnimation9000::IsSupportedId(animationID)) {
            return new CMonsterAnimation9000(animationID, colorRangeValues, direction);
        }
        return NULL;
    case 0xA000:
        if (CMonsterAnimationA000::IsSupportedId(animationID)) {
            return new CMonsterAnimationA000(animationID, colorRangeValues, direction);
        }
        return NULL;
    case 0x2000:
        if (CMonsterAnimation2000::IsSupportedId(animationID)) {
            return new CMonsterAnimation2000(animationID, colorRangeValues, direction);
        }
        return NULL;

    default:
        break;
    }
    if (IsStandInId(animationID)) {
        return new CStandInAnimation();
    }
    return NULL;
}

} // namespace

CAnimationBase* CAnimationBase::Create(WORD animationID, const BYTE* colorRangeValues, WORD facing)
{
    TESSEL_ASSERT(colorRangeValues != NULL);
    const WORD direction = static_cast<WORD>(facing % 16);
    CAnimationBase* pAnimation = NewFamily(animationID, colorRangeValues, direction);
    if (pAnimation == NULL) {
        if (g_bLoggingOn) {
            g_logLine.Format("Animation 0x%04X: no figure has this id\n", static_cast<unsigned>(animationID));
            LogWrite(&g_errFile, &g_logLine);
            LogFlush(&g_errFile);
        }
        return NULL;
    }
    pAnimation->m_animationID = animationID;
    pAnimation->LoadSoundTable();
    return pAnimation;
}
