// COmnGame: the feedback lines of the world screen's message window.
//
// Each line travels as a display message, so every machine that should show it does; the numeric
// lines also play their text's sound here at once.
#include "COmnGame.h"

#include "CMessageDisplayFeedbackRef.h"
#include "CMessageDisplayText.h"
#include "CMessageDisplayTextRef.h"
#include "CSound.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "SessionServices.h"

using namespace SessionServices;

namespace {

// Colours of the lines.
constexpr COLORREF FEEDBACK_TEXT_COLOR = 0xC8FFC8;
constexpr COLORREF JOURNAL_TEXT_COLOR = 0x96C8FF;
constexpr COLORREF JOURNAL_REF_TEXT_COLOR = 0x64C8FF;
// The name of a journal line and the text shown for an entry whose first line is empty.
constexpr STRREF STRREF_JOURNAL_NAME = 11359;
constexpr STRREF STRREF_JOURNAL_EMPTY = 61434;
// The sound channel of game messages.
constexpr INT CHANNEL_GAME_MESSAGES = 14;

void SendText(const CString& sName, const CString& sText, COLORREF rgbName, COLORREF rgbText)
{
    CMessageDisplayText* pMessage = new CMessageDisplayText(sName, sText, rgbName, rgbText, -1, 0, 0);
    pMessage->m_bShowInMode502 = 1;
    SendGameMessage(pMessage);
}

void SendTextRef(STRREF strName, STRREF strText, COLORREF rgbName, COLORREF rgbText)
{
    CMessageDisplayTextRef* pMessage = new CMessageDisplayTextRef(strName, strText, rgbName, rgbText, -1, 0, 0);
    pMessage->m_bShowInMode502 = 1;
    pMessage->m_bPlaySound = 1;
    SendGameMessage(pMessage);
}

// The position of the first line feed of the text, stepping over the second byte of double-byte
// characters when the application runs with a double-byte character set; -1 when none.
INT FindLineFeed(const CString& sText)
{
    const BOOL bDoubleByte = g_pTavrelTessel != nullptr && g_pTavrelTessel->m_bDBCSEnabled;
    const INT nLength = sText.GetLength();
    const char* szText = static_cast<const char*>(sText);
    for (INT n = 0; n < nLength; n++) {
        const BYTE c = static_cast<BYTE>(szText[n]);
        if (c == 10) {
            return n;
        }
        if (bDoubleByte && c >= 0x80) {
            n++;
        }
    }
    return -1;
}

// The time text of a duration: the text of strFormat with the world clock's time tokens set for
// nTime.
CString TimeText(DWORD nTime, STRREF strFormat)
{
    CString sText;
    CTimerWorld::GetCurrentTimeString(nTime, strFormat, sText);
    return sText;
}

} // namespace

void COmnGame::FeedBack(WORD nFeedbackId, LONG nValue)
{
    if (nFeedbackId < 1 || nFeedbackId > 12) {
        return;
    }
    if ((m_cOptions.m_nEffectTextLevel & 0x10) == 0) {
        return;
    }
    CTlkTable* pTlk = g_pTavrelTessel != nullptr ? &g_pTavrelTessel->m_cTlkTable : nullptr;

    switch (nFeedbackId) {
    case 1:
    case 2:
    case 5: {
        if (nValue == 0) {
            return;
        }
        static const STRREF aPositive[6] = { 0, 17572, 17574, 0, 0, 19686 };
        static const STRREF aNegative[6] = { 0, 17573, 17575, 0, 0, 19687 };
        const STRREF strref = nValue > 0 ? aPositive[nFeedbackId] : aNegative[nFeedbackId];
        // Made positive in 64 bits: the lowest LONG has no 32-bit negation.
        const LONGLONG nShown = nValue > 0 ? nValue : -static_cast<LONGLONG>(nValue);
        STR_RES str;
        if (pTlk != nullptr) {
            pTlk->Fetch(strref, str);
        }
        CString sNumber;
        sNumber.Format("%u", static_cast<unsigned>(nShown));
        if (str.GetSoundName() != CResRef()) {
            if (!str.cSound.m_bLooping) {
                str.cSound.SetFireForget(TRUE);
            }
            str.cSound.SetChannel(CHANNEL_GAME_MESSAGES, GetVisibleArea());
            str.cSound.Play(FALSE);
        }
        CString sLine = sNumber;
        if (!str.szText.IsEmpty()) {
            sLine = str.szText + (nFeedbackId == 5 ? ":" : ": ") + sNumber;
        }
        SendText(CString(), sLine, 0, FEEDBACK_TEXT_COLOR);
        break;
    }
    case 6:
    case 7:
        if (nValue < 4500) {
            return;
        }
        SendText(CString(), TimeText(static_cast<DWORD>(nValue), nFeedbackId == 6 ? 10689 : 10690), 0,
            FEEDBACK_TEXT_COLOR);
        break;
    case 9: {
        STR_RES name;
        STR_RES entry;
        if (pTlk != nullptr) {
            pTlk->Fetch(STRREF_JOURNAL_NAME, name);
            pTlk->Fetch(static_cast<STRREF>(nValue), entry);
        }
        CString sLine = entry.szText;
        const INT nFeed = FindLineFeed(sLine);
        if (nFeed >= 0) {
            sLine = sLine.Left(nFeed);
        }
        sLine.TrimLeft();
        if (sLine.IsEmpty()) {
            SendTextRef(STRREF_JOURNAL_NAME, STRREF_JOURNAL_EMPTY, FEEDBACK_TEXT_COLOR, JOURNAL_REF_TEXT_COLOR);
        } else {
            SendText(name.szText, sLine, FEEDBACK_TEXT_COLOR, JOURNAL_TEXT_COLOR);
        }
        break;
    }
    case 3:
        SendTextRef(static_cast<STRREF>(-1), 17576, 0, FEEDBACK_TEXT_COLOR);
        break;
    case 4:
        SendTextRef(static_cast<STRREF>(-1), 17577, 0, FEEDBACK_TEXT_COLOR);
        break;
    case 8:
        SendTextRef(static_cast<STRREF>(-1), 10959, 0, FEEDBACK_TEXT_COLOR);
        break;
    case 10:
        SendTextRef(static_cast<STRREF>(-1), 11360, 0, FEEDBACK_TEXT_COLOR);
        break;
    case 11:
    case 12:
        SendGameMessage(new CMessageDisplayFeedbackRef(
            static_cast<STRREF>(-1), nFeedbackId == 11 ? 8856 : 8887, 0, FEEDBACK_TEXT_COLOR, -1, nValue, nValue));
        break;
    default:
        break;
    }
}
