// CTavrelMessage: a party character's biography ('b','c', 'b','C') and name ('b','n', 'b','N')
// kept equal on every machine. Both go [LONG n][n text bytes][BYTE character slot]: a client's
// edit goes to the host, which applies it for a character slot the sender controls and announces
// it; every client applies the announcement under its guard.
#include "CTavrelMessage.h"

#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "SessionFamilyWire.h"

using namespace SessionFamilyWire;

namespace {

// Character slots 0 to 5.
constexpr BYTE MAX_CHARACTER_SLOT = 5;

std::vector<BYTE> SlotTextBody(BYTE nSlot, const CString& sText)
{
    std::vector<BYTE> body;
    AppendLongText(body, sText);
    AppendU8(body, nSlot);
    return body;
}

COmnGame* Game() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

// The text and slot of the packet; FALSE (one log line) when the packet is off its layout or the
// slot is above 5.
BOOL ReadSlotText(const char* szHandler, INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize, CString& sText,
    BYTE& nSlot)
{
    CBodyReader in(szHandler, nPlayerSlot, pMessage, dwSize);
    sText = in.LongText();
    nSlot = in.U8();
    if (!in.Finish()) {
        return FALSE;
    }
    if (nSlot > MAX_CHARACTER_SLOT) {
        CTavrelMessage::LogLine(
            "%s: character slot %u from slot %d; refused", szHandler, static_cast<unsigned>(nSlot), nPlayerSlot);
        return FALSE;
    }
    return TRUE;
}

// A client may change only the characters it controls (as the settings' requests check).
BOOL SenderControls(const char* szHandler, INT nPlayerSlot, BYTE nSlot)
{
    COmnGame* pGame = Game();
    if (pGame == nullptr || nPlayerSlot < 0
        || pGame->GetMultiplayerSettings().GetCharacterControlledByPlayer(nSlot) != nPlayerSlot) {
        CTavrelMessage::LogLine("%s: slot %d does not control character slot %u; refused", szHandler, nPlayerSlot,
            static_cast<unsigned>(nSlot));
        return FALSE;
    }
    return TRUE;
}

} // namespace

// ---- biographies ----

BOOL CTavrelMessage::SendBiographyToServer(BYTE nSlot, const CString& sText)
{
    return SendFamilyRequest(MSG_TYPE_BIOGRAPHY, MSG_SUBTYPE_BIOGRAPHY_REQUEST, SlotTextBody(nSlot, sText));
}

BOOL CTavrelMessage::SendBiographyAnnouncement(BYTE nSlot, const CString& sText)
{
    return SendFamilyAnnouncement(MSG_TYPE_BIOGRAPHY, MSG_SUBTYPE_BIOGRAPHY_ANNOUNCEMENT, SlotTextBody(nSlot, sText));
}

BOOL CTavrelMessage::OnBiographyToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    static const char* const NAME = "OnBiographyToServer";
    CString sText;
    BYTE nSlot = 0;
    COmnGame* pGame = Game();
    if (!AcceptRequest(NAME, nPlayerSlot) || pGame == nullptr
        || !ReadSlotText(NAME, nPlayerSlot, pMessage, dwSize, sText, nSlot) || !SenderControls(NAME, nPlayerSlot, nSlot)) {
        return FALSE;
    }
    pGame->SetCharacterBiography(nSlot, sText);
    return TRUE;
}

BOOL CTavrelMessage::OnBiographyAnnouncement(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    static const char* const NAME = "OnBiographyAnnouncement";
    CString sText;
    BYTE nSlot = 0;
    COmnGame* pGame = Game();
    if (!AcceptFromHost(NAME, nPlayerSlot) || pGame == nullptr
        || !ReadSlotText(NAME, nPlayerSlot, pMessage, dwSize, sText, nSlot)) {
        return FALSE;
    }
    m_bInBiographyAnnouncement = 1;
    pGame->SetCharacterBiography(nSlot, sText);
    m_bInBiographyAnnouncement = 0;
    return TRUE;
}

// ---- character names ----

BOOL CTavrelMessage::SendCharacterNameToServer(BYTE nSlot, const CString& sName)
{
    return SendFamilyRequest(MSG_TYPE_BIOGRAPHY, MSG_SUBTYPE_NAME_REQUEST, SlotTextBody(nSlot, sName));
}

BOOL CTavrelMessage::SendCharacterName(BYTE nSlot, const CString& sName)
{
    return SendFamilyAnnouncement(MSG_TYPE_BIOGRAPHY, MSG_SUBTYPE_NAME_ANNOUNCEMENT, SlotTextBody(nSlot, sName));
}

BOOL CTavrelMessage::OnCharacterNameToServer(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    static const char* const NAME = "OnCharacterNameToServer";
    CString sName;
    BYTE nSlot = 0;
    COmnGame* pGame = Game();
    if (!AcceptRequest(NAME, nPlayerSlot) || pGame == nullptr
        || !ReadSlotText(NAME, nPlayerSlot, pMessage, dwSize, sName, nSlot) || !SenderControls(NAME, nPlayerSlot, nSlot)) {
        return FALSE;
    }
    pGame->SetCharacterName(nSlot, sName);
    return TRUE;
}

BOOL CTavrelMessage::OnCharacterName(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    static const char* const NAME = "OnCharacterName";
    CString sName;
    BYTE nSlot = 0;
    COmnGame* pGame = Game();
    if (!AcceptFromHost(NAME, nPlayerSlot) || pGame == nullptr
        || !ReadSlotText(NAME, nPlayerSlot, pMessage, dwSize, sName, nSlot)) {
        return FALSE;
    }
    m_bApplyingCharacterName = TRUE;
    pGame->SetCharacterName(nSlot, sName);
    m_bApplyingCharacterName = FALSE;
    return TRUE;
}
