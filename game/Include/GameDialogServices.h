// What the dialog code (CGameDialog, CGameDialogState, CGameDialogReply) shares between its
// files: compiling its texts, showing compile errors, and the world around a conversation.
// Bodies: game/ai/CGameDialog.cpp. Game-loop thread only.
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"

class CAICondition;
class CAIResponse;
class CAIScriptFile;
class CGameSprite;
class COmnGame;
class CScreenWorld;

// Compiles a condition text and appends its triggers to out: with the given compiler, or with a
// temporary one when it is NULL. sErrors receives the compiler's error text.
void GameDialogCompileCondition(
    CAIScriptFile* pCompiler, const CString& sText, CAICondition& out, CString& sErrors);
// Compiles an action text into out (CAIResponse::Set of the result) with a temporary compiler.
void GameDialogCompileResponse(const CString& sText, CAIResponse& out, CString& sErrors);
// Under "Debug Mode": the error text in the message window under the name (both in 0xD7C8A0);
// with bLog and logging on, also to the log.
void GameDialogShowErrors(const CString& sName, const CString& sErrors, BOOL bLog);
// The colour of a creature's name in the message window.
COLORREF GameDialogNameColor(CGameSprite* pSprite);
// The game object and the world screen (NULL when there is none).
COmnGame* GameDialogGame();
CScreenWorld* GameDialogWorld();
// The local-only flag of the conversation's messages: the world screen's no-pause flag.
BOOL GameDialogLocalOnly();
