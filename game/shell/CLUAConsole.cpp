// CLUAConsole: the console commands of the application's own services, the shared creature and
// item procedures and the missing-resource message. The commands that send orders to the world
// (areas, screens, stores, weather, effects, dialogs, movies) are in CLUAConsole_World.cpp.
//
// Every command works with what exists: without an application object, game, world screen or
// visible area it does nothing (the start script runs before any game is set up), and every
// failure is a message or nothing.
#include "CLUAConsole.h"

#include <cstring>

#include "CAnimationBase.h"
#include "CDimm.h"
#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CKeyTable.h"
#include "CLUAConsoleTestHooks.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CResCreature.h"
#include "CResHelper.h"
#include "CResRef.h"
#include "CScreenWorld.h"
#include "CSound.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "TsLog.h"
#include "../creature/CreatureFileName.h"

namespace {

// Resource types the commands look up.
constexpr WORD RES_ITM = 1005;
constexpr WORD RES_CRE = 1009;

// The personal inventory: equipment slots 18 to 33.
constexpr INT FIRST_INVENTORY_SLOT = 18;
constexpr INT PERSONAL_INVENTORY_SIZE = 16;

// The creatures' default terrain table of the nearest-open-cell search.
const BYTE CREATURE_TERRAIN_TABLE[16] = { 255, 5, 5, 5, 5, 5, 5, 5, 255, 5, 255, 5, 255, 255, 255, 5 };

// The dead bit of a creature's base state.
constexpr DWORD STATE_DEAD = 0x800;

PFN_LUACONSOLE_SOUND_PLAYED g_pfnSoundPlayed = nullptr;

const char* Text(const char* sz)
{
    return sz != nullptr ? sz : "";
}

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

CScreenWorld* World()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
}

CGameArea* VisibleArea()
{
    COmnGame* pGame = Game();
    return pGame != nullptr ? pGame->GetVisibleArea() : nullptr;
}

// The key table has the resource (the name's first 8 characters, upper-cased).
BOOL ResourceExists(const char* szName, WORD nType)
{
    if (g_pTessel == nullptr) {
        return FALSE;
    }
    return g_pTessel->cDimm.GetKeyTable()->FindKey(CResRef(Text(szName)), nType, TRUE) != nullptr;
}

// The picked object of the visible area; none without one.
LONG PickedObject()
{
    CGameArea* pArea = VisibleArea();
    return pArea != nullptr ? pArea->m_iPicked.load() : CGameObjectArray::INVALID_INDEX;
}

// Takes an object for writing as the console does: THREAD_ASYNCH, no time limit, retried while
// it is SHARED. The object is usable only on SUCCESS, and is given back with GiveBack.
BYTE TakeForWriting(CGameObjectArray& objects, LONG id, CGameObject** ppObject)
{
    BYTE nResult;
    do {
        nResult = objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, ppObject, -1);
    } while (nResult == CGameObjectArray::SHARED);
    return nResult;
}

void GiveBack(CGameObjectArray& objects, LONG id)
{
    objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, -1);
}

// A name copied into a variable's 32-character field (no terminator when all 32 are used).
void SetVariableName(CVariable& var, const CString& sName)
{
    memset(var.m_name, 0, sizeof(var.m_name));
    const int nLength = sName.GetLength() < 32 ? sName.GetLength() : 32;
    memcpy(var.m_name, static_cast<const char*>(sName), static_cast<size_t>(nLength));
}

// The variable table of a scope, handed to use(table) (NULL: none): GLOBAL, the game's; LOCALS,
// the picked creature's, held for writing meanwhile; any other, the loaded area of that name.
template <class TUse> void WithScopeTable(const CString& sScope, TUse use)
{
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        use(static_cast<CVariableHash*>(nullptr));
        return;
    }
    if (sScope == "GLOBAL") {
        use(&pGame->m_variables);
        return;
    }
    if (sScope == "LOCALS") {
        const LONG id = PickedObject();
        CGameObject* pObject = nullptr;
        if (id == CGameObjectArray::INVALID_INDEX
            || TakeForWriting(pGame->m_cObjectArray, id, &pObject) != CGameObjectArray::SUCCESS) {
            use(static_cast<CVariableHash*>(nullptr));
            return;
        }
        CVariableHash* pTable = nullptr;
        if (pObject != nullptr && pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
            pTable = static_cast<CGameSprite*>(pObject)->m_pLocalVariables;
        }
        use(pTable);
        GiveBack(pGame->m_cObjectArray, id);
        return;
    }
    CGameArea* pArea = pGame->GetArea(sScope);
    use(pArea != nullptr ? &pArea->m_variables : static_cast<CVariableHash*>(nullptr));
}

// Name and scope upper-cased, and the key the tables know the name by: its first 32 characters,
// the most a variable keeps, so that a longer name finds the variable it made.
void VariableKey(const char* szName, const char* szScope, CString& sName, CString& sKey, CString& sScope)
{
    sName = Text(szName);
    sName.MakeUpper();
    sKey = sName.Left(32);
    sScope = Text(szScope);
    sScope.MakeUpper();
}

} // namespace

