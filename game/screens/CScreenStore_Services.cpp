// CScreenStore: the services: identification, temple spells, drinks, rooms and donations.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "CAIAction.h"
#include "CGameDialog.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageAddAction.h"
#include "CScreenStore.h"
#include "CScreenWorld.h"
#include "CStore.h"
#include "CTlkTable.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "STR_RES.h"
#include "ScreenStoreSupport.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "stream/ByteOrder.h"

using ScreenStoreSupport::CObjectAccess;
using ScreenStoreSupport::Game;
using ScreenStoreSupport::PortraitId;

namespace {

constexpr SHORT ACTION_SPELL_ON_SELF = 160;
constexpr DWORD STATE_DEAD = 0x800;

// The result is NULL both when the panel is absent and when the control is of another class, since
// dynamic_cast gives NULL for each. Append accepts NULL, so callers can pass the result on without
// a test.
CUIControlTextDisplay* TextOf(CUIManager& manager, DWORD nPanel, DWORD nControl)
{
    CUIPanel* pPanel = manager.GetPanel(nPanel);
    return pPanel != NULL ? dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(nControl)) : NULL;
}

// A NULL display drops the text quietly, so the sales in this file go through even when there is
// nowhere to print. The speaker name is left empty and the colours are the display's own.
void Append(CUIControlTextDisplay* pText, const CString& s)
{
    if (pText != NULL) {
        pText->DisplayString(CString(""), s, pText->m_rgbNameColor, pText->m_rgbTextColor, -1, FALSE);
    }
}

// The value is stored as decimal text. The cast to long long makes the argument match %lld
// whatever type int64_t is on the platform.
void SetToken(const char* szName, int64_t nValue)
{
    if (g_pTavrelTessel == NULL) {
        return;
    }
    if (CTlkTable* pTlk = g_pTavrelTessel->GetTlkTable()) {
        CString s;
        s.Format("%lld", static_cast<long long>(nValue));
        pTlk->SetToken(CString(szName), s);
    }
}

// Appends the listener's next rumour of a rumour dialog, and an empty paragraph, to a text display;
// the position moves on. A dialog object is made for the pick and reset around it. Nothing is
// appended when no rumour holds for the listener.
void AppendRumour(
    CUIControlTextDisplay* pText, const CResRef& cResDialog, CGameSprite* pListener, INT& nPosition)
{
    CGameDialog dialog;
    dialog.Reset();
    STR_RES text;
    // The position goes in by address, and the callers pass a member of the screen, so the next
    // purchase or donation carries on from there.
    const BOOL bPicked = dialog.PickRumour(cResDialog, pListener, &nPosition, &text);
    dialog.Reset();
    if (!bPicked) {
        return;
    }
    CString s;
    s.Format("%s", static_cast<const char*>(text.szText));
    Append(pText, s);
    Append(pText, CString(""));
}

// The walk ends at the first match and skips NULL entries. pTest is a plain function pointer, so a
// lambda passed here must not capture anything.
BOOL EffectListHas(CGameEffectList& list, BOOL (*pTest)(CGameEffect*))
{
    POSITION pos = list.GetHeadPosition();
    while (pos != NULL) {
        CGameEffect* pEffect = static_cast<CGameEffect*>(list.GetNext(pos));
        if (pEffect != NULL && pTest(pEffect)) {
            return TRUE;
        }
    }
    return FALSE;
}

// Fields of the store header that the header record keeps among its unnamed bytes: the tavern
// rumour dialog (0x44), the temple rumour dialog (0x54) and the four room prices (0x60, peasant to
// royal, 32 bits each).
CResRef TavernRumourDialog(const CStore& store)
{
    return CResRef(store.m_header.m_unknown2);
}
CResRef TempleRumourDialog(const CStore& store)
{
    return CResRef(store.m_header.m_unknown3);
}
// nRoomType must be 1 to 4, which GetRoomCost checks before it calls. Type 3, for example, reads
// the four bytes at offset 8 of the price block.
DWORD RoomPrice(const CStore& store, INT nRoomType)
{
    return ReadUint32LE(store.m_header.m_unknown4 + 4 * (nRoomType - 1));
}

