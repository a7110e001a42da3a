// CGameEffect: whether an effect takes hold on a creature (probability, bounces and protections,
// immunities, level window, saving throw), and the triggers and text of an effect that does.
#include "CGameEffect.h"

#include <cstdlib>

#include "../creature/SwingRules.h"
#include "CAITrigger.h"
#include "CBounceList.h"
#include "CDerivedStats.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CIdPairList.h"
#include "CMessageDialogInterrupt.h"
#include "CMessageDisplayText.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageHandler.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CResRefEntry.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"

namespace {

// Texts of the talk table.
constexpr STRREF IMMUNITY_TEXT_PROTECTED = 4742;
constexpr STRREF IMMUNITY_TEXT_RESISTED = 19224;
constexpr COLORREF IMMUNITY_TEXT_COLOUR = 0xBED7D7;
// The secondary type that is never turned back.
constexpr DWORD IMMUNITY_SECONDARY_NO_BOUNCE = 4;
// m_sourceFlags: the source is hostile.
constexpr DWORD IMMUNITY_SOURCE_HOSTILE = 0x400;
// m_effectFlags bits.
constexpr DWORD IMMUNITY_FLAG_RESISTIBLE = 0x1;
// Wins over the resistible bit: with both set, the magic resistance step is skipped.
constexpr DWORD IMMUNITY_FLAG_BYPASS_RESISTANCE = 0x2;
// Switches off only the by-level turnings of step 2. The level immunities of step 3 and the level
// window still apply.
constexpr DWORD IMMUNITY_FLAG_NO_LEVEL_CHECKS = 0x4;
// Save rolls: the roll in the low 7 bits, "reported" in the top bit.
constexpr BYTE IMMUNITY_ROLL_MASK = 0x7F;
// Kept in the same byte as the roll, so every read of the roll must mask it off: 0x8E is a roll of
// 14 that has already been reported.
constexpr BYTE IMMUNITY_ROLL_REPORTED = 0x80;
// Effect-text option bits.
constexpr DWORD IMMUNITY_TEXT_SAVE_ROLLS = 0x1;
constexpr DWORD IMMUNITY_TEXT_EFFECTS = 0x8;
// Triggers raised on the target of a hostile effect.
constexpr SHORT IMMUNITY_TRIGGER_ATTACKED_BY = 32;
constexpr SHORT IMMUNITY_TRIGGER_HIT = 2;

// NULL while the global object does not exist. Callers test the result, and a non-null result also
// proves that g_pTavrelTessel can be used.
COmnGame* ImmunityGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Takes ownership of the message: it is either handed to the message handler or deleted here, so
// callers must not touch it afterwards.
void ImmunitySend(CMessage* pMessage)
{
    if (g_pTavrelTessel == nullptr) {
        delete pMessage;
        return;
    }
    g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
}

// A line of talk-table texts over the creature, shown in every input mode.
void ImmunitySendTextRef(CGameSprite* pSprite, STRREF strText, COLORREF rgbName)
{
    auto* pMessage = new CMessageDisplayTextRef(static_cast<STRREF>(pSprite->GetNameRef()), strText, rgbName,
        IMMUNITY_TEXT_COLOUR, -1, pSprite->m_id, pSprite->m_id);
    // Must be set before sending, because the message no longer belongs to this function after
    // that.
    pMessage->m_bShowInMode502 = 1;
    ImmunitySend(pMessage);
}

// Level test of a table of ten entries: the effect's level (low byte of its power) is 0-9 and
// its entry is set.
template <class T, class F>
BOOL LevelTest(const CGameEffect* pEffect, const T* aTable, F first)
{
    // Only the low byte counts as the level, so a power of 0x0105 is tested as level 5.
    const DWORD nLevel = pEffect->m_power & 0xFF;
    // The range test has to come first: it keeps levels of 10 and above from reading past the end
    // of the ten entries.
    return nLevel <= 9 && first(aTable[nLevel]) != 0;
}

BOOL LevelFlag(const CGameEffect* pEffect, const LONG* aTable)
{
    return LevelTest(pEffect, aTable, [](LONG n) { return n; });
}

// Looks at the flag of the counter entry and changes nothing; any wearing down is requested
// through the bounce list.
BOOL LevelCount(const CGameEffect* pEffect, const CDerivedStats::SSpellLevelCount* aTable)
{
    return LevelTest(pEffect, aTable, [](const CDerivedStats::SSpellLevelCount& c) { return c.m_nFlag; });
}

// A share of the source object, or NULL (asked again while another thread holds it).
CGameObject* ImmunityShareSource(COmnGame* pGame, LONG nId)
{
    CGameObject* pObject = nullptr;
    BYTE nResult = 0;
    // Retries without waiting for as long as the object is held elsewhere. Any other failure ends
    // the loop and gives NULL.
    do {
        nResult = pGame->GetObjectArray().GetShare(nId, CGameObjectArray::THREAD_ASYNCH, &pObject, -1);
    } while (nResult == CGameObjectArray::SHARED || nResult == CGameObjectArray::DENIED);
    return nResult == CGameObjectArray::SUCCESS ? pObject : nullptr;
}

// Needed once for each non-null result of ImmunityShareSource, with the same id; after it the
// object pointer must not be used.
void ImmunityReleaseSource(COmnGame* pGame, LONG nId)
{
    pGame->GetObjectArray().ReleaseShare(nId, CGameObjectArray::THREAD_ASYNCH, -1);
}

} // namespace

