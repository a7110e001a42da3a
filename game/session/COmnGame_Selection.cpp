// COmnGame: the selection group, the portraits and the action bar.
#include "COmnGame.h"

#include "CStandInLog.h"

#include <utility>

BOOL COmnGame::SelectAllCharacters(BOOL bPlaySound)
{
    CStandInLog::Add("COmnGame::SelectAllCharacters %d", bPlaySound ? 1 : 0);
    return TRUE;
}

void COmnGame::UnselectAll() { CStandInLog::Add("COmnGame::UnselectAll"); }

BOOL COmnGame::SelectCharacter(LONG id, BOOL bPlaySound)
{
    CStandInLog::Add("COmnGame::SelectCharacter %ld %d", static_cast<long>(id), bPlaySound ? 1 : 0);
    return TRUE;
}

void COmnGame::UpdateActionBar() { CStandInLog::Add("COmnGame::UpdateActionBar"); }

void COmnGame::CenterViewOnGroup() { CStandInLog::Add("COmnGame::CenterViewOnGroup"); }

void COmnGame::CenterOnPortrait(SHORT nPortrait) { CStandInLog::Add("COmnGame::CenterOnPortrait %d", nPortrait); }

void COmnGame::OnPortraitLClick(SHORT nPortrait) { CStandInLog::Add("COmnGame::OnPortraitLClick %d", nPortrait); }

void COmnGame::SwapCharacterPortraits(DWORD nPos1, DWORD nPos2)
{
    CStandInLog::Add("COmnGame::SwapCharacterPortraits %u %u", static_cast<unsigned>(nPos1), static_cast<unsigned>(nPos2));
    if (nPos1 < static_cast<DWORD>(m_nCharacters) && nPos2 < static_cast<DWORD>(m_nCharacters)
        && nPos1 < MAX_CHARACTERS && nPos2 < MAX_CHARACTERS) {
        std::swap(m_characterPortraits[nPos1], m_characterPortraits[nPos2]);
    }
}

void COmnGame::UpdatePortrait(SHORT nPortrait, DWORD nPanel)
{
    CStandInLog::Add("COmnGame::UpdatePortrait %d %u", static_cast<int>(nPortrait), static_cast<unsigned>(nPanel));
}

SHORT COmnGame::GetCharacterPortraitNum(LONG id)
{
    SHORT nPortrait = -1;
    for (SHORT n = 0; n < MAX_CHARACTERS && nPortrait < 0; n++) {
        if (m_characterPortraits[n] != -1 && m_characterPortraits[n] == id) {
            nPortrait = n;
        }
    }
    CStandInLog::Add("COmnGame::GetCharacterPortraitNum %d %d", static_cast<int>(id), nPortrait);
    return nPortrait;
}

SHORT COmnGame::GetCharacterSlotFromId(LONG id)
{
    return -1;
}

void COmnGame::UpdateCharacterOnScreens(BYTE nPortrait, BOOL bEnable)
{
}

void COmnGame::SetPortraitToolTips(SHORT nPortrait, STRREF strName)
{
}

void COmnGame::RenderPortrait(SHORT nPortrait, const POINT& ptPos, const SIZE& size, BOOL bPressed,
    BOOL bDragging, BOOL bWorldScreen, const RECT& rClip, BOOL bDoubleSize)
{
    CStandInLog::Add("COmnGame::RenderPortrait %d %ld %ld %ld %ld %d %d %d %ld %ld %ld %ld %d", nPortrait,
        static_cast<long>(ptPos.x), static_cast<long>(ptPos.y), static_cast<long>(size.cx),
        static_cast<long>(size.cy), bPressed ? 1 : 0, bDragging ? 1 : 0, bWorldScreen ? 1 : 0,
        static_cast<long>(rClip.left), static_cast<long>(rClip.top), static_cast<long>(rClip.right),
        static_cast<long>(rClip.bottom), bDoubleSize ? 1 : 0);
}

void COmnGame::DrawFamiliarResRef(BYTE nLevel, BYTE nAlignment, CString& sResRef)
{
}

void COmnGame::RemoveFamiliarResRef(const CResRef& resRef, BYTE nAlignmentIndex, BYTE nLevelIndex)
{
}

void COmnGame::OnWorldScreenActivated(CVidMode* pVidMode)
{
}

void COmnGame::OnWorldScreenDeactivated()
{
}

BOOL COmnGame::IsExtendedNightAreaLoaded()
{
    return FALSE;
}