// Turns a wanted total into the signed change that AddPartyGold takes: 700 wanted with 1000 held
// gives -300. The subtraction is done in 64 bits and then clamped, so a very large difference
// stops at the limits of LONG and does not wrap.
LONG GoldChange(int64_t nGold, DWORD nCurrent)
{
    const int64_t nDelta = nGold - static_cast<int64_t>(nCurrent);
    return static_cast<LONG>(std::max<int64_t>(
        std::min<int64_t>(nDelta, std::numeric_limits<LONG>::max()), std::numeric_limits<LONG>::min()));
}

} // namespace

// ---- identification ----

BOOL CScreenStore::IsIdentifyEnabled()
{
    // IdentifyItems calls this while it holds the same lock, so the lock must be one that a thread
    // can enter twice.
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    POSITION pos = m_lIdentifyItems.GetHeadPosition();
    while (pos != NULL) {
        if (static_cast<CScreenStoreItem*>(m_lIdentifyItems.GetNext(pos))->m_bSelected) {
            return TRUE;
        }
    }
    return FALSE;
}

// Gold is counted down in a local while the list is walked, and the party pays once at the end.
// Every early return comes before the first item is changed.
void CScreenStore::IdentifyItems()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", nullptr);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (!IsIdentifyEnabled()) {
        return;
    }
    int64_t nGold = GetPartyGold();
    // The whole selection is priced first, so a party that cannot pay for all of it gets the error
    // and nothing is identified.
    if (nGold < m_nIdentifyCost) {
        ShowError(11050);
        return;
    }
    CUIControlTextDisplay* pText = TextOf(m_cUIManager, PANEL_IDENTIFY, 23);
    POSITION pos = m_lIdentifyItems.GetHeadPosition();
    while (pos != NULL) {
        CScreenStoreItem* pEntry = static_cast<CScreenStoreItem*>(m_lIdentifyItems.GetNext(pos));
        // Each price is tested again against what is left, so the running total cannot go below
        // zero even if m_nIdentifyCost disagrees with the entries. An entry without an item is
        // passed over and not charged.
        if (!pEntry->m_bSelected || static_cast<int64_t>(pEntry->m_nValue) > nGold
            || pEntry->m_pItem == NULL) {
            continue;
        }
        // The flag is added to those already set, and before the description is asked for below,
        // so the item is already identified when it supplies its text.
        pEntry->m_pItem->SetFlags(pEntry->m_pItem->GetFlags() | CItem::FLAG_IDENTIFIED);
        nGold -= pEntry->m_nValue;
        pEntry->m_bSelected = FALSE;
        CString s;
        s.Format("%s", static_cast<const char*>(FetchString(pEntry->m_pItem->GetDescriptionStrRef())));
        Append(pText, s);
        Append(pText, CString(""));
        Append(pText, CString("-----------------------------------"));
        Append(pText, CString(""));
    }
    // With 500 gold and two items at 100 each, nGold ends at 300 and the change is -200. The
    // refreshes follow, so they run with the new gold in place.
    pGame->AddPartyGold(GoldChange(nGold, GetPartyGold()));
    UpdateIdentifyItems();
    SetTopIdentifyItem(0);
    UpdateIdentifyCost();
    UpdateMainPanel();
}

// ---- temple spells ----

BOOL CScreenStore::IsBuySpellEnabled()
{
    BOOL bSelected = FALSE;
    {
        // The lock covers the list walk only; the availability test below runs after this scope
        // has ended. When BuySpells is the caller, its own lock is still held.
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        POSITION pos = m_lSpellItems.GetHeadPosition();
        while (pos != NULL && !bSelected) {
            bSelected = static_cast<CScreenStoreItem*>(m_lSpellItems.GetNext(pos))->m_bSelected;
        }
    }
    return bSelected && IsCharacterAvailable(static_cast<SHORT>(m_nSelectedCharacter));
}

