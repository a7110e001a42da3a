// The animation factory.
//
// The top nibble of the id selects the family, and each family's IsSupportedId answers its id
// table. An id no table has (family 0xF000, the kinds and variants a family does not list, the
// character ids the paper-doll table refuses) gets no object: the factory answers NULL with one
// log line, the creature file that names it is refused, and every later caller takes NULL as "no
// such animation".
//
// Where one family digit holds several classes, a split test chooses: IsMonsterAnimation1000BC and
// IsMonsterAnimation1000B for 0x1000 (four-part, split-file, nine-part), IsMonsterAnimation7000A for
// 0x7000, IsNewCharacterAnimation for 0x5000 and 0x6000 (paper doll or older layout).
#include "CAnimationBase.h"

#include "CAmbientAnimation.h"
#include "CCharacterAnimation.h"
#include "CCharacterAnimationOld.h"
#include "CEffectAnimation.h"
#include "CFlyingAnimation.h"
#include "CMonsterAnimation1000A.h"
#include "CMonsterAnimation1000B.h"
#include "CMonsterAnimation1000C.h"
#include "CMonsterAnimation2000.h"
#include "CMonsterAnimation3000.h"
#include "CMonsterAnimation7000A.h"
#include "CMonsterAnimation7000B.h"
#include "CMonsterAnimation9000.h"
#include "CMonsterAnimationA000.h"
#include "CMonsterAnimationE000.h"
#include "CSimpleCharacterAnimation.h"
#include "TsAssert.h"
#include "TsLog.h"

namespace {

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
        if (!IsNewCharacterAnimation(animationID)) {
            if (CCharacterAnimationOld::IsSupportedId(animationID)) {
                return new CCharacterAnimationOld(animationID, colorRangeValues, direction);
            }
            return NULL;
        }
        if (CCharacterAnimation::IsSupportedId(animationID)) {
            return new CCharacterAnimation(animationID, colorRangeValues, direction);
        }
        return NULL;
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

    case 0x1000:
        if (!IsMonsterAnimation1000BC(animationID)) {
            if (CMonsterAnimation1000A::IsSupportedId(animationID)) {
                return new CMonsterAnimation1000A(animationID, colorRangeValues, direction);
            }
            return NULL;
        }
        if (IsMonsterAnimation1000B(animationID)) {
            if (CMonsterAnimation1000B::IsSupportedId(animationID)) {
                return new CMonsterAnimation1000B(animationID, colorRangeValues, direction);
            }
            return NULL;
        }
        if (CMonsterAnimation1000C::IsSupportedId(animationID)) {
            return new CMonsterAnimation1000C(animationID, colorRangeValues, direction);
        }
        return NULL;
    case 0x3000:
        if (CMonsterAnimation3000::IsSupportedId(animationID)) {
            return new CMonsterAnimation3000(animationID, colorRangeValues, direction);
        }
        return NULL;
    case 0xE000:
        if (CMonsterAnimationE000::IsSupportedId(animationID)) {
            return new CMonsterAnimationE000(animationID, colorRangeValues, direction);
        }
        return NULL;

    default:
        break;
    }
    return NULL;
}

} // namespace

BOOL IsMonsterAnimation1000BC(WORD animationID)
{
    const WORD kind = (animationID >> 8) & 0xF;
    return kind != 0 && kind != 1;
}

BOOL IsMonsterAnimation1000B(WORD animationID)
{
    return ((animationID >> 8) & 0xF) == 3;
}

BOOL IsNewCharacterAnimation(WORD animationID)
{
    // Class digit 4 with race digits 0 to 6 is the older layout; the sex digit never counts.
    return !(((animationID >> 8) & 0xF) == 4 && (animationID & 0xF) <= 6);
}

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
