// CGameSprite: behaviour that later issues build in full (TEMPORARY (the later issues each
// recorder names); see the header's "behaviour stand-ins" block): recorders of the creature
// services the creature core calls.
#include "CGameSprite.h"

#include <algorithm>

#include "CGameArea.h"
#include "CGameEffect.h"
#include "COmnGame.h"
#include "CSpell.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "CScreenWorld.h"
#include "CUIControlBase.h"

// TEMPORARY (a later issue: periphery II): burrowing.
void CGameSprite::Burrow()
{
    CStandInLog::Add("CGameSprite::Burrow %ld", static_cast<long>(m_id));
    if (m_nSequence != SEQ_HIDE) {
        SetSequence(SEQ_HIDE);
    }
}