// TRUE means that the effect takes hold, FALSE that something stopped it. The steps run in order
// and the first stop wins, so an effect that is turned back never reaches the creature's veto or
// the saving throw. The probability roll is only read, while CheckSave may mark the save and
// resistance bytes in place.
BOOL CGameEffect::CheckImmunity(CGameSprite* pSprite, BYTE* pSaveRolls, BYTE* pResistRoll, BYTE* pProbabilityRoll)
{
    if (pSprite == nullptr) {
        return FALSE;
    }
    // 1. The probability window.
    const DWORD nRoll = *pProbabilityRoll;
    // Both ends belong to the window: with a low of 0 and a high of 49, a roll of 49 passes and 50
    // stops the effect.
    if (nRoll > m_probabilityHigh || nRoll < m_probabilityLow) {
        return FALSE;
    }
    CDerivedStats& S = *pSprite->GetActiveStats();
    const BOOL bLevelChecks = (m_effectFlags & IMMUNITY_FLAG_NO_LEVEL_CHECKS) == 0;
    // The whole power, not just the low byte that the level tests use; it is the amount passed to
    // the bounce list by the counted cases.
    const LONG nPower = static_cast<LONG>(m_power);
    // Records the turned-back effect in the creature's bounce list and yields FALSE, so that
    // "return turn(...)" both notes the reason and ends the check. Cases that have no count to
    // wear down at this stage pass -1 and counter 0.
    auto turn = [&](LONG nDeduct, WORD nCounter, BOOL bAbsorb, STRREF strText, BOOL bTextOnly, BOOL bRaise261) {
        pSprite->m_lstBounce.Add(this, nDeduct, nCounter, pSprite, bAbsorb, strText, bTextOnly, bRaise261);
        return FALSE;
    };
    // 2. Turning back, for an effect that comes from someone else.
    if (m_sourceId != pSprite->m_id && m_secondaryType != IMMUNITY_SECONDARY_NO_BOUNCE) {
        // Find gives an index, so 0 is a match and only -1 means that the type is not listed.
        if (S.m_projectileBounces.Find(m_projectileType) != -1) {
            return turn(-1, 0, FALSE, -1, FALSE, FALSE);
        }
        if (S.m_effectBounces.OnList(*this)) {
            return turn(-1, 0, FALSE, -1, FALSE, FALSE);
        }
        // Tested before the counted entry for the same level, so a creature that has both is not
        // charged on counter 200.
        if (bLevelChecks && LevelFlag(this, S.m_bSpellLevelImmunity)) {
            return turn(-1, 0, FALSE, -1, FALSE, FALSE);
        }
        if (bLevelChecks && LevelCount(this, S.m_spellLevelCountA)) {
            return turn(nPower, 200, FALSE, -1, FALSE, FALSE);
        }
        if (S.m_schoolBounces.Find(m_school) != -1) {
            return turn(-1, 0, FALSE, -1, FALSE, FALSE);
        }
        if (S.m_secondaryTypeBounces.Find(m_secondaryType) != -1) {
            return turn(-1, 0, FALSE, -1, FALSE, FALSE);
        }
        // The resource is compared with the spell list only for sources of type 1.
        if (m_sourceType == 1 && S.m_spellBounces.OnList(m_sourceResource)) {
            return turn(-1, 0, FALSE, -1, FALSE, FALSE);
        }
        // The counted turnings wear down the effects that fill their lists (227, 228).
        if (S.m_schoolBounceCounts.OnList(m_school)) {
            return turn(nPower, 227, FALSE, -1, FALSE, FALSE);
        }
        if (S.m_secondaryTypeBounceCounts.OnList(m_secondaryType)) {
            return turn(nPower, 228, FALSE, -1, FALSE, FALSE);
        }
        // The one case that asks for bRaise261.
        if (bLevelChecks && LevelCount(this, S.m_spellLevelCountC)) {
            return turn(nPower, 259, TRUE, -1, FALSE, TRUE);
        }
        if (bLevelChecks && LevelCount(this, S.m_spellLevelCountB)) {
            return turn(nPower, 201, TRUE, IMMUNITY_TEXT_PROTECTED, FALSE, FALSE);
        }
        // A school listed outright passes bTextOnly as TRUE; the counted school test further down
        // passes FALSE and names counter 223 instead.
        if (S.m_schoolImmunities.Find(m_school) != -1) {
            return turn(nPower, 201, TRUE, IMMUNITY_TEXT_PROTECTED, TRUE, FALSE);
        }
        if (S.m_secondaryTypeImmunities.Find(m_secondaryType) != -1) {
            return turn(nPower, 201, TRUE, IMMUNITY_TEXT_PROTECTED, TRUE, FALSE);
        }
        if (S.m_schoolImmunityCounts.OnList(m_school)) {
            return turn(nPower, 223, TRUE, IMMUNITY_TEXT_PROTECTED, FALSE, FALSE);
        }
    }
    // 3. Protections whatever the source.
    if (S.m_secondaryTypeImmunityCounts.OnList(m_secondaryType)) {
        return turn(nPower, 226, TRUE, IMMUNITY_TEXT_PROTECTED, FALSE, FALSE);
    }
    // A creature's own effect passes through its level immunities unless it is flagged hostile.
    if ((m_sourceId != pSprite->m_id || (m_sourceFlags & IMMUNITY_SOURCE_HOSTILE) != 0)
        && LevelFlag(this, S.m_levelImmunities)) {
        return turn(nPower, 201, TRUE, IMMUNITY_TEXT_PROTECTED, TRUE, FALSE);
    }
    if (m_sourceType == 1) {
        // The matching entry carries its own text reference, which replaces the fixed "protected"
        // text.
        const CResRefEntry* pEntry = S.m_spellEntries.Find(m_sourceResource);
        if (pEntry != nullptr) {
            return turn(nPower, 226, FALSE, static_cast<STRREF>(pEntry->m_nValue), TRUE, FALSE);
        }
    }
    // 4. The creature's own veto; 5. its effect immunities.
    if (!pSprite->AcceptsEffect(this)) {
        return FALSE;
    }
    // Unlike the turnings above, this stop leaves no entry in the bounce list and shows no text.
    if (S.m_effectImmunities.OnList(*this)) {
        return FALSE;
    }
    // 6. The level window (not for the classes that keep dice in the level fields).
    if (!UsesDice()) {
        const DWORD nLevel = S.GetHighestLevel(pSprite->GetAIType().GetClass());
        // A maximum of 0 means no upper limit. With a minimum of 5 and a maximum of 10, levels 5
        // to 10 pass, both ends included.
        if (m_maxLevel != 0 && nLevel > m_maxLevel) {
            return FALSE;
        }
        // A minimum above 65535 counts as no lower limit. The field itself is rewritten, so the
        // effect keeps the 0 from then on.
        if (m_minLevel > 0xFFFF) {
            m_minLevel = 0;
        }
        if (nLevel < m_minLevel) {
            return FALSE;
        }
    }
    // 7. The saving throw.
    if (!CheckSave(pSprite, pSaveRolls, pResistRoll)) {
        return FALSE;
    }
    // 8. Undelayed effects take hold now; delayed ones when their delay ends.
    switch (m_timing) {
    case TIMING_ABSOLUTE:
    case TIMING_DURATION:
    case TIMING_PERMANENT:
    case TIMING_EQUIPPED:
    case TIMING_PERMANENT_SAVED:
    case TIMING_DURATION_TICKS:
        // Called for effects that are not hostile too, because it also runs OnAddSpecific.
        SetHostileTriggers(pSprite);
        DisplayFeedback(pSprite);
        break;
    // A delayed effect is still accepted with TRUE; only its triggers and text are left out here.
    default:
        break;
    }
    return TRUE;
}

