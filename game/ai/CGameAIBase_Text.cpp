// CGameAIBase: lines of the talk table said by an object (in the message window, as floating text,
// with or without the speaker's name, and once with the voice while the action waits), the
// chapter and text screens, and the dispatch of the item, text and chapter actions. Game-loop
// thread, inside the acting object's pass.
#include "../creature/SwingRules.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageHandler.h"
#include "CMessagePlaySound.h"
#include "COmnGame.h"
#include "CScreenChapter.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "SessionServices.h"
#include "StatusShares.h"
#include "TsAssert.h"

#include <cstdint>
#include <cstring>

namespace {

using StatusShares::Game;

// Text colours: a creature's line, any other line (and every line of a speaker outside the
// party's allegiance).
constexpr COLORREF TEXT_COLOUR_CREATURE = 0xD7C8A0;
constexpr COLORREF TEXT_COLOUR_OTHER = 0xFFB4B4;
constexpr BYTE TEXT_EA_PC = 2;
// The flag of an identified item.
constexpr DWORD TEXT_ITEM_IDENTIFIED = 0x1;
// The channel of the acting object's own voice.
constexpr INT TEXT_VOICE_CHANNEL = 6;
// Ticks 311 waits for a line without a voice.
constexpr SHORT TEXT_WAIT_TICKS = 100;

// Takes over the message, which must come from new. It is queued or deleted here, so the caller
// must not touch it afterwards.
void TextSend(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// The speaker's name and colours.
struct SLine {
    // The value -1 stands for a line without a speaker's name. It stays that way for every target
    // that is not a creature.
    STRREF name = static_cast<STRREF>(-1);
    COLORREF nameColour = 0;
    COLORREF textColour = TEXT_COLOUR_OTHER;
    STR_RES text;
};

// Name, colours and the fetched text (leading white space removed) of the line the action says.
void PrepareLine(CGameAIBase& target, STRREF strText, SLine& line)
{
    if (target.GetObjectType() == CGameObject::TYPE_SPRITE) {
        CGameSprite& sprite = static_cast<CGameSprite&>(target);
        line.name = static_cast<STRREF>(sprite.GetNameRef());
        line.nameColour = SwingRules::FeedbackNameColor(sprite);
        line.textColour = TEXT_COLOUR_CREATURE;
    }
    if (g_pTavrelTessel != nullptr) {
        // Without the application object the text stays empty, which the callers treat as nothing
        // to say.
        g_pTavrelTessel->m_cTlkTable.Fetch(strText, line.text);
    }
    // Trimming comes before the callers' empty test, so a line made only of white space is not
    // shown.
    line.text.szText.TrimLeft();
    // Must follow the creature branch because it overrides the text colour set there. A creature
    // whose m_ea is not 2 keeps its name and name colour but gets the other text colour.
    if (target.GetAIType().m_ea != TEXT_EA_PC) {
        line.textColour = TEXT_COLOUR_OTHER;
    }
}

// Sends the string reference, not the fetched text. The text in the line serves the callers only
// for the empty test and the voice name.
void SendLine(CGameAIBase& speaker, CGameAIBase& target, const SLine& line, STRREF strText, BYTE bFloating,
    BYTE bPlaySound)
{
    auto* pMessage = new CMessageDisplayTextRef(
        line.name, strText, line.nameColour, line.textColour, -1, speaker.m_id, target.m_id);
    // Both flags must be set before the message is sent, since it no longer belongs to this
    // function afterwards.
    pMessage->m_bFloatingText = bFloating;
    pMessage->m_bPlaySound = bPlaySound;
    TextSend(pMessage);
}

CScreenChapter* ChapterScreen()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineChapter : nullptr;
}

// The text's name in an 8-byte buffer padded with zeros.
void NameBuffer(const CString& sName, BYTE (&buffer)[CResRef::SIZE])
{
    memset(buffer, 0, sizeof(buffer));
    // A five-letter name leaves three zero bytes, and a longer one is cut at eight. With eight
    // letters or more there is no terminating zero, so the buffer must not be read as a C string.
    const INT nLength = sName.GetLength() < CResRef::SIZE ? sName.GetLength() : CResRef::SIZE;
    memcpy(buffer, static_cast<const char*>(sName), static_cast<size_t>(nLength));
}

// Both handlers need the chapter screen and the game: a missing one is a broken invariant.
BOOL ChapterInvariants(CScreenChapter* pChapter, COmnGame* pGame)
{
    // A failed check is reported, and the action then ends as done, so the script does not keep
    // repeating it.
    if (pChapter == nullptr) {
        AssertionFailed(__LINE__, "CGameAIBaseActions", "pChapter != NULL", nullptr);
        return FALSE;
    }
    if (pGame == nullptr) {
        AssertionFailed(__LINE__, "CGameAIBaseActions", "pGame != NULL", nullptr);
        return FALSE;
    }
    return TRUE;
}

// Shows the chapter screen in a single-player game.
void SelectChapterScreen(CScreenChapter* pChapter)
{
    // The switch goes through the engine that is active now. Without one, the chapter screen has
    // been prepared but is not brought up.
    CEngine* pActive = g_pTessel != nullptr ? g_pTessel->m_pActiveEngine : nullptr;
    if (pActive != nullptr) {
        pActive->SelectEngine(pChapter);
    }
}

} // namespace

