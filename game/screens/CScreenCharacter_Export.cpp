// CScreenCharacter: character export. The export button opens the export popup (panel 13) for a
// character that may be exported; the list row picked or the name typed becomes, cleaned, the
// name of the character file that Done writes into the characters folder, after a question when
// a file of that name exists and "Over Confirm Everything" is on.
#include "CScreenCharacter.h"

#include "COmnGame.h"
#include "CTessel.h"
#include "CUIControlEdit.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "CharacterFileName.h"
#include "ScreenListSupport.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CStringList.h"

using ScreenStoreSupport::Game;

namespace {

// Bit 11 of the creature file's flags: the character may be exported.
constexpr DWORD CREATURE_FLAG_EXPORTABLE = 0x800;
// A character file name is a resource name.
constexpr INT MAX_EXPORT_NAME = 8;

constexpr STRREF STRREF_OVERWRITE_QUESTION = 3520;
constexpr STRREF STRREF_OVERWRITE_YES = 15306;
constexpr STRREF STRREF_OVERWRITE_NO = 13727;

// Exclusive access to the creature for THREAD_ASYNCH, asked again while SHARED or DENIED; FALSE
// when it cannot be had (the object is then gone and nothing is held).
BOOL DenyAgain(LONG id)
{
    COmnGame* pGame = Game();
    for (;;) {
        CGameObject* pObject = NULL;
        const BYTE rc
            = pGame->GetObjectArray().GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        if (rc == CGameObjectArray::SUCCESS) {
            return TRUE;
        }
        if (rc != CGameObjectArray::SHARED && rc != CGameObjectArray::DENIED) {
            return FALSE;
        }
    }
}

} // namespace

CString CScreenCharacter::CleanExportName(const CString& sText, BOOL bDoubleByte)
{
    CString sName = sText;
    sName.TrimLeft();
    sName.TrimRight();
    ReplaceForbiddenNameBytes(sName, bDoubleByte);
    if (IsReservedDeviceName(sName)) {
        sName += "_";
    }
    // The game object writes resource names of at most 8 bytes and refuses longer ones. Every
    // double-byte pair has already become two underscores, so the cut splits none.
    if (sName.GetLength() > MAX_EXPORT_NAME) {
        sName = sName.Left(MAX_EXPORT_NAME);
    }
    return sName;
}

BOOL CScreenCharacter::CanExportCharacter(CGameSprite* pSprite)
{
    COmnGame* pGame = Game();
    if (pGame != NULL && pGame->GetGameSave().m_bArenaMode) {
        return FALSE;
    }
    if (!m_bCharacterControllable) {
        return FALSE;
    }
    return (pSprite->m_baseStats.m_flags & CREATURE_FLAG_EXPORTABLE) != 0;
}

void CScreenCharacter::OnExportButtonClick()
{
    CCharacterAccess access(*this, GetCharacterId(m_nSelectedCharacter));
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    if (CanExportCharacter(pSprite)) {
        SummonPopup(PANEL_EXPORT, pSprite);
    }
}

void CScreenCharacter::OnCharacterItemSelect(INT nRow)
{
    // The list and the name field are drawn by the main thread: changed under the render lock.
    CCharacterAccess access(*this, GetCharacterId(m_nSelectedCharacter));
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    if (nRow != m_nCharacterIndex) {
        TESSEL_ASSERT(m_pCharacters != NULL);
        ScreenListSupport::MoveSelectedRow(
            GetControlLogged<CUIControlTextDisplay>(PANEL_EXPORT, 0), m_nCharacterIndex, nRow);
        m_nCharacterIndex = nRow;
        if (nRow != -1) {
            POSITION pos = m_pCharacters->FindIndex(nRow);
            TESSEL_ASSERT(pos != NULL);
            if (CUIControlEdit* pEdit = GetControlLogged<CUIControlEdit>(PANEL_EXPORT, 6)) {
                pEdit->SetText(m_pCharacters->GetAt(pos));
            }
        }
    }
    // Typing keeps the index at -1; the Done button follows the name all the same.
    if (CUIPanel* pTop = GetTopPopup()) {
        UpdatePopupPanel(pTop->m_nID, pSprite);
    }
}

void CScreenCharacter::OnExportDone(CGameSprite* pSprite)
{
    CUIControlEdit* pEdit = GetControlLogged<CUIControlEdit>(PANEL_EXPORT, 6);
    if (pEdit == NULL) {
        return;
    }
    const BOOL bDoubleByte = g_pTessel != NULL && g_pTessel->m_bDBCSEnabled;
    const CString sName = CleanExportName(pEdit->GetText(), bDoubleByte);
    if (IsCharacterFile(sName) && g_pTessel != NULL && g_pTessel->m_bConfirmQuestions) {
        m_sExportName = sName;
        m_nErrorState = 6;
        m_strErrorText = STRREF_OVERWRITE_QUESTION;
        SetErrorButtonText(0, STRREF_OVERWRITE_YES);
        SetErrorButtonText(1, STRREF_OVERWRITE_NO);
        SummonPopup(PANEL_QUESTION, pSprite);
        return;
    }
    ExportSelectedCharacter(sName, pSprite);
}

BOOL CScreenCharacter::ExportSelectedCharacter(const CString& sName, CGameSprite* pSprite)
{
    const LONG id = GetCharacterId(m_nSelectedCharacter);
    TESSEL_ASSERT(id != CGameObjectArray::INVALID_INDEX);
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    // The game object reads the creature with shared access: the exclusive access held by the
    // caller is given back for the write and taken again for the popup's close.
    pGame->GetObjectArray().ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    const BOOL bWritten = pGame->ExportCharacter(id, sName);
    DenyAgain(id);
    if (!bWritten) {
        // The popup stays with its list and name, so that the player sees nothing was saved.
        if (g_bLoggingOn) {
            g_logLine.Format(
                "CScreenCharacter: the character file %s was not written; the export stays open\n",
                static_cast<const char*>(sName));
            LogWrite(&g_errFile, &g_logLine);
            LogFlush(&g_errFile);
        }
        return FALSE;
    }
    TESSEL_ASSERT(m_pCharacters != NULL);
    delete m_pCharacters;
    m_pCharacters = NULL;
    DismissPopup(pSprite);
    return TRUE;
}
