// TEMPORARY stand-ins (the scripts-and-dialogs issue: the script records, the compiler and the
// game-message stand-ins of the scripted objects, built beside the dialogs): see
// GameDialogRecordStandIns.h and GameDialogMessageStandIns.h.
#include "CGameAIBase.h"
#include "CGameDialog.h"
#include "CGameDialogState.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "GameDialogMessageStandIns.h"
#include "GameDialogRecordStandIns.h"
#include "GameDialogServices.h"

// Keeps scripted conditions and responses as trimmed text lines and runs the messages that drive a
// dialog and an object's actions. The two compile functions split script text at line breaks, into
// a condition's lines or a response's actions, and hand back an empty error text.
// CMessageLoadDialog picks a dialog, loads it and makes it the world's current one, so it has to
// run before the reply and transition messages, which do nothing while no dialog is current.
// Append adds the other condition's lines after its own; the const_cast is needed because MFC's
// AddTail takes a non-const list.
void CAICondition::Append(const CAICondition& other)
{
    m_lines.AddTail(const_cast<CStringList*>(&other.m_lines));
}

// Only a line that is exactly "False()" fails the condition. Any other text counts as true, and so
// does a condition without lines.
BOOL CAICondition::Evaluate(const CPtrList& /*pendingTriggers*/, CGameAIBase* /*pCaller*/) const
{
    for (POSITION pos = m_lines.GetHeadPosition(); pos != NULL;) {
        if (m_lines.GetNext(pos) == "False()") {
            return FALSE;
        }
    }
    return TRUE;
}

void CAIResponse::RemoveAllActions()
{
    // The response owns its actions through these pointers, so each is deleted as it leaves the
    // list; the cast gives delete the real type.
    while (!m_actionList.IsEmpty()) {
        delete static_cast<CAIAction*>(m_actionList.RemoveHead());
    }
}

void CAIResponse::Set(const CAIResponse& other)
{
    // The old actions go first, so other has to be a different response: its list is read only
    // after this one is emptied.
    RemoveAllActions();
    m_weight = other.m_weight;
    for (POSITION pos = other.m_actionList.GetHeadPosition(); pos != NULL;) {
        AddAction(*static_cast<const CAIAction*>(other.m_actionList.GetNext(pos)));
    }
}

// Adds to the lines out already holds. Blank lines are dropped, so "A()", an empty line and " B()
// " add just "A()" and "B()".
void GameDialogCompileCondition(
    CAIScriptFile* /*pCompiler*/, const CString& sText, CAICondition& out, CString& sErrors)
{
    sErrors = CString();
    CString sRest = sText;
    while (!sRest.IsEmpty()) {
        const int nBreak = sRest.Find('\n');
        CString sLine = nBreak < 0 ? sRest : sRest.Left(nBreak);
        sRest = nBreak < 0 ? CString() : sRest.Mid(nBreak + 1);
        sLine.TrimLeft();
        sLine.TrimRight();
        if (!sLine.IsEmpty()) {
            out.m_lines.AddTail(sLine);
        }
    }
}

// Replaces the content of out, unlike the condition above: each line that is not blank becomes one
// action with the text as its first string.
void GameDialogCompileResponse(const CString& sText, CAIResponse& out, CString& sErrors)
{
    sErrors = CString();
    out.RemoveAllActions();
    out.m_weight = 100;
    CString sRest = sText;
    while (!sRest.IsEmpty()) {
        const int nBreak = sRest.Find('\n');
        CString sLine = nBreak < 0 ? sRest : sRest.Left(nBreak);
        sRest = nBreak < 0 ? CString() : sRest.Mid(nBreak + 1);
        sLine.TrimLeft();
        sLine.TrimRight();
        if (!sLine.IsEmpty()) {
            CAIAction action;
            action.SetString1(sLine);
            out.AddAction(action);
        }
    }
}

void CMessageLoadDialog::Run(CGameObject* /*pTarget*/)
{
    COmnGame* pGame = GameDialogGame();
    CScreenWorld* pWorld = GameDialogWorld();
    if (pGame == NULL || pWorld == NULL) {
        return;
    }
    CGameDialog* pDialog = &pWorld->m_cGameDialog;
    CGameObject* pOwner = NULL;
    CGameObjectArray& objects = pGame->GetObjectArray();
    BYTE rc;
    // SHARED and DENIED are passing answers, so the request is repeated at once. On any other
    // failure the world's own dialog stays chosen.
    do {
        rc = objects.GetShare(m_nOwnerId, CGameObjectArray::THREAD_ASYNCH, &pOwner, -1);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    if (rc == CGameObjectArray::SUCCESS) {
        if (pOwner->GetObjectType() == CGameObject::TYPE_SPRITE) {
            CGameSprite* pSprite = static_cast<CGameSprite*>(pOwner);
            if (m_dialog == pSprite->m_dialog) {
                pDialog = &pSprite->m_dialogRecords[0];
            } else if (m_dialog == pSprite->m_secondDialog) {
                pDialog = &pSprite->m_dialogRecords[1];
            }
        }
        // Balances the successful GetShare above, whether or not the owner was a sprite.
        objects.ReleaseShare(m_nOwnerId, CGameObjectArray::THREAD_ASYNCH, -1);
    }
    pDialog->LoadDialog(m_dialog, m_targetId, m_nOwnerId, FALSE);
    pDialog->ClearReplySelection();
    pWorld->m_pGameDialog = pDialog;
}

void CMessageDialogReply::Run(CGameObject* pTarget)
{
    CScreenWorld* pWorld = GameDialogWorld();
    // The type test must pass before the cast to CGameSprite below.
    if (pWorld == NULL || pWorld->m_pGameDialog == NULL || pTarget == NULL
        || pTarget->GetObjectType() != CGameObject::TYPE_SPRITE) {
        return;
    }
    pWorld->m_pGameDialog->ShowState(m_nState, static_cast<CGameSprite*>(pTarget), m_bNoName, m_bItemSpeaker);
}

void CMessageDialogTransitionUpdate::Run(CGameObject* /*pTarget*/)
{
    CScreenWorld* pWorld = GameDialogWorld();
    if (pWorld == NULL || pWorld->m_pGameDialog == NULL) {
        return;
    }
    if (CGameDialogState* pState = pWorld->m_pGameDialog->GetState(m_nState)) {
        pState->RemoveReplies(m_nReply, m_rgbTalker, m_sTalkerName);
    }
}

void CMessageInsertResponse::Run(CGameObject* pTarget)
{
    CGameAIBase* pObject = dynamic_cast<CGameAIBase*>(pTarget);
    if (pObject == NULL) {
        return;
    }
    // Goes from the last action to the first, so the response's first action is the last one
    // inserted.
    for (POSITION pos = m_response.m_actionList.GetTailPosition(); pos != NULL;) {
        pObject->InsertAction(*static_cast<const CAIAction*>(m_response.m_actionList.GetPrev(pos)));
    }
}

void CMessageClearActions::Run(CGameObject* pTarget)
{
    // The cast also yields NULL for a null target, so one test covers both cases.
    if (CGameAIBase* pObject = dynamic_cast<CGameAIBase*>(pTarget)) {
        pObject->ClearActions(FALSE);
    }
}
