// CMessageDisplayTextRef (TEMPORARY (message families I and II); see the header).
#include "CMessageDisplayTextRef.h"

#include "CGameSprite.h"
#include "CGameText.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"

// Looks up a speaker name and a text, then plays the text's sound at the target, floats the text
// over it and adds a line to the world screen, each step under its own condition. The name is
// either a string reference or a coded party slot. Without a target no sound plays, and an empty
// text adds no line.
void CMessageDisplayTextRef::Run(CGameObject* pTarget)
{
    if (g_pTavrelTessel == nullptr) {
        return;
    }
    CString sName;
    const LONG nName = static_cast<LONG>(m_strName);
    // -2 gives slot 0 and -5 gives slot 3; -1 is not below -1, so it goes to Fetch as a string
    // reference.
    if (nName < -1) {
        // -(party slot) - 2: the party member's own name.
        COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
        const LONG id = pGame != nullptr ? pGame->GetCharacterSlot(-nName - 2) : -1;
        CGameObject* pObject = nullptr;
        if (id != -1
            && pGame->GetObjectArray().GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
                == CGameObjectArray::SUCCESS) {
            if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
                sName = static_cast<CGameSprite*>(pObject)->GetName();
            }
            // Pairs with the successful GetShare, so it must run for objects that are not
            // creatures too.
            pGame->GetObjectArray().ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
        }
    } else {
        STR_RES name;
        g_pTavrelTessel->m_cTlkTable.Fetch(m_strName, name);
        sName = name.szText;
    }
    STR_RES text;
    g_pTavrelTessel->m_cTlkTable.Fetch(m_strText, text);
    if (m_bPlaySound && text.GetSoundName() != CResRef() && pTarget != nullptr) {
        if (!text.cSound.m_bLooping) {
            text.cSound.SetFireForget(TRUE);
        }
        text.cSound.SetChannel(CGameSprite::FEEDBACK_SOUND_CHANNEL, pTarget->m_pArea);
        text.cSound.PlayAt(pTarget->m_pos.x, pTarget->m_pos.y, 0, FALSE);
    }
    if (m_bFloatingText) {
        CGameText::ShowOver(pTarget, text.szText);
    }
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    if (pWorld != nullptr && !text.szText.IsEmpty()) {
        pWorld->DisplayTextColored(sName, text.szText, m_rgbNameColor, m_rgbTextColor, m_nMarker, FALSE);
    }
}