// The result tells whether the effect goes on: TRUE when no save is allowed or the save fails,
// FALSE when poison immunity, magic resistance or a successful save stops it. pSaveRolls must hold
// at least five bytes, one for each kind of save.
BOOL CGameEffect::CheckSave(CGameSprite* pSprite, BYTE* pSaveRolls, BYTE* pResistRoll)
{
    CDerivedStats& S = *pSprite->GetActiveStats();
    // 1. Poison (and the poison icon) on a creature immune to poison.
    if (m_effectId == 25 || (m_effectId == 142 && m_param2 == 6)) {
        if (S.GetAtOffset(88) >= 1 || S.GetAtOffset(199) >= 1) {
            return FALSE;
        }
    }
    // 2. Magic resistance.
    if ((m_effectFlags & IMMUNITY_FLAG_BYPASS_RESISTANCE) == 0 && (m_effectFlags & IMMUNITY_FLAG_RESISTIBLE) != 0
        && (*pResistRoll & IMMUNITY_ROLL_MASK) < S.GetAtOffset(18)) {
        // The effect is resisted when the roll is below the statistic: 49 against 50 resists, 50
        // does not. The mark goes into the caller's byte, so a later check given the same byte
        // resists without repeating the text.
        if ((*pResistRoll & IMMUNITY_ROLL_REPORTED) == 0) {
            ImmunitySendTextRef(pSprite, IMMUNITY_TEXT_RESISTED, IMMUNITY_TEXT_COLOUR);
            *pResistRoll |= IMMUNITY_ROLL_REPORTED;
        }
        return FALSE;
    }
    // 3. No save allowed.
    if (m_saveType == 0) {
        return TRUE;
    }
    // 4. The best (lowest) save of those the effect allows: death, wand, polymorph, breath, spell.
    struct SSave {
        DWORD nBit;
        SHORT nStat;
        // Index into pSaveRolls, not a roll.
        INT nRoll;
        STRREF strText;
    };
    static const SSave SAVES[] = {
        { 0x4, 9, 0, 14009 },
        { 0x8, 10, 1, 14006 },
        { 0x10, 11, 2, 14005 },
        { 0x2, 12, 3, 14004 },
        { 0x1, 13, 4, 14003 },
    };
    // Saves of 20 or worse are never picked. If none is picked the roll stays 0, and only bonuses
    // adding up to 20 could still save the creature.
    SHORT nBest = 20;
    LONG nRoll = 0;
    STRREF strText = -1;
    BOOL bReport = FALSE;
    for (const SSave& save : SAVES) {
        const SHORT nValue = static_cast<SHORT>(S.GetAtOffset(save.nStat));
        // Equal values keep the earlier row, so the table order settles ties.
        if ((m_saveType & save.nBit) == 0 || nValue >= nBest) {
            continue;
        }
        // The best save brings its own roll with it. With death at 12 and spell at 9 both allowed,
        // the spell roll decides, even if the death roll was higher.
        nBest = nValue;
        // A reference, so that the mark set below lands in the caller's array.
        BYTE& roll = pSaveRolls[save.nRoll];
        nRoll = roll & IMMUNITY_ROLL_MASK;
        strText = save.strText;
        // Judged on the bare roll, before any bonus is added.
        if ((roll & IMMUNITY_ROLL_REPORTED) == 0 && nRoll >= nBest) {
            roll |= IMMUNITY_ROLL_REPORTED;
            bReport = TRUE;
        }
    }
    // 5. The bonuses.
    nRoll += m_saveBonus;
    COmnGame* pGame = ImmunityGame();
    // A creature whose kit belongs to the effect's own school gets 2 more on the roll.
    if (pGame != nullptr
        && pGame->GetRuleTables().GetKitSchool(static_cast<WORD>(pSprite->GetKit())) == static_cast<LONG>(m_school)) {
        nRoll += 2;
    }
    // The source may be gone by now; the save then simply goes without the bonus against its type.
    if (m_sourceId != -1 && pGame != nullptr) {
        CGameObject* pSource = ImmunityShareSource(pGame, m_sourceId);
        if (pSource != nullptr) {
            if (pSource->GetObjectType() == CGameObject::TYPE_SPRITE) {
                // The creature's save bonus against the source's type.
                nRoll += S.m_typeProtections.GetBonus(pSource->GetAIType());
            }
            ImmunityReleaseSource(pGame, m_sourceId);
        }
    }
    // 6. Failed.
    if (nRoll < nBest) {
        return TRUE;
    }
    // 7. Saved: the roll is shown once, never over a dead creature.
    if (bReport && (S.m_generalState & CDerivedStats::STATE_DEAD) == 0 && pGame != nullptr) {
        const DWORD nLevel = pGame->m_cOptions.m_nEffectTextLevel;
        // The option for rolls comes first; the plain text without a number is used only when that
        // option is off.
        if ((nLevel & IMMUNITY_TEXT_SAVE_ROLLS) != 0) {
            CString sText;
            // The number shown is the total with all bonuses, not the bare roll.
            sText.Format("%d", static_cast<int>(nRoll));
            STR_RES str;
            g_pTavrelTessel->m_cTlkTable.Fetch(strText, str);
            ImmunitySend(new CMessageDisplayText(pSprite->GetName(), str.szText + " : " + sText, IMMUNITY_TEXT_COLOUR, IMMUNITY_TEXT_COLOUR, -1,
                pSprite->m_id, pSprite->m_id));
        } else if ((nLevel & IMMUNITY_TEXT_EFFECTS) != 0) {
            ImmunitySendTextRef(pSprite, strText, IMMUNITY_TEXT_COLOUR);
        }
    }
    return FALSE;
}

