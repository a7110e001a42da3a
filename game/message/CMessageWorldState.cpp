// The variable, area and world-state messages: CMessageSetVariable, CMessageSetVariableRecord,
// CMessageSetAreaValue, CMessageSetGameAreaValue, CMessageAreaUpdate, CMessageAreaStateSync,
// CMessageExploreArea, CMessageUpdateVisibility, CMessageSetWorldFlagA to D,
// CMessageSetPartyValue and CMessageSaveGame.
//
// Most of them change the game, an area or a table rather than one object. The two variable
// messages go on without a target when the receiver cannot map it (the game's and a named area's
// variables need none); the area update, the explored area and the save carry no reference at all.
#include "CDemoSessionActs.h"
#include "CMessageAreaStateSync.h"
#include "CMessageAreaUpdate.h"
#include "CMessageExploreArea.h"
#include "CMessageSaveGame.h"
#include "CMessageSetAreaValue.h"
#include "CMessageSetGameAreaValue.h"
#include "CMessageSetPartyValue.h"
#include "CMessageSetVariable.h"
#include "CMessageSetVariableRecord.h"
#include "CMessageSetWorldFlagA.h"
#include "CMessageSetWorldFlagB.h"
#include "CMessageSetWorldFlagC.h"
#include "CMessageSetWorldFlagD.h"
#include "CMessageUpdateVisibility.h"

#include <cstring>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessageWire.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "MessageFamilyWire.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"

using namespace MessageFamilyWire;

namespace {

// The longest variable name or scope that travels: a variable record's name field.
constexpr DWORD MAX_VARIABLE_TEXT = CVariableHash::NAME_LENGTH;
// The song type of battle music and the transition the receiver starts it with.
constexpr SHORT SONG_BATTLE = 3;
constexpr LONG SONG_BATTLE_TRANSITION = 3;
// The party members present in an area before the first was counted.
constexpr BYTE CHARACTERS_NOT_COUNTED = 0xFF;

// A text with its 2-byte length, at most MAX_VARIABLE_TEXT characters of it.
void WriteVariableText(CWriteStream& out, const CString& sText)
{
    const DWORD n = sText.GetLength() < static_cast<int>(MAX_VARIABLE_TEXT)
        ? static_cast<DWORD>(sText.GetLength())
        : MAX_VARIABLE_TEXT;
    out.WriteUint16LE(static_cast<WORD>(n));
    out.WriteBytes(static_cast<const char*>(sText), n);
}

// Reads a text written by WriteVariableText; a longer one, or one past the end, refuses the body.
BOOL ReadVariableText(CReadStream& in, const char* szClass, const char* szWhat, CString& sText)
{
    const DWORD n = in.ReadUint16LE();
    if (!in.Good()) {
        return Refuse(szClass, "read past the end");
    }
    if (n > MAX_VARIABLE_TEXT) {
        CString sReason;
        sReason.Format("%s of %lu characters, above %lu", szWhat, static_cast<unsigned long>(n),
            static_cast<unsigned long>(MAX_VARIABLE_TEXT));
        return Refuse(szClass, sReason);
    }
    char aText[MAX_VARIABLE_TEXT] = {};
    if (!in.ReadBytes(aText, n)) {
        return Refuse(szClass, "read past the end");
    }
    sText = CString(aText, static_cast<int>(n));
    return TRUE;
}

// The loaded area of that name, or NULL. A name longer than a resource name names no area (the
// comparison would only look at its first 8 characters).
CGameArea* LoadedArea(const CString& sName)
{
    COmnGame* pGame = Game();
    if (pGame == NULL || sName.IsEmpty()
        || sName.GetLength() > static_cast<int>(CMessageWire::RESREF_LENGTH)) {
        return NULL;
    }
    CGameArea* pArea = pGame->GetArea(sName);
    return pArea != NULL && pArea->m_bAreaLoaded ? pArea : NULL;
}

CGameArea* LoadedArea(const CResRef& area)
{
    return area.IsEmpty() ? NULL : LoadedArea(area.GetResRefStr());
}

// The table a variable scope names (the scope words compared exactly); pTarget is the target when
// it could be taken, else NULL. NULL when the scope names nothing here.
CVariableHash* ScopeTable(const CString& sScope, CGameObject* pTarget)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return NULL;
    }
    if (sScope.Compare("GLOBAL") == 0) {
        return &pGame->GetVariables();
    }
    if (sScope.Compare("LOCALS") == 0) {
        return pTarget != NULL && pTarget->GetObjectType() == CGameObject::TYPE_SPRITE
            ? static_cast<CGameSprite*>(pTarget)->m_pLocalVariables
            : NULL;
    }
    CString sArea = sScope;
    if (sScope.Compare("MYAREA") == 0) {
        if (pTarget == NULL || pTarget->GetArea() == NULL) {
            return NULL;
        }
        sArea = pTarget->GetArea()->m_resRef.GetResRefStr();
    }
    CGameArea* pArea = LoadedArea(sArea);
    return pArea != NULL ? &pArea->m_variables : NULL;
}