void LuaConsoleSetSoundHook(PFN_LUACONSOLE_SOUND_PLAYED pfnHook)
{
    g_pfnSoundPlayed = pfnHook;
}

CLUAConsole* CLUAConsole::GetInstance()
{
    static CLUAConsole* s_pInstance = new CLUAConsole;
    return s_pInstance;
}

void CLUAConsole::ShowMissingResource(const char* szName)
{
    CString sText;
    sText.Format("Error File %s does not exist\n", Text(szName));
    GetInstance()->DisplayText(sText);
}

void CLUAConsole::DisplayText(const char* szText)
{
    CScreenWorld* pWorld = World();
    if (pWorld != nullptr) {
        pWorld->DisplayText(CString(""), CString(Text(szText)), -1, FALSE);
    }
}

void CLUAConsole::SetCurrentXP(long nXP)
{
    CScreenWorld* pWorld = World();
    if (pWorld != nullptr) {
        pWorld->SetCurrentXP(static_cast<LONG>(nXP));
    }
}

void CLUAConsole::CreateCreatureProcedure(const char* szCreature)
{
    const char* szName = Text(szCreature);
    // 1. The resource must exist.
    if (!ResourceExists(szName, RES_CRE)) {
        ShowMissingResource(szName);
        return;
    }
    // Without a visible area there is no place to put the creature.
    CGameArea* pArea = VisibleArea();
    if (pArea == nullptr) {
        return;
    }
    // 2. The view centre and its search-map cell.
    INT x = 0;
    INT y = 0;
    pArea->m_cOmnara.GetViewPosition(x, y);
    const RECT& rView = pArea->m_cOmnara.rViewPort;
    x += (rView.right - rView.left) / 2;
    y += (rView.bottom - rView.top) / 2;
    const CPoint ptCell(x / 16, y / 12);

    // 3. The creature from the CRE data, as a script creates one.
    const CResRef resRef(szName);
    CGameSprite* pSprite = nullptr;
    {
        CResHelper<CResCreature, RES_CRE> res;
        res.SetResRef(resRef, TRUE, TRUE);
        BYTE* pData = static_cast<BYTE*>(res.GetData());
        if (pData == nullptr) {
            return;
        }
        const LONG nSize = static_cast<LONG>(res.GetDataSize());
        // A file the reader refuses is named in its line.
        CreatureFileName::Scope named(resRef);
        pSprite = new CGameSprite(pData, nSize, 0, 0xFFFFFFFFu, 0, 0, 0x7FFFFFFF, -1, -1, 0);
        res.ReleaseData();
    }
    if (pSprite->m_id == CGameObjectArray::INVALID_INDEX || pSprite->GetAnimation() == nullptr) {
        // Refused: it already left the object table.
        delete pSprite;
        return;
    }
    // 4. Its resref.
    pSprite->SetResRef(resRef);
    // 5. Its scripting name, without leading blanks, names it in the area.
    CString sScriptName = pSprite->GetScriptName();
    sScriptName.TrimLeft(' ');
    if (!sScriptName.IsEmpty()) {
        CVariable named;
        SetVariableName(named, sScriptName);
        named.m_nValue = pSprite->m_id;
        pArea->m_namedObjects.AddKey(named);
    }
    // 6-7. The nearest open cell to the centre; its top-left pixel.
    CAnimationBase* pAnimation = pSprite->GetAnimation();
    const CPoint ptOpen
        = pArea->m_search.GetNearestOpenSquare(ptCell, CREATURE_TERRAIN_TABLE, pAnimation->GetSize(), -1);
    const CPoint ptPos(ptOpen.x * 16, ptOpen.y * 12);
    // 8. A body that can lie down goes to the back list; anything else where its animation asks.
    BYTE nList = pAnimation->GetListType();
    if ((pSprite->m_baseStats.m_generalState & STATE_DEAD) != 0 && pAnimation->CanLieDown()) {
        nList = CGameObject::LIST_BACK;
    }
    pSprite->AddToArea(pArea, ptPos, 0, nList);
}

void CLUAConsole::CreateCreature(const char* szCreature)
{
    CreateCreatureProcedure(szCreature);
}

void CLUAConsole::CreateItemProcedure(const char* szItem, short nUse1, short nUse2, short nUse3)
{
    const char* szName = Text(szItem);
    if (!ResourceExists(szName, RES_ITM)) {
        ShowMissingResource(szName);
        return;
    }
    COmnGame* pGame = Game();
    if (pGame == nullptr) {
        return;
    }
    CGameObjectArray& objects = pGame->m_cObjectArray;
    const INT nCharacters
        = pGame->m_nCharacters < COMNGAME_MAXCHARACTERS ? pGame->m_nCharacters : COMNGAME_MAXCHARACTERS;
    for (INT n = 0; n < nCharacters; n++) {
        const LONG id = pGame->m_characters[n];
        CGameObject* pObject = nullptr;
        if (TakeForWriting(objects, id, &pObject) != CGameObjectArray::SUCCESS) {
            continue;
        }
        if (pObject != nullptr && pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
            CItem** aSlots = static_cast<CGameSprite*>(pObject)->m_equipment.m_items;
            for (INT nSlot = FIRST_INVENTORY_SLOT; nSlot < FIRST_INVENTORY_SLOT + PERSONAL_INVENTORY_SIZE;
                 nSlot++) {
                if (aSlots[nSlot] == nullptr) {
                    aSlots[nSlot] = new CItem(CResRef(szName), static_cast<WORD>(nUse1),
                        static_cast<WORD>(nUse2), static_cast<WORD>(nUse3), 0, 0);
                    GiveBack(objects, id);
                    return;
                }
            }
        }
        GiveBack(objects, id);
    }
}