// The spells are not cast here. Each one paid for becomes an action, the actions are sent as
// messages once the list has been walked, and the gold and the lists are brought up to date last.
void CScreenStore::BuySpells()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", nullptr);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (!IsBuySpellEnabled()) {
        return;
    }
    int64_t nGold = GetPartyGold();
    if (nGold < m_nSpellCost) {
        ShowError(11048);
        return;
    }
    const LONG idProprietor = m_cAIProprietor.GetInstance();
    const LONG idCharacter = GetSelectedCharacterId();
    // A store opened without a proprietor (the console) casts through the character itself.
    std::unique_ptr<CObjectAccess> pProprietor;
    // A proprietor that is set but cannot be reached ends the purchase here, before any entry is
    // deselected or any gold is counted.
    if (idProprietor != CGameObjectArray::INVALID_INDEX) {
        pProprietor = std::make_unique<CObjectAccess>(idProprietor, CGameObjectArray::THREAD_ASYNCH, TRUE);
        if (pProprietor->Object() == NULL) {
            return;
        }
    }
    CObjectAccess character(idCharacter, CGameObjectArray::THREAD_ASYNCH, TRUE);
    CGameSprite* pSprite = character.Sprite();
    if (pSprite == NULL) {
        return;
    }
    std::vector<CAIAction*> aActions;
    POSITION pos = m_lSpellItems.GetHeadPosition();
    while (pos != NULL) {
        CScreenStoreItem* pEntry = static_cast<CScreenStoreItem*>(m_lSpellItems.GetNext(pos));
        if (!pEntry->m_bSelected || static_cast<int64_t>(pEntry->m_nValue) > nGold) {
            continue;
        }
        nGold -= pEntry->m_nValue;
        pEntry->m_bSelected = FALSE;
        // The action is aimed at the selected character's AI type, whoever performs it, and the
        // spell's name travels in m_string1.
        CAIAction* pAction = new CAIAction(ACTION_SPELL_ON_SELF, pSprite->GetAIType(), 0, 0, 0);
        pAction->m_string1 = pEntry->m_cResRef.GetResRefStr();
        aActions.push_back(pAction);
        // One sound is played per spell bought, EFF_P26 unless the name is in a group below;
        // SPPR404, for instance, plays EFF_P17. The reference points into the entry, so it must
        // not be used after the list is refreshed.
        const CResRef& r = pEntry->m_cResRef;
        const char* szSound = "EFF_P26";
        if (r == CResRef("SPPR303") || r == CResRef("SPPR307") || r == CResRef("SPPR417")
            || r == CResRef("SPPR713")) {
            szSound = "EFF_M10";
        } else if (r == CResRef("SPPR212") || r == CResRef("SPPR404")) {
            szSound = "EFF_P17";
        } else if (r == CResRef("SPPR504") || r == CResRef("SPPR712")) {
            szSound = "EFF_P18";
        }
        PlayGUISound(CResRef(szSound));
    }
    const LONG idCaller = idProprietor != CGameObjectArray::INVALID_INDEX ? idProprietor : idCharacter;
    // This loop owns the actions and deletes each one, whether or not there was a message handler
    // to send it to.
    for (CAIAction* pAction : aActions) {
        if (g_pTavrelTessel != NULL) {
            g_pTavrelTessel->m_cMessageHandler.AddMessage(
                new CMessageAddAction(*pAction, idCaller, idCharacter), FALSE);
        }
        delete pAction;
    }
    pSprite->m_bRefreshStats = TRUE;
    pSprite->UpdateEffectsAndStats();
    // Both objects are let go, in the reverse of the order they were taken, before the gold and
    // the screen are updated, so the refreshes run with neither held.
    character.Release();
    pProprietor.reset();
    pGame->AddPartyGold(GoldChange(nGold, GetPartyGold()));
    UpdateSpellItems();
    SetTopSpellItem(0);
    UpdateSpellCost();
    UpdateMainPanel();
}