// Runs fn on the table of the scope, with the target held exclusively while it can be taken (the
// game's and a named area's tables need no target).
template <class F> void RunOnScope(LONG target, const CString& sScope, F fn)
{
    CGameObject* pTarget = NULL;
    const BOOL bTaken = target != CGameObjectArray::INVALID_INDEX && GetDeny(target, &pTarget);
    CVariableHash* pTable = ScopeTable(sScope, bTaken ? pTarget : NULL);
    if (pTable != NULL) {
        fn(*pTable);
    }
    if (bTaken) {
        ReleaseDeny(target);
    }
}

// a + b with the wrap of 32-bit arithmetic (a peer's value may be anything).
LONG AddWrapping(LONG a, LONG b)
{
    return static_cast<LONG>(static_cast<DWORD>(a) + static_cast<DWORD>(b));
}

// Places the stream on the body of a class without an object reference; a packet shorter than
// its header is refused. The message names no object: the factory's ids (0, a real object's id)
// would make the dispatch ask whether the sender controls that object.
BOOL BeginBody(CMessage& message, CReadStream& in, const char* szClass)
{
    message.m_targetId = CGameObjectArray::INVALID_INDEX;
    message.m_callerId = CGameObjectArray::INVALID_INDEX;
    return in.Seek(CMessage::HEADER_LENGTH) ? TRUE : Refuse(szClass, "read past the end");
}

CScreenWorld* World()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetScreenWorld() : NULL;
}

} // namespace

// ---- CMessageSetVariable ----

void CMessageSetVariable::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (!WriteTarget(out, m_targetId)) {
        return;
    }
    WriteVariableText(out, m_sName);
    WriteVariableText(out, m_sScope);
    out.WriteInt32LE(m_nValue);
    out.WriteUint8(m_nMode);
    Emit(out, pData, dwSize);
}

BOOL CMessageSetVariable::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetVariable";
    CReadStream in(pData, dwSize);
    if (!ReadOptionalTarget(in, CLASS, m_targetId) || !ReadVariableText(in, CLASS, "a name", m_sName)
        || !ReadVariableText(in, CLASS, "a scope", m_sScope)) {
        return FALSE;
    }
    m_nValue = in.ReadInt32LE();
    m_nMode = in.ReadUint8();
    return Finish(in, CLASS);
}

BOOL CMessageSetVariable::Run()
{
    RunOnScope(m_targetId, m_sScope, [this](CVariableHash& table) {
        CVariable* pVariable = table.FindKey(m_sName);
        if (pVariable != NULL) {
            pVariable->m_nValue = m_nMode == MODE_ADD ? AddWrapping(pVariable->m_nValue, m_nValue) : m_nValue;
            return;
        }
        // A missing variable starts at the value in either mode; a full table leaves it out.
        CVariable variable;
        variable.SetName(m_sName);
        variable.m_nValue = m_nValue;
        table.AddKey(variable);
    });
    // Test support for the demo's session runs: an act announced through a variable is taken up
    // before the messages that follow it run.
    CDemoSessionActs::VariableSet(Game(), static_cast<const char*>(m_sScope), static_cast<const char*>(m_sName));
    return TRUE;
}

// ---- CMessageSetVariableRecord ----

