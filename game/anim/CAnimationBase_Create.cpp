// The animation factory.
//
// Ids 0x5000 to 0x6FFF that the paper-doll table accepts get a CCharacterAnimation. The other
// ids of those two families draw nothing the game has: the factory answers NULL for them (the
// creature refuses such a file), except class digit 4 with race digits 0 to 6, the older
// character layout.
//
// TEMPORARY (the monster-animations-I and monster-animations-II issues): the
// older layout and every other family get CStandInAnimation, which draws nothing.
#include "CAnimationBase.h"

#include "CCharacterAnimation.h"
#include "TsAssert.h"
#include "TsLog.h"

namespace {

// TEMPORARY (the monster-animations-I and monster-animations-II issues): a family that
// draws nothing and keeps the base defaults; it answers the three melee attacks with the attack
// sequence and the sequences it cannot show with the ready one.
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

} // namespace

CAnimationBase* CAnimationBase::Create(WORD animationID, const BYTE* colorRangeValues, WORD facing)
{
    TESSEL_ASSERT(colorRangeValues != NULL);
    CAnimationBase* pAnimation = NULL;
    const WORD family = animationID & 0xF000;
    if (family == 0x5000 || family == 0x6000) {
        if (CCharacterAnimation::IsSupportedId(animationID)) {
            pAnimation = new CCharacterAnimation(animationID, colorRangeValues, static_cast<WORD>(facing & 0xF));
        } else if (IsOldCharacterId(animationID)) {
            pAnimation = new CStandInAnimation();
        } else {
            if (g_bLoggingOn) {
                g_logLine.Format("Animation 0x%04X: no figure has this id\n", static_cast<unsigned>(animationID));
                LogWrite(&g_errFile, &g_logLine);
                LogFlush(&g_errFile);
            }
            return NULL;
        }
    } else {
        pAnimation = new CStandInAnimation();
    }
    pAnimation->m_animationID = animationID;
    pAnimation->LoadSoundTable();
    return pAnimation;
}