// Tells whether a spell has something to act on in a party member. It reads the member's state,
// damage, effects and items and changes nothing; a portrait without a sprite gives FALSE.
BOOL CScreenStore::IsSpellApplicable(SHORT nPortrait, const CResRef& r)
{
    CObjectAccess member(PortraitId(nPortrait), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameSprite* pSprite = member.Sprite();
    if (pSprite == NULL) {
        return FALSE;
    }
    CDerivedStats* pStats = pSprite->GetActiveStats();
    const DWORD dwState = pStats->m_generalState;
    const BOOL bDead = (dwState & STATE_DEAD) != 0;
    // Damage is the active maximum less the base hit points: 40 and 31 give 9, just enough for
    // SPPR401 but too little for SPPR502. The cast keeps the result signed when the current value
    // is above the maximum.
    const LONG nDamage = static_cast<LONG>(pStats->m_nMaxHitPoints) - pSprite->m_baseStats.m_hitPoints;
    // These two apply to the dead alone, so they must be decided before the test below turns the
    // dead away for all other spells.
    if (r == CResRef("SPPR504") || r == CResRef("SPPR712")) {
        return bDead;
    }
    if (bDead) {
        return FALSE;
    }
    if (r == CResRef("SPPR103")) {
        return nDamage >= 1;
    }
    if (r == CResRef("SPPR401")) {
        return nDamage >= 9;
    }
    if (r == CResRef("SPPR502")) {
        return nDamage >= 18;
    }
    if (r == CResRef("SPPR607")) {
        // Either reason is enough: at least 28 points of damage, or any one of the masked state
        // bits.
        return nDamage > 27 || (dwState & 0x144000) != 0;
    }
    if (r == CResRef("SPPR303")) {
        // Bit 0 of an effect's flags is looked for among both the timed and the equipped effects.
        auto Flagged = [](CGameEffect* p) -> BOOL { return (p->m_effectFlags & 0x0001) != 0; };
        return EffectListHas(pSprite->m_timedEffects, Flagged)
            || EffectListHas(pSprite->m_equipedEffects, Flagged);
    }
    if (r == CResRef("SPPR307")) {
        // One item with this bit in its file flags settles the matter. If no slot has one, a timed
        // effect 283 still makes the spell applicable; the equipped effects are not searched for
        // it.
        for (INT n = 0; n < 39; n++) {
            CItem* pItem = pSprite->m_equipment.m_items[n];
            if (pItem != NULL && (pItem->GetFlagsFile() & 0x10) != 0) {
                return TRUE;
            }
        }
        return EffectListHas(
            pSprite->m_timedEffects, [](CGameEffect* p) -> BOOL { return p->m_effectId == 283; });
    }
    if (r == CResRef("SPPR212")) {
        return (dwState & 0x4000) != 0;
    }
    if (r == CResRef("SPPR713")) {
        return EffectListHas(
                   pSprite->m_timedEffects, [](CGameEffect* p) -> BOOL { return p->m_effectId == 216; })
            || nDamage > 0 || (dwState & 0x80104002) != 0;
    }
    // A spell without a rule above counts as applicable to any living member, so a new spell needs
    // an entry here only if it should be held back.
    return TRUE;
}

// ---- drinks ----

void CScreenStore::BuyDrink(INT nButton)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", nullptr);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    DWORD strName = 0;
    DWORD nPrice = 0;
    DWORD nChance = 0;
    // nButton is the row on screen and m_nTopDrinkItem the scroll offset: row 2 with the list
    // scrolled by 3 asks for drink 5. The store pointer is tested first because GetDrink is called
    // through it.
    if (m_pStore == NULL || !IsCharacterAvailable(static_cast<SHORT>(m_nSelectedCharacter))
        || !m_pStore->GetDrink(nButton + m_nTopDrinkItem, strName, nPrice, nChance)) {
        return;
    }
    if (GetPartyGold() < nPrice) {
        ShowError(11049);
        return;
    }
    CObjectAccess character(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, TRUE);
    CGameSprite* pSprite = character.Sprite();
    if (pSprite == NULL) {
        return;
    }
    INT nIncrease = 0;
    INT nMaximum = 0;
    // The active constitution sets both how much one drink adds and the level at which drinks are
    // refused. The value passed as NULL is not needed here.
    pGame->GetRuleTables().GetIntoxicationModifiers(
        static_cast<BYTE>(pSprite->GetActiveStats()->m_nCON), &nIncrease, NULL, &nMaximum);
    CUIControlTextDisplay* pText
        = m_pMainPanel != NULL ? dynamic_cast<CUIControlTextDisplay*>(m_pMainPanel->GetControl(13)) : NULL;
    // The level is compared before the drink is added, so the last drink may pass the limit: with
    // a limit of 50 and 10 per drink, a character at 48 is served and reaches 58, and the next
    // order is refused.
    if (pSprite->m_baseStats.m_intoxication < nMaximum) {
        PlayGUISound(CResRef("GAM_07"));
        pSprite->m_baseStats.m_intoxication
            = static_cast<BYTE>(pSprite->m_baseStats.m_intoxication + nIncrease);
        pSprite->m_bRefreshStats = TRUE;
        pSprite->UpdateEffectsAndStats();
        // The roll runs from 1 to 100, so a chance of 0 never brings a rumour and a chance of 100
        // always allows one.
        const DWORD nRoll = static_cast<DWORD>(rand() % 100 + 1);
        if (nRoll <= nChance) {
            AppendRumour(pText, TavernRumourDialog(*m_pStore), pSprite, m_nTavernRumour);
        }
        // Gold is taken in this branch only, so a refused drink costs nothing. The price is capped
        // before it is negated so that it fits a signed value.
        pGame->AddPartyGold(-static_cast<LONG>(std::min<DWORD>(nPrice, 0x7FFFFFFF)));
    } else {
        CString s;
        s.Format("%s", static_cast<const char*>(FetchString(10832)));
        Append(pText, s);
        Append(pText, CString(""));
    }
    character.Release();
    UpdateMainPanel();
}