void CMessageSetVariableRecord::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (!WriteTarget(out, m_targetId)) {
        return;
    }
    WriteVariableText(out, m_sScope);
    BYTE aRecord[CVariable::RECORD_SIZE];
    m_record.Write(aRecord);
    out.WriteBytes(aRecord, CVariable::RECORD_SIZE);
    Emit(out, pData, dwSize);
}

BOOL CMessageSetVariableRecord::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetVariableRecord";
    CReadStream in(pData, dwSize);
    if (!ReadOptionalTarget(in, CLASS, m_targetId) || !ReadVariableText(in, CLASS, "a scope", m_sScope)) {
        return FALSE;
    }
    BYTE aRecord[CVariable::RECORD_SIZE] = {};
    if (!in.ReadBytes(aRecord, CVariable::RECORD_SIZE)) {
        return Refuse(CLASS, "read past the end");
    }
    m_record.Read(aRecord, CVariable::RECORD_SIZE);
    return Finish(in, CLASS);
}

BOOL CMessageSetVariableRecord::Run()
{
    RunOnScope(m_targetId, m_sScope, [this](CVariableHash& table) {
        CVariable* pVariable = table.FindKey(m_record.GetName());
        if (pVariable != NULL) {
            // Every field of the record; the name found stays in the table's key form (the
            // record's may differ in case and spaces, which the table's lookups compare).
            char aKey[sizeof(pVariable->m_name)];
            std::memcpy(aKey, pVariable->m_name, sizeof(aKey));
            *pVariable = m_record;
            std::memcpy(pVariable->m_name, aKey, sizeof(aKey));
            return;
        }
        CVariable record = m_record;
        table.AddKey(record);
    });
    return TRUE;
}

// ---- CMessageSetAreaValue ----

void CMessageSetAreaValue::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (!WriteTarget(out, m_targetId)) {
        return;
    }
    CMessageWire::WriteResRefRaw(out, m_area);
    out.WriteUint8(m_nSelector);
    out.WriteUint8(m_nValue);
    Emit(out, pData, dwSize);
}

BOOL CMessageSetAreaValue::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSetAreaValue";
    CReadStream in(pData, dwSize);
    if (!ReadTarget(in, CLASS, m_targetId)) {
        return FALSE;
    }
    CMessageWire::ReadResRefRaw(in, m_area);
    m_nSelector = in.ReadUint8();
    m_nValue = in.ReadUint8();
    return Finish(in, CLASS);
}

BOOL CMessageSetAreaValue::Run()
{
    CGameArea* pArea = LoadedArea(m_area);
    if (pArea == NULL) {
        return FALSE;
    }
    // The two WORDs of the rest-encounter block that the rest's hourly roll reads.
    pArea->SetRestEncounterChance(m_nSelector != 0, m_nValue);
    return TRUE;
}

// ---- CMessageSetGameAreaValue ----

void CMessageSetGameAreaValue::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalNumber(m_targetId, m_nTicks, pData, dwSize);
}

BOOL CMessageSetGameAreaValue::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalNumber("CMessageSetGameAreaValue", pData, dwSize, m_targetId, m_nTicks);
}

BOOL CMessageSetGameAreaValue::Run()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return FALSE;
    }
    // The exempt id is stored even when the ticks are 0 (nothing then freezes).
    pGame->m_nTimeStopTicks = m_nTicks;
    pGame->m_idTimeStopCaster = m_targetId;
    pGame->m_nTimeStopGreyTicks = m_nTicks;
    // The viewport redraws its tiles in the frozen style; the renderer reads the flag under the
    // area's lock.
    CGameArea* pVisible = pGame->GetVisibleArea();
    if (pVisible != NULL) {
        CSingleLock lock(&pVisible->m_critSect, TRUE);
        pVisible->m_cOmnara.bForceRedraw = TRUE;
    }
    return TRUE;
}

// ---- CMessageAreaUpdate ----

void CMessageAreaUpdate::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    CWriteStream out;
    CMessageWire::WriteResRefRaw(out, m_area);
    Emit(out, pData, dwSize);
}

BOOL CMessageAreaUpdate::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageAreaUpdate";
    CReadStream in(pData, dwSize);
    if (!BeginBody(*this, in, CLASS)) {
        return FALSE;
    }
    CMessageWire::ReadResRefRaw(in, m_area);
    return Finish(in, CLASS);
}

