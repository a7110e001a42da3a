// CScreenWorld: the debug chords (see the header's "debug keys" block). They are on while
// [Program Options] "Debug Mode" is set; the key dispatch (CScreenWorld_Keys.cpp) hands every key
// that arrives with Ctrl held to OnDebugKey and then drops the frame's remaining keys.
//
// Game-loop thread. The leader is the selection group's leader, the picked object the visible
// area's object under the pointer, the cursor point the area point under the pointer ((-1, -1)
// outside the viewport). Orders and effects go out as game messages, so that they reach the
// machine that controls their object; messages for no object go to the id -1, which names none.
// The toggles that the main thread reads are written as relaxed atomics: the trigger outlines
// (COmnGame::m_bShowTriggerRegions, also called m_bShowTriggers), the font flag (the application's
// text toggle m_nTextToggle, also called m_bDebugFontFlag), the FX outlines (the current video
// mode's m_bDrawFXBounds, also called m_bOutlineFX) and the frame-rate overlay (its
// m_bShowFrameRates).
#include "CScreenWorld.h"

#include <atomic>

#include "CAIAction.h"
#include "CAIGroup.h"
#include "CAnimationBase.h"
#include "CDimm.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CKeyTable.h"
#include "CKeyTableEntry.h"
#include "CMessageAddAction.h"
#include "CMessageAddEffect.h"
#include "CMessageSetDirection.h"
#include "COmnGame.h"
#include "CScreenChapter.h"
#include "CTavrelTessel.h"
#include "CUIControlEditConsole.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "CVisualEffect.h"
#include "SessionServices.h"
#include "afx/CPtrList.h"
#include "win32/Ini.h"
#include "win32/VirtualKeys.h"

BYTE g_nWildSurgeOverride = 0;

const CScreenWorld::SDebugSequence CScreenWorld::DEBUG_SEQUENCES[CScreenWorld::DEBUG_SEQUENCE_COUNT] = {
    { "Sequence Pause", 6 },
    { "Sequence Ready", 7 },
    { "Sequence Attack - Slash", 11 },
    { "Sequence Attack - Backslash", 12 },
    { "Sequence Attack - Jab", 13 },
    { "Sequence Attack - Shoot", 8 },
    { "Sequence Damage", 4 },
    { "Sequence Die", 5 },
    { "Sequence Sleep", 16 },
    { "Sequence Awake", 1 },
    { "Sequence Conjure", 3 },
    { "Sequence Cast", 2 },
};

