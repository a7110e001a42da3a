// CGameSprite: the selection flag, portrait and sound-set calls the game object's selection uses
// (TEMPORARY until the creature core).
#include "CGameSprite.h"

#include "CGameArea.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "stream/ByteOrder.h"

namespace {

COmnGame* SelectionGame() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

} // namespace

void CGameSprite::Select()
{
    m_bSelected = TRUE;
    COmnGame* pGame = SelectionGame();
    if (pGame == nullptr || pGame->m_group.InList(m_id)) {
        return;
    }
    // Party members by portrait order, everyone else after them.
    std::vector<LONG>& aMembers = pGame->m_group.m_aMembers;
    const SHORT nMine = pGame->GetCharacterPortraitNum(m_id);
    auto it = aMembers.end();
    if (nMine >= 0) {
        for (it = aMembers.begin(); it != aMembers.end(); ++it) {
            const SHORT nOther = pGame->GetCharacterPortraitNum(*it);
            if (nOther < 0 || nOther > nMine) {
                break;
            }
        }
    }
    aMembers.insert(it, m_id);
    pGame->m_group.m_bChanged = TRUE;
}

void CGameSprite::Unselect()
{
    m_bSelected = FALSE;
    if (COmnGame* pGame = SelectionGame()) {
        pGame->m_group.Remove(m_id);
    }
}

void CGameSprite::PlaySoundSet(BYTE nSoundType, BOOL /*bFlag*/, LONG /*nArg1*/, LONG /*nArg2*/)
{
    CStandInLog::Add("CGameSprite::PlaySoundSet %ld %d", static_cast<long>(m_id), static_cast<int>(nSoundType));
}

void CGameSprite::CacheSoundSetTexts()
{
    CStandInLog::Add("CGameSprite::CacheSoundSetTexts %ld", static_cast<long>(m_id));
}

void CGameSprite::RenderPortrait(const CPoint& pos, const CSize& size, BOOL bPressed, BOOL bFlag1, BOOL bFlag2,
    const CRect& rClip, BOOL bDoubleSize)
{
    CStandInLog::Add("CGameSprite::RenderPortrait %ld %ld %ld %ld %ld %d %d %d %ld %ld %ld %ld %d",
        static_cast<long>(m_id), static_cast<long>(pos.x), static_cast<long>(pos.y), static_cast<long>(size.cx),
        static_cast<long>(size.cy), bPressed ? 1 : 0, bFlag1 ? 1 : 0, bFlag2 ? 1 : 0, static_cast<long>(rClip.left),
        static_cast<long>(rClip.top), static_cast<long>(rClip.right), static_cast<long>(rClip.bottom),
        bDoubleSize ? 1 : 0);
}

STRREF CGameSprite::GetNameRef() const
{
    if (m_nNameRef != 0xFFFFFFFFu) {
        return m_nNameRef;
    }
    return m_aCreatureData.size() >= 0x0C ? ReadUint32LE(m_aCreatureData.data() + 0x08) : 0xFFFFFFFFu;
}

CString CGameSprite::GetCurrentAreaName() const
{
    if (m_pArea != nullptr) {
        return CString(m_pArea->m_resRef.GetResRefStr());
    }
    return m_sCurrentArea;
}
