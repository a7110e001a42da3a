// CScreenStart: what the start screen shows after a game or a session: the disconnect and
// version-mismatch messages and the end credits.
#include "CScreenStart.h"

#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"

namespace {

// The token names the version texts take.
const CString TOKEN_SERVER_VERSION("SERVERVERSION");
const CString TOKEN_CLIENT_VERSION("CLIENTVERSION");

// The text of each mismatch reason (1 to 4).
STRREF VersionText(BYTE nReason)
{
    // Each reason has its own string: reason 3, for example, gives 1614. A value outside 1 to 4,
    // zero included, falls to the default.
    switch (nReason) {
    case 1:
        return 11830;
    case 2:
        return 11832;
    case 3:
        return 1614;
    case 4:
        return 4397;
    default:
        // -1 stands for "no text": ResetVersionPanel tests for it and shows an empty string
        // instead of fetching one.
        return static_cast<STRREF>(-1);
    }
}

} // namespace

void CScreenStart::ShowDisconnectMessage()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CTavrelMessage& message = g_pTavrelTessel->m_cTavrelMessage;
    if (message.m_bVersionMismatch) {
        SummonPopup(4);
        // The flag is used up here. Left set, it would make the next ordinary disconnect show the
        // version popup again instead of the error popup.
        message.m_bVersionMismatch = FALSE;
    } else {
        m_nErrorState = ERROR_DISCONNECTED;
        m_strErrorText = STRREF_DISCONNECTED;
        SetErrorButtonText(0, STRREF_DONE);
        SummonPopup(2);
    }
    if (pVidMode != NULL) {
        pVidMode->SetPointerVisible(TRUE);
    }
}

void CScreenStart::SetGameEnding()
{
    m_bGameEnding = TRUE;
}

void CScreenStart::ResetVersionPanel(CUIPanel* pPanel)
{
    CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(0));
    if (pText == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pText != NULL", NULL);
        return;
    }
    // Emptied first, so that a second showing does not add its text below the first.
    pText->RemoveAll();
    const CTavrelMessage& message = g_pTavrelTessel->m_cTavrelMessage;
    CTlkTable* pTlk = g_pTavrelTessel->GetTlkTable();
    // Both tokens must be set before FetchString below, since the mismatch texts take the versions
    // through them.
    pTlk->SetToken(TOKEN_SERVER_VERSION, message.m_sServerVersion);
    pTlk->SetToken(TOKEN_CLIENT_VERSION, message.m_sClientVersion);
    const STRREF strText = VersionText(message.m_nVersionMismatchReason);
    const CString sText = strText != static_cast<STRREF>(-1) ? FetchString(strText) : CString();
    // The text goes in as an argument of "%s", so a percent sign in it is not read as a format.
    DisplayText(pText, "%s", static_cast<const char*>(sText));
    CString sLine;
    sLine.Format(
        "TKMain: version popup text %ld: %s", static_cast<long>(strText), static_cast<const char*>(sText));
    LogLineEndedWhenOn(&g_logFile, sLine);
}