// ---- rooms ----

DWORD CScreenStore::GetRoomCost()
{
    // Room type 0 means that no room is chosen and costs nothing. Other values outside 1 to 4
    // raise the assertion and also give 0, which keeps RoomPrice inside its four entries.
    if (m_pStore == NULL || m_nRoomType == 0) {
        return 0;
    }
    if (m_nRoomType < 1 || m_nRoomType > 4) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return 0;
    }
    return RoomPrice(*m_pStore, m_nRoomType);
}

BOOL CScreenStore::IsRentRoomEnabled()
{
    return m_nRoomType != 0;
}

// This method only decides whether the party may rent: first the gold, then the right to rest,
// then the player's confirmation if that option is on. The charge and the rest itself belong to
// RestInRoom.
void CScreenStore::RentRoom()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", nullptr);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (!IsRentRoomEnabled()) {
        return;
    }
    if (GetPartyGold() < GetRoomCost()) {
        ShowError(11051);
        return;
    }
    STRREF nReason = static_cast<STRREF>(-1);
    // CanRest supplies the reason for a refusal, and that string becomes the popup's text.
    if (!pGame->CanRest(&nReason, TRUE)) {
        m_nErrorState = 1;
        m_strErrorText = nReason;
        SetErrorButtonText(0, 11973);
        SummonPopup(PANEL_ERROR1);
        return;
    }
    // With confirmation on, the method ends after raising the question: no gold is taken, and
    // m_nRoomType stays set so that the choice is still there for RestInRoom.
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_bConfirmQuestions) {
        m_nErrorState = 0;
        m_strErrorText = 15358;
        SetErrorButtonText(0, 17199);
        SetErrorButtonText(1, 13727);
        SummonPopup(PANEL_ERROR2);
        return;
    }
    RestInRoom();
}