// ---- lines ----------------------------------------------------------------------------------------

SHORT CGameAIBase::DisplayString(CGameAIBase* pTarget)
{
    if (pTarget == nullptr) {
        return ACTION_FAILED;
    }
    const SHORT nId = m_curAction.m_actionID;
    SLine line;
    // Fills in the holder's own name first; the action ids below then remove or replace it.
    PrepareLine(*pTarget, static_cast<STRREF>(m_curAction.m_specificID), line);
    if (pTarget->GetObjectType() == TYPE_SPRITE) {
        // These two actions show the line without a name. Targets that are not creatures need no
        // such step, as their name is already -1.
        if (nId == 262 || nId == 346) {
            line.name = static_cast<STRREF>(-1);
        } else if (nId == 292 && !m_curAction.m_string1.IsEmpty()) {
            // The item's identified name in place of the holder's.
            CItem item(CResRef(m_curAction.m_string1), 0, 0, 0, 0, 0);
            // The item is a temporary made only to look up its name. Setting the flag on it makes
            // the lookup give the identified name and leaves the item that is carried unchanged.
            item.SetFlags(item.GetFlags() | TEXT_ITEM_IDENTIFIED);
            line.name = item.GetNameStrRef();
        }
    }
    // A line without text counts as said: the action is done, not failed, and no message goes out.
    if (line.text.szText.IsEmpty()) {
        return ACTION_DONE;
    }
    // The type tested is that of the acting object, not of the target. A region running 151 gets
    // floating text, while a creature running 151 does not; 269, 342 and 346 float for both.
    const BYTE bFloating = GetObjectType() != TYPE_SPRITE || nId == 269 || nId == 342 || nId == 346 ? 1 : 0;
    SendLine(*this, *pTarget, line, static_cast<STRREF>(m_curAction.m_specificID), bFloating, 1);
    return ACTION_DONE;
}

// Runs once per pass of the action. The first pass starts the voice and shows the text, and later
// passes only check whether the wait is over. A target that disappears meanwhile makes the action
// fail.
SHORT CGameAIBase::DisplayStringWait(CGameAIBase* pTarget)
{
    if (pTarget == nullptr) {
        return ACTION_FAILED;
    }
    if (m_actionCount <= 0) {
        SLine line;
        PrepareLine(*pTarget, static_cast<STRREF>(m_curAction.m_specificID), line);
        const CResRef voice = line.text.GetSoundName();
        if (!voice.IsEmpty()) {
            // The sound is loaded again only when the name differs from the one it already holds.
            if (!(m_sound.m_cResRef.GetResRef() == voice)) {
                m_sound.m_cResRef.SetResRef(voice, TRUE, TRUE);
            }
            m_sound.SetChannel(TEXT_VOICE_CHANNEL, pTarget->GetArea());
            m_sound.Play(FALSE);
            // Marks in the action itself that a voice was started. Later passes read this field to
            // choose between waiting for the sound and counting ticks.
            m_curAction.m_specificID2 = 1;
            TextSend(new CMessagePlaySound(voice, FALSE, m_id, pTarget->m_id));
        }
        if (!line.text.szText.IsEmpty()) {
            // Sent as floating text with the sound flag off, because the voice has already been
            // started above.
            SendLine(*this, *pTarget, line, static_cast<STRREF>(m_curAction.m_specificID), 1, 0);
        }
        // The first pass never finishes the action, even when there was neither voice nor text.
        return ACTION_NORMAL;
    }
    COmnGame* pGame = Game();
    // A voice can be waited for only if it can be heard: dialogue volume above zero, sound
    // switched on and the mixer not released. Otherwise the tick count decides, so a muted game
    // still leaves time to read.
    const BOOL bVoices = pGame != nullptr && pGame->m_cOptions.m_soundDialogVolume != 0
        && g_pTessel != nullptr && g_pTessel->cSoundMixer.m_bSoundOn && !g_pTessel->cSoundMixer.m_bReleased;
    if (bVoices && m_curAction.m_specificID2 != 0) {
        return m_sound.IsSoundPlaying(FALSE) ? ACTION_NORMAL : ACTION_DONE;
    }
    // Passes with a count of 1 to 100 keep waiting, and 101 ends the action.
    return m_actionCount <= TEXT_WAIT_TICKS ? ACTION_NORMAL : ACTION_DONE;
}

