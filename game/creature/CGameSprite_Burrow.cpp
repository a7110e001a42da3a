// CGameSprite: three small services the attack code and the effects lean on: the sound of one
// weapon swing, the burrowing creature's way into and out of the ground (actions 129 and 128),
// and a short step towards a point.
//
// A burrowing creature (animation family 0x3000) travels underground and fights above ground:
// the walk asks it to burrow before it moves, the weapon swing brings it up before it strikes.
// The animation's IsEmerged is the "above ground" query: TRUE for every other family, so that
// Emerge ends at once for them, while Burrow keeps sequence 15 asked for and stays current.
#include "CGameSprite.h"

#include <cmath>
#include <cstdlib>
#include <strings.h>

#include "CItem.h"
#include "CMessageHandler.h"
#include "CMessageSetSequence.h"
#include "CSound.h"
#include "CTavrelTessel.h"
#include "STR_RES.h"
#include "TsAssert.h"

namespace {

// Channels of a swing: weapons, a monster's own attack sound.
constexpr INT SWING_CHANNEL = 3;
constexpr INT SWING_CHANNEL_MONSTER = 13;
// Random variation of a swing sound: pitch (500-Hz units) and volume (percent).
constexpr INT SWING_PITCH_VARIANCE = 5;
constexpr INT SWING_VOLUME_VARIANCE = 20;
// The sound-set lines of the three attack sequences (slash, backslash, jab).
constexpr INT SWING_SOUND_SET_SLASH = 14;
constexpr INT SWING_SOUND_SET_BACKSLASH = 15;
constexpr INT SWING_SOUND_SET_JAB = 16;
constexpr INT SWING_RESREF_LENGTH = 8;
// The length of GetStepTowards.
constexpr LONG STEP_LENGTH = 15;

// The natural weapons of the monsters that have their own attack sound: the item's name and the
// sound's (the monster's sound prefix and a take). The first matching row wins.
struct SMonsterSwing {
    const char* szItem;
    const char* szSound;
};
const SMonsterSwing MONSTER_SWINGS[] = {
    { "MDIGCL1", "DIGCL05" },
    { "MDIGCL2", "DIGCL06" },
    { "MFANGR1", "FANGR05" },
    { "MFANGR2", "FANGR07" },
    { "MHOWLR1", "HOWLR06" },
    { "MHOWLR2", "HOWLR07" },
    { "MSLITH1", "SLITH05" },
    { "MSLITH2", "SLITH06" },
    { "MTHORN1", "THORN06" },
    { "MTHORN2", "THORN05" },
    { "MCRAWL1", "CRAWL05" },
    { "MCRAWL2", "CRAWL06" },
    { "MCRAWL3", "CRAWL07" },
};

// The code of a weapon type's swing: nullptr for a type that swings silently, "" for a type
// outside the table (the sound-set line speaks instead).
const char* SwingCode(WORD nItemType)
{
    switch (nItemType) {
    case 15:
        return "02";
    case 16:
    case 17:
    case 19:
    case 22:
    case 25:
        return "01";
    case 18:
        return "05";
    case 20:
    case 21:
    case 26:
    case 30:
        return "04";
    case 23:
        return "07";
    case 27:
        return "03";
    case 29:
        return "06";
    case 24:
    case 28:
        return nullptr;
    default:
        return "";
    }
}

void BurrowSendSequence(CGameSprite& sprite, SHORT nSequence)
{
    CMessage* pMessage = new CMessageSetSequence(sprite.m_id, sprite.m_id, static_cast<BYTE>(nSequence));
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// One step of Emerge or Burrow: done once the animation stands as wanted, else the sequence that
// brings it there is asked for (once).
SHORT BurrowStep(CGameSprite& sprite, BOOL bWantAbove, SHORT nSequence)
{
    CAnimationBase* pAnimation = sprite.GetAnimation();
    if (pAnimation == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "m_animation != NULL", nullptr);
    }
    if ((pAnimation->IsEmerged() != FALSE) == (bWantAbove != FALSE)) {
        return CGameAIBase::ACTION_DONE;
    }
    if (sprite.m_nSequence != nSequence) {
        BurrowSendSequence(sprite, nSequence);
    }
    return CGameAIBase::ACTION_NORMAL;
}

} // namespace