// Cost and gold are checked again here because this step can come later than RentRoom's own
// checks. Once the lock is taken, every way out leaves m_nRoomType at 0, so one choice cannot be
// used for two rests.
void CScreenStore::RestInRoom()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    const DWORD nCost = GetRoomCost();
    if (nCost == 0) {
        AssertionFailed(__LINE__, __FILE__, "dwCost > 0", nullptr);
        m_nRoomType = 0;
        return;
    }
    if (GetPartyGold() < nCost) {
        m_nRoomType = 0;
        return;
    }
    // The room type is saved because the member is cleared before the HP token is worked out.
    const INT nQuality = m_nRoomType;
    const DWORD t0 = pGame->GetWorldTimer().m_gameTime.load();
    // The price is handed to RestParty, so this method makes no AddPartyGold call of its own;
    // adding one would need care not to charge twice.
    pGame->RestParty(0xFF, nQuality, TRUE, TRUE, static_cast<INT>(std::min<DWORD>(nCost, 0x7FFFFFFF)));
    m_nRoomType = 0;
    const DWORD t1 = pGame->GetWorldTimer().m_gameTime.load();
    // The time that passed is measured around RestParty. A rest of 36000 units gives 8 for HOUR
    // and, in a room of type 3, 3 for HP. The HP division comes before the multiplication, so only
    // full spans of 36000 count: 70000 units still give 3.
    SetToken("HOUR", static_cast<int64_t>(t1 - t0) / 4500);
    SetToken("HP", static_cast<int64_t>(t1 - t0) / 36000 * nQuality);
    if (CUIControlTextDisplay* pText = TextOf(m_cUIManager, PANEL_ROOMS, 12)) {
        // The display is emptied first, so the message replaces the old text. The tokens must be
        // set before FetchString for the fetched text to be able to use them.
        pText->RemoveAll();
        CString s;
        s.Format("%s", static_cast<const char*>(FetchString(16476)));
        Append(pText, s);
    }
}

// ---- donations ----

BOOL CScreenStore::IsDonateEnabled()
{
    // The sign is tested first because a negative amount cast to DWORD would become a huge one.
    return m_nDonation > 0 && static_cast<DWORD>(m_nDonation) <= GetPartyGold();
}

void CScreenStore::Donate()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", nullptr);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (!IsDonateEnabled()) {
        return;
    }
    CUIControlTextDisplay* pText = TextOf(m_cUIManager, PANEL_DONATE, 0);
    // The gold is paid before the donation is judged, and nothing below gives it back. Without a
    // reachable character the method ends after the sound and the animation, with no reply and no
    // rumour.
    pGame->AddPartyGold(-m_nDonation);
    UpdateMainPanel();
    PlayGUISound(CResRef("ACT_03"));
    CUIPanel* pDonatePanel = m_cUIManager.GetPanel(PANEL_DONATE);
    if (CUIControlButtonAnimation* pAnimation = pDonatePanel != NULL
            ? dynamic_cast<CUIControlButtonAnimation*>(pDonatePanel->GetControl(10))
            : NULL) {
        pAnimation->Play();
    }
    CObjectAccess character(GetSelectedCharacterId(), CGameObjectArray::THREAD_ASYNCH, TRUE);
    if (character.Sprite() == NULL) {
        return;
    }
    // Reputation is held in tenths for this lookup: 120 gives row 11, read at column 8 of the
    // table.
    const INT nRow = pGame->m_nReputation / 10 - 1;
    const INT nThreshold = pGame->GetRuleTables().m_tReputati.GetIntAtPoint(CPoint(8, nRow));
    // A threshold of 0 means that no donation, however large, raises reputation at this level.
    // Otherwise a gift equal to the threshold is already enough.
    if (nThreshold != 0 && m_nDonation >= nThreshold) {
        Append(pText, FetchString(10468));
        pGame->AddReputationByTable(4);
    } else {
        Append(pText, FetchString(10469));
    }
    Append(pText, CString(""));
    // The roll is 1 to 100 and the chance wins ties, so a chance of 30 succeeds on rolls 1 to 30.
    // The amount donated decides the chance.
    const BYTE nRoll = static_cast<BYTE>(rand() % 100 + 1);
    if (pGame->GetRuleTables().GetDonationRumourChance(static_cast<DWORD>(m_nDonation)) >= nRoll) {
        AppendRumour(pText, TempleRumourDialog(*m_pStore), character.Sprite(), m_nTempleRumour);
    }
}

void CScreenStore::OnDonationEdited(const CString& sText)
{
    // atol gives 0 for text that does not start with a number, and the test below rejects that.
    // With 100 gold, "40" is stored, while "250" or an empty field leaves the earlier donation in
    // place; the panel is refreshed either way.
    const long nValue = atol(static_cast<const char*>(sText));
    if (nValue > 0 && static_cast<DWORD>(nValue) <= GetPartyGold()) {
        m_nDonation = static_cast<INT>(nValue);
    }
    UpdateMainPanel();
}