namespace {

constexpr WORD RESTYPE_VVC = 1019;

// Effect ids of the chords.
constexpr WORD EFFECT_DAMAGE = 12;
constexpr WORD EFFECT_DEATH = 13;
constexpr WORD EFFECT_HEAL = 17;
constexpr WORD EFFECT_COLOR_PULSE_ALL = 50;
constexpr WORD EFFECT_MOVEMENT_RATE = 126;
constexpr WORD EFFECT_REMOVE_MOVEMENT_RATE = 163;
// Actions of the chords.
constexpr SHORT ACTION_NONE = 0;
constexpr SHORT ACTION_DIALOG = 19;
constexpr SHORT ACTION_LEAVE_PARTY = 21;
constexpr SHORT ACTION_JUMP_TO_POINT = 48;
constexpr SHORT ACTION_WAIT = 83;
constexpr SHORT ACTION_FADE_TO_BLACK = 202;
constexpr SHORT ACTION_FADE_FROM_BLACK = 203;
// The flag word bit that a record's timing bit 0x200 gives an effect at creation.
constexpr DWORD EFFECT_FLAG_TIMING_200 = 0x2;

// The viewport flash of Ctrl+N: 90 renders down to 30, red 128.
constexpr SHORT FLASH_COUNTER = 90;
constexpr SHORT FLASH_THRESHOLD = 30;
constexpr DWORD FLASH_COLOR = 0x80;
// One game hour in ticks.
constexpr DWORD GAME_HOUR = 4500;
// The surge override runs 2, 4, ... 200, then 0.
constexpr INT SURGE_OVERRIDE_MAX = 201;
// The sight of Ctrl+E after 1.
constexpr INT VISUAL_RANGE_WRAP = 24;
// The text screen of Ctrl+C.
const char* const CHAPTER_TEXT = "Verrast";

COmnGame* DebugGame() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

void Show(CScreenWorld& world, const CString& sText) { world.DisplayText(CString(), sText, -1, FALSE); }

LONG PickedObject(CGameArea* pArea)
{
    return pArea != nullptr ? pArea->m_iPicked.load() : CGameObjectArray::INVALID_INDEX;
}

CPoint CursorPoint(CGameArea* pArea)
{
    if (pArea == nullptr) {
        return CPoint(-1, -1);
    }
    const POINT pt = CUIManager::GetMousePosition();
    CPoint ptArea;
    pArea->m_cOmnara.ScreenToWorld(ptArea, CPoint(pt.x, pt.y));
    return ptArea;
}

// Scoped access to one object, retried while another logical thread holds it (bounded, as the
// object table's busy retries are); Object() is NULL when it could not be had.
class CDebugAccess {
public:
    CDebugAccess(CGameObjectArray& objects, LONG id, BOOL bDeny)
        : m_objects(objects)
        , m_id(id)
        , m_bDeny(bDeny)
    {
        if (id == CGameObjectArray::INVALID_INDEX) {
            return;
        }
        const BYTE rc = bDeny ? objects.GetDenyWhileBusy(id, CGameObjectArray::THREAD_ASYNCH, &m_pObject)
                              : objects.GetShareWhileBusy(id, CGameObjectArray::THREAD_ASYNCH, &m_pObject);
        if (rc != CGameObjectArray::SUCCESS) {
            m_pObject = nullptr;
        }
    }
    ~CDebugAccess()
    {
        if (m_pObject == nullptr) {
            return;
        }
        if (m_bDeny) {
            m_objects.ReleaseDeny(m_id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        } else {
            m_objects.ReleaseShare(m_id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }
    CDebugAccess(const CDebugAccess&) = delete;
    CDebugAccess& operator=(const CDebugAccess&) = delete;

    CGameObject* Object() const { return m_pObject; }
    CGameSprite* Sprite() const
    {
        return m_pObject != nullptr && m_pObject->GetObjectType() == CGameObject::TYPE_SPRITE
            ? static_cast<CGameSprite*>(m_pObject)
            : nullptr;
    }

private:
    CGameObjectArray& m_objects;
    LONG m_id;
    BOOL m_bDeny;
    CGameObject* m_pObject = nullptr;
};

// A new effect from a 48-byte item-effect record with the given fields (no source or target).
CGameEffect* NewEffect(WORD nId, LONG nParam1, LONG nParam2, WORD nTiming, DWORD nDuration)
{
    ITEM_EFFECT item;
    CGameEffect::ClearItemEffect(&item, nId);
    item.param1 = nParam1;
    item.param2 = nParam2;
    item.timing = nTiming;
    item.duration = nDuration;
    return CGameEffect::CreateEffect(&item, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
}

void SendEffect(LONG id, CGameEffect* pEffect)
{
    if (pEffect != nullptr) {
        SessionServices::SendGameMessage(new CMessageAddEffect(id, id, pEffect, 0));
    }
}

void SendAction(LONG id, const CAIAction& action)
{
    SessionServices::SendGameMessage(new CMessageAddAction(action, id, id));
}

// The names of the key table's VVC entries, in the table's order; the list is freed here.
std::vector<CString> VisualEffectNames()
{
    std::vector<CString> aNames;
    CKeyTable* pTable = g_pTessel != nullptr ? g_pTessel->cDimm.GetKeyTable() : nullptr;
    CPtrList* pList = pTable != nullptr ? pTable->GetEntriesOfType(RESTYPE_VVC) : nullptr;
    if (pList == nullptr) {
        return aNames;
    }
    POSITION pos = pList->GetHeadPosition();
    while (pos != nullptr) {
        const auto* pEntry = static_cast<const CKeyTableEntry*>(pList->GetNext(pos));
        aNames.emplace_back(pEntry->m_resRef.GetTerminated().c_str());
    }
    delete pList;
    return aNames;
}

CUIControlEditConsole* ConsoleLine(CUIManager& manager)
{
    CUIPanel* pPanel = manager.GetPanel(CScreenWorld::PANEL_CONSOLE);
    return pPanel != nullptr ? dynamic_cast<CUIControlEditConsole*>(pPanel->GetControl(0)) : nullptr;
}

} // namespace

void CScreenWorld::OnDebugKey(BYTE nKey)
{
    COmnGame* pGame = DebugGame();
    if (pGame == nullptr) {
        return;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    CAIGroup* pGroup = pGame->GetGroup();
    CGameArea* pArea = pGame->GetVisibleArea();
    CString sText;

    switch (nKey) {
    case VK_TAB:
        OnFixedKey(VK_TAB);
        break;
    case VK_SPACE:
        ToggleConsoleInput();
        break;
    case '1':
    case '6':
    case '7':
        // The debug animation step (named GetDebugAnimationName by these keys).
        pGame->OnDebugAnimationKey(nKey);
        break;
    case '2':
    case '3': {
        // Screen fade: the group stops, its leader runs the fade action.
        const CAIAction fade(nKey == '2' ? ACTION_FADE_TO_BLACK : ACTION_FADE_FROM_BLACK, CPoint(-1, -1), 0, 0);
        pGroup->GroupAction(CAIAction(ACTION_NONE, CPoint(-1, -1), 0, 0), TRUE, &fade);
        break;
    }
    case '4':
        pGame->m_bShowTriggerRegions.store(
            pGame->m_bShowTriggerRegions.load(std::memory_order_relaxed) == 0 ? 1 : 0, std::memory_order_relaxed);
        break;
    case '5': {
        const CDebugAccess access(objects, PickedObject(pArea), FALSE);
        CGameSprite* pSprite = access.Sprite();
        CAnimationBase* pAnimation = pSprite != nullptr ? pSprite->GetAnimation() : nullptr;
        if (pAnimation == nullptr) {
            break;
        }
        CString sBody;
        CString sWeapon;
        CString sShield;
        CString sHelmet;
        if (pAnimation->GetCurrentResRefs(sBody, sWeapon, sShield, sHelmet)) {
            sText.Format("Base Res Ref: %s", static_cast<const char*>(sBody));
            const std::pair<const char*, const CString*> aParts[] = {
                { ", Weapon: %s", &sWeapon }, { ", Shield: %s", &sShield }, { ", Helmet: %s", &sHelmet }
            };
            for (const auto& part : aParts) {
                if (!part.second->IsEmpty()) {
                    CString sPart;
                    sPart.Format(part.first, static_cast<const char*>(*part.second));
                    sText += sPart;
                }
            }
            Show(*this, sText);
        }
        SHORT nSequence = 0;
        SHORT nFrame = 0;
        if (pAnimation->GetCurrentSequenceAndFrame(nSequence, nFrame)) {
            sText.Format("Sequence: %d, Frame: %d", static_cast<int>(nSequence), static_cast<int>(nFrame));
            Show(*this, sText);
        }
        break;
    }
    case '8':
        // The font debug flag (the application's text toggle).
        if (g_pTavrelTessel != nullptr) {
            std::atomic_ref<LONG> toggle(g_pTavrelTessel->m_nTextToggle);
            toggle.store(~toggle.load(std::memory_order_relaxed), std::memory_order_relaxed);
        }
        m_cUIManager.InvalidateRect(nullptr);
        break;
    case '9':
        // The viewport draws with the application's current mode; its own pointer to it is the
        // render pass's, so the mode is asked of the application here.
        if (pArea != nullptr && g_pTessel->GetCurrentVideoMode() != nullptr) {
            std::atomic_ref<BOOL> outline(g_pTessel->GetCurrentVideoMode()->m_bDrawFXBounds);
            outline.store(~outline.load(std::memory_order_relaxed), std::memory_order_relaxed);
        }
        break;
    case 'A': {
        const SDebugSequence& entry = DEBUG_SEQUENCES[m_nDebugSequence];
        const CDebugAccess access(objects, pGroup->GetGroupLeader(), TRUE);
        if (CGameSprite* pLeader = access.Sprite()) {
            pLeader->SetSequence(entry.nSequence);
            pLeader->m_bSequenceTest = TRUE;
            Show(*this, CString(entry.szName));
        }
        break;
    }
    case 'B': {
        m_nDebugCounter = static_cast<BYTE>(m_nDebugCounter + 1);
        if (m_nDebugCounter > DEBUG_SPEED_MAX) {
            m_nDebugCounter = 0;
        }
        sText.Format("Speed %d", static_cast<int>(m_nDebugCounter));
        Show(*this, sText);
        const LONG id = PickedObject(pArea);
        SendEffect(id, NewEffect(EFFECT_REMOVE_MOVEMENT_RATE, 0, 1, 1, 0));
        SendEffect(id, NewEffect(EFFECT_MOVEMENT_RATE, m_nDebugCounter, 0, 4, 1));
        break;
    }
    case 'C':
        if (g_pTavrelTessel != nullptr && g_pTavrelTessel->m_pEngineChapter != nullptr) {
            g_pTavrelTessel->m_pEngineChapter->StartText(CString(CHAPTER_TEXT));
            SelectEngine(g_pTavrelTessel->m_pEngineChapter);
        }
        break;
    case 'D': {
        CVidMode* pMode = g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
        if (pMode != nullptr) {
            std::atomic_ref<BOOL> rates(pMode->m_bShowFrameRates);
            rates.store(rates.load(std::memory_order_relaxed) ? FALSE : TRUE, std::memory_order_relaxed);
        }
        break;
    }
    case 'E': {
        const CDebugAccess access(objects, pGroup->GetGroupLeader(), TRUE);
        if (CGameSprite* pLeader = access.Sprite()) {
            INT nRange = pLeader->GetVisualRange() / 32 - 1;
            if (nRange < 1) {
                nRange = VISUAL_RANGE_WRAP;
            }
            pLeader->SetVisualRange(static_cast<BYTE>(nRange));
        }
        break;
    }
    case 'F': {
        m_nDebugCounter = static_cast<BYTE>(m_nDebugCounter + 1);
        if (m_nDebugCounter > DEBUG_FACING_MAX) {
            m_nDebugCounter = 0;
        }
        const LONG idLeader = pGroup->GetGroupLeader();
        SessionServices::SendGameMessage(new CMessageSetDirection(m_nDebugCounter, idLeader, idLeader));
        break;
    }
    case 'G':
        Show(*this, CString("The Following Areas are Loaded"));
        for (INT nArea = 0; nArea < COMNGAME_MAX_AREAS; nArea++) {
            if (CGameArea* pLoaded = pGame->m_gameAreas[nArea]) {
                Show(*this, CString(pLoaded->m_resRef.GetTerminated().c_str()));
            }
        }
        break;
    case 'H':
        if (GetPrivateProfileInt("Game Options", "WILD SURGE KEYS", 0, g_pTavrelTessel->GetIniFileName()) != 0) {
            INT nOverride = g_nWildSurgeOverride + 2;
            if (nOverride > SURGE_OVERRIDE_MAX) {
                nOverride = 0;
            }
            g_nWildSurgeOverride = static_cast<BYTE>(nOverride);
            sText.Format("Surge Number %d", static_cast<int>(g_nWildSurgeOverride / 2));
            Show(*this, sText);
        }
        break;
    case 'I': {
        m_bBanterForced = TRUE;
        const std::vector<CString> aNames = VisualEffectNames();
        m_nDebugCounter = static_cast<BYTE>(m_nDebugCounter + 1);
        if (m_nDebugCounter >= aNames.size()) {
            m_nDebugCounter = 0;
        }
        if (m_nDebugCounter < aNames.size()) {
            Show(*this, aNames[m_nDebugCounter]);
        }
        break;
    }
    case 'J': {
        const CPoint ptCursor = CursorPoint(pArea);
        pGroup->AddEffectToAll(NewEffect(EFFECT_COLOR_PULSE_ALL, static_cast<LONG>(0xFFFFFF00u), 0x1E0000, 0, 0));
        pGroup->GroupAction(CAIAction(ACTION_JUMP_TO_POINT, ptCursor, 0, 0), TRUE, nullptr);
        pGroup->GroupAction(CAIAction(ACTION_WAIT, 30), FALSE, nullptr);
        break;
    }
    case 'K': {
        const LONG id = PickedObject(pArea);
        const CDebugAccess access(objects, id, FALSE);
        CGameObject* pObject = access.Object();
        if (pObject == nullptr) {
            break;
        }
        BOOL bAllowed = TRUE;
        if (SessionServices::InSession()
            && pObject->m_remotePlayerId != static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID())) {
            // This machine's player's permissions, as the game object keeps them.
            bAllowed = pGame->m_singlePlayerPermissions.GetPermission(CGamePermission::LEADER);
        }
        if (bAllowed) {
            SendAction(id, CAIAction(ACTION_LEAVE_PARTY));
        }
        break;
    }
    case 'L': {
        const std::vector<CString> aNames = VisualEffectNames();
        if (m_nDebugCounter >= aNames.size()) {
            m_nDebugCounter = 0;
        }
        if (m_nDebugCounter < aNames.size() && pArea != nullptr) {
            Show(*this, aNames[m_nDebugCounter]);
            const CPoint ptCursor = CursorPoint(pArea);
            CVisualEffect::CreateVisualEffect(
                aNames[m_nDebugCounter], pArea, ptCursor, pGame->m_characters[0], ptCursor, 32, FALSE, -1);
        }
        break;
    }
    case 'M':
        if (m_bConsoleInputActive == 0) {
            // Set as Ctrl+Space sets it (all bits), so that its bitwise toggle closes the line.
            m_bConsoleInputActive = 0xFF;
            StartConsoleInput();
            if (CUIControlEditConsole* pConsole = ConsoleLine(m_cUIManager)) {
                // The next line entered goes to the picked object's dump (the area's with none).
                pConsole->m_bDebugDump = 1;
                pConsole->m_nDebugObjectId = PickedObject(pArea);
            }
        } else {
            m_bConsoleInputActive = 0;
            if (GetTopPopupId() == static_cast<LONG>(PANEL_CONSOLE)) {
                StopConsoleInput();
            }
        }
        break;
    case 'N':
        if (pArea != nullptr) {
            pArea->SetViewportFlash(FLASH_COUNTER, FLASH_THRESHOLD, FLASH_COLOR);
        }
        break;
    case 'O':
        if (g_pTessel != nullptr) {
            g_pTessel->cDimm.DumpMemoryStats();
        }
        break;
    case 'P':
        m_nScrollFollowId = PickedObject(pArea);
        break;
    case 'Q':
        SendAction(PickedObject(pArea), CAIAction(ACTION_DIALOG));
        break;
    case 'R':
        SendEffect(PickedObject(pArea), NewEffect(EFFECT_HEAL, 200, 0x30000, 0, 0));
        break;
    case 'S':
        m_nDebugSequence = static_cast<SHORT>(m_nDebugSequence + 1);
        if (m_nDebugSequence >= DEBUG_SEQUENCE_COUNT) {
            m_nDebugSequence = 0;
        }
        Show(*this, CString(DEBUG_SEQUENCES[m_nDebugSequence].szName));
        break;
    case 'T': {
        CTimerWorld& timer = pGame->GetWorldTimer();
        timer.m_gameTime.fetch_add(GAME_HOUR);
        timer.UpdateDayNight();
        break;
    }
    case 'U':
        m_nContainerHighlightDelay = m_pVirtualKeys[KEY_QUOTE_ENTRY].m_nRepeatDelay + 1;
        break;
    case 'X': {
        const CPoint pt = CursorPoint(pArea);
        sText.Format("Mouse Position:%ld,%ld  Tile Position:%ld,%ld  Search Square:%ld,%ld", pt.x, pt.y, pt.x / 64,
            pt.y / 64, pt.x / 16, pt.y / 12);
        sText += " Area: ";
        if (pArea != nullptr) {
            sText += pArea->m_resRef.GetTerminated().c_str();
        }
        Show(*this, sText);
        break;
    }
    case 'Y': {
        const LONG id = PickedObject(pArea);
        const BOOL bShift = GetShiftKey() != 0;
        const LONG aDamage[] = { 0x400000, 0x80000, 0x20000 };
        for (const LONG nKind : aDamage) {
            CGameEffect* pEffect = NewEffect(EFFECT_DAMAGE, 1149, bShift ? 8 : nKind, 0, 0);
            if (pEffect != nullptr) {
                pEffect->m_effectFlags |= EFFECT_FLAG_TIMING_200;
            }
            SendEffect(id, pEffect);
        }
        CGameEffect* pDeath = NewEffect(EFFECT_DEATH, 49, 8, 0, 0);
        if (pDeath != nullptr) {
            pDeath->m_effectFlags |= EFFECT_FLAG_TIMING_200;
        }
        SendEffect(id, pDeath);
        break;
    }
    default:
        break;
    }
}