BOOL CGameSprite::ChooseSwingSound(CItem* pWeapon, CItem* pLauncher, CString& sSound, INT& nChannel)
{
    sSound.Empty();
    nChannel = SWING_CHANNEL;
    if (IsSilenced()) {
        return FALSE;
    }
    if (pWeapon != nullptr) {
        const CString sItem = pWeapon->GetResRef().GetResRefStr();
        for (const SMonsterSwing& row : MONSTER_SWINGS) {
            if (strncasecmp(static_cast<const char*>(sItem), row.szItem, SWING_RESREF_LENGTH) == 0) {
                sSound = row.szSound;
                nChannel = SWING_CHANNEL_MONSTER;
                return TRUE;
            }
        }
    }
    CItem* pTyped = pLauncher != nullptr ? pLauncher : pWeapon;
    const char* szCode = pTyped != nullptr ? SwingCode(pTyped->GetItemType()) : "";
    if (szCode == nullptr) {
        return FALSE;
    }
    if (szCode[0] != '\0') {
        // A letter A to D, or none at all for one draw in five.
        static const char* const LETTERS[] = { "A", "B", "C", "D", "" };
        const LONG r = (static_cast<LONG>(std::rand()) * 5) >> 15;
        sSound = CString("SWI_") + szCode + LETTERS[r];
        return TRUE;
    }
    INT nLine = SWING_SOUND_SET_SLASH;
    if (m_animation.m_nValue == SEQ_BACKSLASH) {
        nLine = SWING_SOUND_SET_BACKSLASH;
    } else if (m_animation.m_nValue == SEQ_JAB) {
        nLine = SWING_SOUND_SET_JAB;
    }
    if (g_pTavrelTessel != nullptr) {
        STR_RES line;
        g_pTavrelTessel->m_cTlkTable.Fetch(m_baseStats.m_soundSet[nLine], line);
        sSound = line.GetSoundName().GetResRefStr();
    }
    return !sSound.IsEmpty();
}

void CGameSprite::PlaySwingSound(CItem* pWeapon, CItem* pLauncher)
{
    CString sSound;
    INT nChannel = SWING_CHANNEL;
    if (!ChooseSwingSound(pWeapon, pLauncher, sSound, nChannel)) {
        return;
    }
    CSound sound;
    sound.SetChannel(nChannel, GetArea());
    sound.m_cResRef.SetResRef(CResRef(static_cast<const char*>(sSound)), TRUE, FALSE);
    sound.m_nPitchVariance = SWING_PITCH_VARIANCE;
    sound.m_nVolumeVariance = SWING_VOLUME_VARIANCE;
    if (!sound.m_bLooping) {
        sound.SetFireForget(TRUE);
    }
    sound.PlayAt(m_pos.x, m_pos.y, 0, FALSE);
}

SHORT CGameSprite::Emerge()
{
    return BurrowStep(*this, TRUE, SEQ_EMERGE);
}

SHORT CGameSprite::Burrow()
{
    return BurrowStep(*this, FALSE, SEQ_HIDE);
}

void CGameSprite::GetStepTowards(CPoint* pStep, const CPoint& target) const
{
    const LONG dx = target.x - m_pos.x;
    const LONG dy = target.y - m_pos.y;
    const LONG nLength = static_cast<LONG>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    if (nLength == 0) {
        // The creature's own point: no direction to step in.
        *pStep = CPoint(0, 0);
        return;
    }
    *pStep = CPoint(dx * STEP_LENGTH / nLength, dy * STEP_LENGTH / nLength);
}