// ---- chapters and text screens --------------------------------------------------------------------

SHORT CGameAIBase::IncrementChapter()
{
    CScreenChapter* pChapter = ChapterScreen();
    COmnGame* pGame = Game();
    if (!ChapterInvariants(pChapter, pGame)) {
        return ACTION_DONE;
    }
    CVariable* pChapterVariable = pGame->m_variables.FindKey(COMNGAME_CHAPTER);
    const LONG nChapter = pChapterVariable != nullptr ? pChapterVariable->m_nValue : 0;
    // The client leaves its own variable and counters alone. With the variable at 2 it asks for
    // chapter 3.
    if (SessionServices::IsClient()) {
        g_pTavrelTessel->m_cTavrelMessage.RequestChapter(
            static_cast<BYTE>(nChapter + 1), CResRef(m_curAction.m_string1));
        return ACTION_DONE;
    }
    CGameObjectArray& objects = pGame->m_cObjectArray;
    // The chapter's counters of every global creature, then of every party member.
    for (POSITION pos = pGame->m_lstGlobalCreatures.GetHeadPosition(); pos != nullptr;) {
        // The list stores ids in its pointer slots, so the entry is cast back to a number and
        // never dereferenced. GetNext also moves pos on, which is why the loop header has no step.
        const LONG id
            = static_cast<LONG>(reinterpret_cast<intptr_t>(pGame->m_lstGlobalCreatures.GetNext(pos)));
        CGameObject* pObject = nullptr;
        BYTE rc;
        do {
            // The counters are changed, so exclusive access is needed. The call is repeated while
            // others share the object; any other failure skips this creature.
            rc = objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        } while (rc == CGameObjectArray::SHARED);
        if (rc == CGameObjectArray::SUCCESS) {
            if (pObject->GetObjectType() == TYPE_SPRITE) {
                static_cast<CGameSprite*>(pObject)->m_cStatistics.ResetChapterKills();
            }
            objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }
    // Limits the loop to the size of the portrait array, whatever the character count says.
    const SHORT nMembers
        = pGame->m_nCharacters < COMNGAME_MAXCHARACTERS ? pGame->m_nCharacters : COMNGAME_MAXCHARACTERS;
    for (SHORT n = 0; n < nMembers; n++) {
        const LONG id = pGame->m_characterPortraits[n];
        CGameObject* pObject = nullptr;
        BYTE rc;
        do {
            // This loop also repeats on DENIED, so a party member is skipped only for other
            // failures, such as an id that no longer resolves.
            rc = objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
        if (rc == CGameObjectArray::SUCCESS) {
            if (pObject->GetObjectType() == TYPE_SPRITE) {
                static_cast<CGameSprite*>(pObject)->m_cStatistics.ResetChapterKills();
            }
            objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }
    // A missing variable is not made.
    if (pChapterVariable != nullptr) {
        pChapterVariable->m_nValue++;
    }
    // Read again after the increment, so a host starts the new chapter: 2 becomes 3 and 3 is sent.
    // Without the variable the number is 0.
    const LONG nNow = pChapterVariable != nullptr ? pChapterVariable->m_nValue : 0;
    if (SessionServices::IsHost()) {
        BYTE buffer[CResRef::SIZE];
        NameBuffer(m_curAction.m_string1, buffer);
        pChapter->StartChapterMultiplayerHost(static_cast<BYTE>(nNow), CResRef(buffer));
        return ACTION_DONE;
    }
    // In a single-player game an empty name still advances the chapter and resets the counters;
    // only the screen is left out. The host branch above does not make this test.
    if (m_curAction.m_string1.IsEmpty()) {
        return ACTION_DONE;
    }
    // The screen gets its content before it is made the active one.
    pChapter->StartChapter(CResRef(m_curAction.m_string1));
    SelectChapterScreen(pChapter);
    return ACTION_DONE;
}

// Takes the same three routes as the chapter action (client request, host start, local screen) but
// touches no variable or counter, so running it again changes no chapter state.
SHORT CGameAIBase::ShowTextScreen()
{
    CScreenChapter* pChapter = ChapterScreen();
    if (!ChapterInvariants(pChapter, Game())) {
        return ACTION_DONE;
    }
    if (SessionServices::IsClient()) {
        g_pTavrelTessel->m_cTavrelMessage.RequestText(CResRef(m_curAction.m_string1));
        return ACTION_DONE;
    }
    if (SessionServices::IsHost()) {
        BYTE buffer[CResRef::SIZE];
        NameBuffer(m_curAction.m_string1, buffer);
        pChapter->StartTextMultiplayerHost(CResRef(buffer));
        return ACTION_DONE;
    }
    // An empty name shows nothing in a single-player game, and the action still counts as done.
    if (m_curAction.m_string1.IsEmpty()) {
        return ACTION_DONE;
    }
    pChapter->StartText(m_curAction.m_string1);
    SelectChapterScreen(pChapter);
    return ACTION_DONE;
}

// ---- dispatch -------------------------------------------------------------------------------------

BOOL CGameAIBase::ExecuteItemTextAction(SHORT nActionId, SHORT& nResult)
{
    // Bit 0 of the object type marks the objects that derive from CGameAIBase, and the cast
    // depends on it. Other objects become null, which the display actions report as failed.
    auto scripted = [](CGameObject* pObject) -> CGameAIBase* {
        return pObject != nullptr && (pObject->GetObjectType() & 1) != 0 ? static_cast<CGameAIBase*>(pObject)
                                                                         : nullptr;
    };
    // nResult is written only for the ids listed here. When the method returns FALSE the caller
    // must not use it.
    switch (nActionId) {
    case 82:
    case 256:
        nResult = CreateItem();
        return TRUE;
    case 140:
        // 140 passes no target, while 278 below hands over the creature it resolved.
        nResult = GiveNewItem(nullptr);
        return TRUE;
    case 116:
    case 188:
    case 193:
    case 204:
        nResult = TakePartyItems();
        return TRUE;
    case 220:
    case 226:
        nResult = TakePartyItemList();
        return TRUE;
    case 161:
        nResult = IncrementChapter();
        return TRUE;
    case 199:
        nResult = ShowTextScreen();
        return TRUE;
    case 278:
    case 151:
    case 262:
    case 269:
    case 342:
    case 346:
    case 311: {
        // The holder keeps the target's share until the handler has returned. Only 278 insists on
        // a creature; the display actions accept any scripted object.
        StatusShares::CHeld held(GetTargetShareOfType(nActionId == 278 ? TYPE_SPRITE : 1));
        CGameAIBase* pTarget = scripted(held.Get());
        if (nActionId == 278) {
            nResult = GiveNewItem(pTarget);
        } else if (nActionId == 311) {
            nResult = DisplayStringWait(pTarget);
        } else {
            nResult = DisplayString(pTarget);
        }
        return TRUE;
    }
    case 292: {
        // Every party member carrying the item says the line; the last one's answer counts.
        nResult = ACTION_FAILED;
        COmnGame* pGame = Game();
        if (pGame == nullptr) {
            return TRUE;
        }
        // The same string names the item to look for here and, inside DisplayString, the item
        // whose name replaces the speaker's.
        const CResRef item(m_curAction.m_string1);
        const SHORT nMembers
            = pGame->m_nCharacters < COMNGAME_MAXCHARACTERS ? pGame->m_nCharacters : COMNGAME_MAXCHARACTERS;
        for (SHORT n = 0; n < nMembers; n++) {
            // Declared inside the loop so that each member's share ends with its own pass and does
            // not pile up over the party.
            StatusShares::CHeld held;
            if (held.Take(pGame->m_characterPortraits[n], TRUE) != CGameObjectArray::SUCCESS
                || !held.IsSprite()) {
                continue;
            }
            CGameSprite* pMember = static_cast<CGameSprite*>(held.Get());
            // Bags are searched only when the item was not found on the member directly. A member
            // who has it in both places still says the line once, while two carriers say it twice.
            if (pMember->FindItem(item, 0, FALSE, FALSE) != -1
                || pMember->FindItemInBags(item, 1, FALSE) != -1) {
                nResult = DisplayString(pMember);
            }
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}