BOOL CMessageAreaUpdate::Run()
{
    CGameArea* pArea = LoadedArea(m_area);
    if (pArea == NULL) {
        return FALSE;
    }
    pArea->ClearAir();
    return TRUE;
}

// ---- CMessageAreaStateSync ----

void CMessageAreaStateSync::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalTargetOnly(m_targetId, pData, dwSize);
}

BOOL CMessageAreaStateSync::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalTargetOnly("CMessageAreaStateSync", pData, dwSize, m_targetId);
}

BOOL CMessageAreaStateSync::Run()
{
    CGameObject* pObject = NULL;
    if (!GetDeny(m_targetId, &pObject)) {
        return FALSE;
    }
    // Announcing off: the machine that started the music has told everyone already.
    if (CGameArea* pArea = pObject->GetArea()) {
        pArea->SetSong(SONG_BATTLE, SONG_BATTLE_TRANSITION, FALSE);
    }
    ReleaseDeny(m_targetId);
    return TRUE;
}

// ---- CMessageExploreArea ----

void CMessageExploreArea::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    // An area name is a resource name: no more than 8 characters travel.
    const CString sName = m_sAreaName.Left(static_cast<int>(CMessageWire::RESREF_LENGTH));
    CWriteStream out;
    out.WriteUint8(static_cast<BYTE>(sName.GetLength()));
    out.WriteBytes(static_cast<const char*>(sName), static_cast<DWORD>(sName.GetLength()));
    Emit(out, pData, dwSize);
}

BOOL CMessageExploreArea::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageExploreArea";
    CReadStream in(pData, dwSize);
    if (!BeginBody(*this, in, CLASS)) {
        return FALSE;
    }
    const DWORD n = in.ReadUint8();
    if (!in.Good()) {
        return Refuse(CLASS, "read past the end");
    }
    if (n > CMessageWire::RESREF_LENGTH) {
        return Refuse(CLASS, "an area name above 8 characters");
    }
    char aName[CMessageWire::RESREF_LENGTH] = {};
    if (!in.ReadBytes(aName, n)) {
        return Refuse(CLASS, "read past the end");
    }
    m_sAreaName = CString(aName, static_cast<int>(n));
    return Finish(in, CLASS);
}

BOOL CMessageExploreArea::Run()
{
    CGameArea* pArea = LoadedArea(m_sAreaName);
    if (pArea == NULL) {
        return FALSE;
    }
    pArea->m_visibility.ExploreAll();
    return TRUE;
}

// ---- CMessageUpdateVisibility ----

void CMessageUpdateVisibility::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalNumber(m_targetId, m_bAdd, pData, dwSize);
}

BOOL CMessageUpdateVisibility::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalNumber("CMessageUpdateVisibility", pData, dwSize, m_targetId, m_bAdd);
}

BOOL CMessageUpdateVisibility::Run()
{
    return RunOnCreature(m_targetId, [this](CGameSprite* pSprite) {
        CGameArea* pArea = pSprite->GetArea();
        COmnGame* pGame = Game();
        if (pArea == NULL || pGame == NULL) {
            return;
        }
        const BOOL bTracked = pArea->m_visibility.IsCharacterIdOnMap(pSprite->m_id);
        const BOOL bParty = pGame->GetCharacterPortraitNum(pSprite->m_id) != -1;
        // Pixels to tiles of the visibility map.
        const BYTE nRadius = static_cast<BYTE>(pSprite->GetVisualRange() / 32);
        if (m_bAdd != 0) {
            if (!bTracked && bParty) {
                const BYTE n = pArea->m_nCharacters;
                pArea->m_nCharacters = n == CHARACTERS_NOT_COUNTED ? 1 : static_cast<BYTE>(n + 1);
            }
            pArea->m_visibility.AddCharacter(
                pSprite->m_pos, pSprite->m_id, pSprite->GetTerrainTable(), nRadius);
            pSprite->m_posLastSight = pSprite->m_pos;
        } else {
            if (bTracked && bParty) {
                const BYTE n = pArea->m_nCharacters;
                if (n != CHARACTERS_NOT_COUNTED && n != 0) {
                    pArea->m_nCharacters = static_cast<BYTE>(n - 1);
                }
            }
            pArea->m_visibility.RemoveCharacter(pSprite->m_pos, pSprite->m_id, nRadius, TRUE);
        }
    });
}