void CLUAConsole::CreateItem(const char* szItem, short nUse1, short nUse2, short nUse3)
{
    CreateItemProcedure(szItem, nUse1, nUse2, nUse3);
}

void CLUAConsole::PlaySound(const char* szSound, short nVolume, long nFrequency)
{
    CGameArea* pArea = VisibleArea();
    if (pArea == nullptr || g_pTessel == nullptr) {
        return;
    }
    // 1. The sound and its WAV resource, requested.
    CSound sound;
    sound.m_cResRef.SetResRef(CResRef(Text(szSound)), TRUE, TRUE);
    // 2. It plays on after the command's object is gone (a looping sound would not end).
    if (!sound.m_bLooping) {
        sound.SetFireForget(TRUE);
    }
    // 3. Channel, volume and frequency (500-Hz units).
    sound.SetChannel(0, pArea);
    sound.SetVolume(nVolume);
    sound.SetFrequency(static_cast<INT>(static_cast<LONG>(nFrequency) / 500));
    sound.m_bFrequencySet = TRUE;
    // 4. At the pointer point, one pixel lower.
    POINT ptScreen;
    g_pTessel->GetPointerPosition(ptScreen);
    CPoint ptWorld;
    pArea->m_cOmnara.ScreenToWorld(ptWorld, CPoint(ptScreen.x, ptScreen.y));
    sound.PlayAt(ptWorld.x, ptWorld.y + 1, 0, FALSE);
    if (g_pfnSoundPlayed != nullptr) {
        g_pfnSoundPlayed(sound, ptWorld.x, ptWorld.y + 1, 0);
    }
}

void CLUAConsole::AddGold(long nAmount)
{
    CScreenWorld* pWorld = World();
    if (pWorld != nullptr) {
        pWorld->AddGold(static_cast<LONG>(nAmount));
    }
}

void CLUAConsole::SetGlobal(const char* szName, const char* szScope, long nValue)
{
    CString sName;
    CString sKey;
    CString sScope;
    VariableKey(szName, szScope, sName, sKey, sScope);
    WithScopeTable(sScope, [&](CVariableHash* pTable) {
        if (pTable == nullptr) {
            return;
        }
        if (CVariable* pVariable = pTable->FindKey(sKey)) {
            pVariable->m_nValue = static_cast<LONG>(nValue);
            return;
        }
        CVariable variable;
        SetVariableName(variable, sKey);
        variable.m_nValue = static_cast<LONG>(nValue);
        pTable->AddKey(variable);
    });
}

void CLUAConsole::GetGlobal(const char* szName, const char* szScope)
{
    CString sName;
    CString sKey;
    CString sScope;
    VariableKey(szName, szScope, sName, sKey, sScope);
    const CString sHeading = "Global: " + sName + " " + sScope;
    CString sText = sHeading;
    WithScopeTable(sScope, [&](CVariableHash* pTable) {
        if (pTable == nullptr) {
            return;
        }
        if (CVariable* pVariable = pTable->FindKey(sKey)) {
            sText.Format(
                "%s set to %d", static_cast<const char*>(sHeading), static_cast<int>(pVariable->m_nValue));
        } else {
            sText = sHeading + "Does not exist";
        }
    });
    DisplayText(sText);
}

void CLUAConsole::StrrefOn()
{
    g_bStrrefOn = 1;
}

void CLUAConsole::StrrefOff()
{
    g_bStrrefOn = 0;
}

void CLUAConsole::EnableCheatKeys(int bEnable)
{
    CScreenWorld* pWorld = World();
    if (pWorld != nullptr) {
        pWorld->m_bDebugMode = bEnable;
    }
}

void CLUAConsole::SetWaterAlpha(long nAlpha)
{
    // Read as unsigned: negative values are large and end at 255 too.
    const DWORD nValue = static_cast<DWORD>(nAlpha);
    COmnara::m_nWaterAlpha.store(nValue > 255 ? 255 : static_cast<LONG>(nValue), std::memory_order_relaxed);
}

void CLUAConsole::AdvanceRealTime(long nTicks)
{
    COmnGame* pGame = Game();
    if (pGame != nullptr) {
        pGame->m_nRealTime += static_cast<DWORD>(nTicks);
    }
}

void CLUAConsole::LogSet(const char* szText)
{
    // The text is never a format.
    if (g_bLoggingOn) {
        g_logLine.Format("%s\n", Text(szText));
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

void CLUAConsole::LogMessages(int bEnable)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.m_nTraceMessages = bEnable;
    }
}
