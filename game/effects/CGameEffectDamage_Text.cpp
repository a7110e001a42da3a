// CGameEffectDamage: the texts of a hit. The effect-text options choose between the plain effect
// text of id 12 (DisplayFeedback) and the damage text with its amount (DisplayDamageText); the
// latter names the attacker when the source is a named creature, and tells that the creature
// resisted a hit completely.
#include "CGameEffectDamage.h"

#include <cstdlib>

#include "../creature/SwingRules.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageDisplayText.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"

namespace {

// Effect-text option bits: effect texts shown; damage shows its own text with the amount.
constexpr DWORD DAMAGE_TEXT_EFFECTS = 0x8;
constexpr DWORD DAMAGE_TEXT_AMOUNTS = 0x2;
constexpr COLORREF DAMAGE_TEXT_COLOUR = 0xBED7D7;
// "<DAMAGER> hits <DAMAGEE> for <AMOUNT>", and "<DAMAGEE> resists the hit".
constexpr STRREF DAMAGE_TEXT_HIT_BY = 3805;
constexpr STRREF DAMAGE_TEXT_RESISTED = 5199;

COmnGame* DamageTextGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void DamageTextSend(CMessage* pMessage)
{
    if (g_pTavrelTessel == nullptr) {
        delete pMessage;
        return;
    }
    g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
}

// The "STRREF" cell of "EFFTEXT" at the row of the effect id; -1 when the cell is missing or not
// a number.
STRREF EffectTextOf(COmnGame* pGame, DWORD nEffectId)
{
    CString sRow;
    sRow.Format("%d", static_cast<int>(nEffectId));
    const CString& sCell = pGame->GetRuleTables().m_tEFFTEXT.GetAt(CString("STRREF"), sRow);
    char* pEnd = nullptr;
    const long nText = strtol(static_cast<const char*>(sCell), &pEnd, 10);
    if (pEnd == static_cast<const char*>(sCell)) {
        return static_cast<STRREF>(-1);
    }
    return static_cast<STRREF>(nText);
}

// The name of the source when it is a creature that has one; empty otherwise (also when it is
// gone).
CString SourceCreatureName(COmnGame* pGame, LONG nSourceId)
{
    CGameObject* pObject = nullptr;
    BYTE nResult = 0;
    do {
        nResult = pGame->GetObjectArray().GetShare(nSourceId, CGameObjectArray::THREAD_ASYNCH, &pObject, -1);
    } while (nResult == CGameObjectArray::SHARED || nResult == CGameObjectArray::DENIED);
    if (nResult != CGameObjectArray::SUCCESS) {
        return CString();
    }
    CString sName;
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        sName = static_cast<CGameSprite*>(pObject)->GetName();
    }
    pGame->GetObjectArray().ReleaseShare(nSourceId, CGameObjectArray::THREAD_ASYNCH, -1);
    return sName;
}

} // namespace

void CGameEffectDamage::DisplayFeedback(CGameSprite* pSprite)
{
    COmnGame* pGame = DamageTextGame();
    if (pGame == nullptr) {
        return;
    }
    const DWORD nLevel = pGame->m_cOptions.m_nEffectTextLevel;
    if ((nLevel & DAMAGE_TEXT_EFFECTS) == 0 || (nLevel & DAMAGE_TEXT_AMOUNTS) != 0) {
        return;
    }
    const STRREF strText = EffectTextOf(pGame, m_effectId);
    if (strText == static_cast<STRREF>(-1)) {
        return;
    }
    auto* pMessage = new CMessageDisplayTextRef(static_cast<STRREF>(pSprite->GetNameRef()), strText,
        SwingRules::FeedbackNameColor(*pSprite), DAMAGE_TEXT_COLOUR, -1, pSprite->m_id, pSprite->m_id);
    pMessage->m_bShowInMode502 = 1;
    DamageTextSend(pMessage);
}

void CGameEffectDamage::DisplayDamageText(CGameSprite* pSprite)
{
    COmnGame* pGame = DamageTextGame();
    if (pGame == nullptr) {
        return;
    }
    // 1. The creature speaks, unless the options keep the amounts quiet.
    CString sSpeaker = pSprite->GetName();
    if ((pGame->m_cOptions.m_nEffectTextLevel & DAMAGE_TEXT_AMOUNTS) == 0 && m_param1 > 0) {
        return;
    }
    CTlkTable& talk = g_pTavrelTessel->m_cTlkTable;
    const BOOL bOtherSource = m_sourceId != CGameObjectArray::INVALID_INDEX && m_sourceId != pSprite->m_id;
    STRREF strText = static_cast<STRREF>(-1);
    BOOL bWithAmount = FALSE;
    if (m_param1 > 0) {
        // 2. The hit with its amount; the attacker named when it is a creature with a name.
        strText = EffectTextOf(pGame, m_effectId);
        if (strText == static_cast<STRREF>(-1)) {
            return;
        }
        bWithAmount = TRUE;
        if (bOtherSource) {
            CString sAmount;
            sAmount.Format("%d", static_cast<int>(m_param1));
            talk.SetToken(CString("DAMAGEE"), pSprite->GetName());
            talk.SetToken(CString("AMOUNT"), sAmount);
            const CString sSource = SourceCreatureName(pGame, m_sourceId);
            if (!sSource.IsEmpty()) {
                talk.SetToken(CString("DAMAGER"), sSource);
                strText = DAMAGE_TEXT_HIT_BY;
                sSpeaker.Empty();
                bWithAmount = FALSE;
            }
        }
    } else {
        // 3. Resisted completely: told only when a named creature dealt it.
        if (!bOtherSource) {
            return;
        }
        const CString sSource = SourceCreatureName(pGame, m_sourceId);
        if (sSource.IsEmpty()) {
            return;
        }
        talk.SetToken(CString("DAMAGEE"), pSprite->GetName());
        strText = DAMAGE_TEXT_RESISTED;
        sSpeaker = sSource;
    }

    // 4. The line's sound everywhere, its text in every message window.
    STR_RES str;
    talk.Fetch(strText, str);
    const CResRef sound = str.GetSoundName();
    if (!sound.IsEmpty()) {
        pSprite->PlaySoundResRef(sound);
    }
    CString sText = str.szText;
    if (bWithAmount) {
        sText.Format("%s (%d)", static_cast<const char*>(str.szText), static_cast<int>(m_param1));
    }
    if (sText.IsEmpty()) {
        return;
    }
    DamageTextSend(new CMessageDisplayText(sSpeaker, sText, SwingRules::FeedbackNameColor(*pSprite),
        DAMAGE_TEXT_COLOUR, -1, pSprite->m_id, pSprite->m_id));
}