// ---- CMessageSetWorldFlagA to D ----

void CMessageSetWorldFlagA::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalNumber(m_targetId, m_nValue, pData, dwSize);
}

BOOL CMessageSetWorldFlagA::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalNumber("CMessageSetWorldFlagA", pData, dwSize, m_targetId, m_nValue);
}

BOOL CMessageSetWorldFlagA::Run()
{
    CScreenWorld* pWorld = World();
    if (pWorld == NULL) {
        return FALSE;
    }
    pWorld->m_nBanterDelay = m_nValue;
    return TRUE;
}

void CMessageSetWorldFlagB::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalNumber(m_targetId, m_nValue, pData, dwSize);
}

BOOL CMessageSetWorldFlagB::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalNumber("CMessageSetWorldFlagB", pData, dwSize, m_targetId, m_nValue);
}

BOOL CMessageSetWorldFlagB::Run()
{
    CScreenWorld* pWorld = World();
    if (pWorld == NULL) {
        return FALSE;
    }
    pWorld->m_bBanterBlocked = m_nValue;
    return TRUE;
}

void CMessageSetWorldFlagC::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalNumber(m_targetId, m_nValue, pData, dwSize);
}

BOOL CMessageSetWorldFlagC::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalNumber("CMessageSetWorldFlagC", pData, dwSize, m_targetId, m_nValue);
}

BOOL CMessageSetWorldFlagC::Run()
{
    CScreenWorld* pWorld = World();
    if (pWorld == NULL) {
        return FALSE;
    }
    pWorld->m_nWorldFlagC = m_nValue;
    return TRUE;
}

void CMessageSetWorldFlagD::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalNumber(m_targetId, m_nValue, pData, dwSize);
}

BOOL CMessageSetWorldFlagD::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalNumber("CMessageSetWorldFlagD", pData, dwSize, m_targetId, m_nValue);
}

BOOL CMessageSetWorldFlagD::Run()
{
    CScreenWorld* pWorld = World();
    if (pWorld == NULL) {
        return FALSE;
    }
    pWorld->m_bWorldFlagD = m_nValue;
    return TRUE;
}

// ---- CMessageSetPartyValue ----

void CMessageSetPartyValue::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    MarshalNumber(m_targetId, m_nValue, pData, dwSize);
}

BOOL CMessageSetPartyValue::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    return UnmarshalNumber("CMessageSetPartyValue", pData, dwSize, m_targetId, m_nValue);
}

BOOL CMessageSetPartyValue::Run()
{
    return RunOnCreature(m_targetId, [this](CGameSprite* pSprite) {
        pSprite->m_nHappiness = m_nValue;
        pSprite->m_bResendHappiness = 1;
    });
}

// ---- CMessageSaveGame ----

void CMessageSaveGame::MarshalMessage(BYTE** pData, DWORD* dwSize)
{
    CWriteStream out;
    out.WriteUint8(m_nSlot);
    Emit(out, pData, dwSize);
}

BOOL CMessageSaveGame::UnmarshalMessage(BYTE* pData, DWORD dwSize)
{
    static const char CLASS[] = "CMessageSaveGame";
    CReadStream in(pData, dwSize);
    if (!BeginBody(*this, in, CLASS)) {
        return FALSE;
    }
    m_nSlot = in.ReadUint8();
    return Finish(in, CLASS);
}

BOOL CMessageSaveGame::Run()
{
    COmnGame* pGame = Game();
    if (pGame == NULL || m_nSlot > LAST_KIND) {
        return FALSE;
    }
    // Every machine says which save the game is kept under.
    const CString sName = pGame->GetReservedSaveName(m_nSlot);
    CString sLine;
    sLine.Format("TKMain: save %s", static_cast<const char*>(sName));
    LogLineEndedWhenOn(&g_logFile, sLine);
    // In a session only the host keeps the saved games.
    if (IsSessionOpen() && !g_pTavrelTessel->m_cMessageHandler.Network().GetSessionHosting()) {
        return FALSE;
    }
    pGame->m_sSaveGame = sName;
    // The arguments the save screen passes.
    return pGame->SaveGame(TRUE, FALSE, TRUE);
}