void CGameEffect::SetHostileTriggers(CGameSprite* pSprite)
{
    COmnGame* pGame = ImmunityGame();
    if ((m_sourceFlags & IMMUNITY_SOURCE_HOSTILE) != 0 && pGame != nullptr) {
        CGameArea* pArea = pSprite->GetArea();
        if (pArea != nullptr) {
            BOOL bMusic = TRUE;
            // With this option the music needs a party member on either side: the target, or a
            // source other than the target. A portrait number of -1 means not in the party.
            if (pGame->m_cOptions.m_bBattleMusicPartyOnly) {
                bMusic = pGame->GetCharacterPortraitNum(pSprite->m_id) != -1
                    || (m_sourceId != -1 && m_sourceId != pSprite->m_id
                        && pGame->GetCharacterPortraitNum(m_sourceId) != -1);
            }
            if (bMusic) {
                pArea->SetSong(3, 3, TRUE);
            }
        }
        // A creature raises no attack triggers on itself.
        if (m_sourceId != -1 && m_sourceId != pSprite->m_id) {
            CGameObject* pSource = ImmunityShareSource(pGame, m_sourceId);
            if (pSource == nullptr) {
                return;
            }
            // Refers into the shared source object, so the share may be released only after the
            // last use of the type below.
            const CAIObjectType& type = pSource->GetAIType();
            ImmunitySend(new CMessageSetTrigger(
                CAITrigger(IMMUNITY_TRIGGER_ATTACKED_BY, type, 0), m_sourceId, pSprite->m_id));
            ImmunitySend(new CMessageSetTrigger(CAITrigger(IMMUNITY_TRIGGER_HIT, type, 0), m_sourceId, pSprite->m_id));
            if (type.GetEA() <= 30 && (pSprite->InDialog() || pSprite->m_nDialogStateA != 0)) {
                ImmunitySend(new CMessageDialogInterrupt(1, m_sourceId, pSprite->m_id));
            }
            ImmunityReleaseSource(pGame, m_sourceId);
        }
    }
    // Outside the hostile block, so effects that are not hostile get their own addition step as
    // well.
    OnAddSpecific(pSprite);
}

// Looks up the text by effect id in the EFFTEXT table: effect 20 reads row "20" of column STRREF.
void CGameEffect::DisplayFeedback(CGameSprite* pSprite)
{
    COmnGame* pGame = ImmunityGame();
    if (pGame == nullptr || (pGame->m_cOptions.m_nEffectTextLevel & IMMUNITY_TEXT_EFFECTS) == 0) {
        return;
    }
    CString sRow;
    sRow.Format("%d", static_cast<int>(m_effectId));
    const CString& sCell = pGame->GetRuleTables().m_tEFFTEXT.GetAt(CString("STRREF"), sRow);
    // A cell that is not a number counts as "no text".
    char* pEnd = nullptr;
    // When no digits are found, strtol leaves pEnd at the start of the cell, which tells an empty
    // or non-numeric cell from a real 0. A cell of -1 also means no text.
    const long nText = strtol(static_cast<const char*>(sCell), &pEnd, 10);
    if (pEnd == static_cast<const char*>(sCell) || nText == -1) {
        return;
    }
    ImmunitySendTextRef(pSprite, static_cast<STRREF>(nText), SwingRules::FeedbackNameColor(*pSprite));
}
