// COmnGame: the saved-game record "TAVREL.GAM" (GAMEV2.0 / GAMEV2.1), written and read field by field.
//
// Layout: the 180-byte header (CGameSaveHeader), then without gaps the party's character records
// (352 bytes each, CGameSaveCharacter) and their creature data, the global creatures' records and
// their data, the variables (84 bytes each), the journal entries (12 bytes each), the familiar
// block (400 bytes) and its names (8 bytes each), the party locations and the cut-scene party
// locations (12 bytes each). Every block is found through an offset and a count in the header:
// the writer lays them out in this order, the reader takes each where its offset says (checked
// against the record's length first), so a record whose blocks lie elsewhere reads the same.
#include "COmnGame.h"

#include <cstring>

#include "CGameArea.h"
#include "CGamePartyLocation.h"
#include "CGameSaveCharacter.h"
#include "CGameSaveFamiliars.h"
#include "CGameSaveHeader.h"
#include "CGameSaveJournalEntry.h"
#include "CGameSprite.h"
#include "CResCreature.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIPanel.h"
#include "CVariable.h"
#include "CResHelper.h"
#include "CVidMode.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "stream/ByteOrder.h"

using namespace SessionServices;

namespace {

constexpr char SIGNATURE_V20[] = "GAMEV2.0";
constexpr char SIGNATURE_V21[] = "GAMEV2.1";
// The size of a variable comes from CVariable itself, so sizing, checking, writing and reading
// stay in step if that record ever changes.
constexpr DWORD VARIABLE_SIZE = CVariable::RECORD_SIZE;
// Bytes per entry of the header's unused table. The entries are not read; the size only enters the
// sum in CheckGameRecord.
constexpr DWORD UNUSED_ENTRY_SIZE = 20;
// Progress amounts. The two creature amounts are shared out evenly over the creatures, and the
// closing amounts are charged once at each later milestone of Marshal or Unmarshal.
constexpr DWORD PROGRESS_SAVE_CREATURES = 2187500;
constexpr DWORD PROGRESS_SAVE_CLOSING = 312500;
constexpr DWORD PROGRESS_LOAD_CREATURES = 4375000;
constexpr DWORD PROGRESS_LOAD_CLOSING = 156250;

void ErrLine(const CString& sLine)
{
    LogLineWhenOn(&g_errFile, sLine);
}

// NULL until the application object and its world screen exist. Saving and loading can run without
// a screen, so callers test the result and skip what needs one.
CScreenWorld* World() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr; }

// Retries a share while the table answers SHARED or DENIED.
BOOL Share(CGameObjectArray& objects, LONG id, CGameSprite** ppSprite)
{
    CGameObject* pObject = nullptr;
    BYTE rc;
    // INFINITE covers the wait inside one call; the loop covers a call that comes back with the
    // object still held elsewhere.
    do {
        rc = objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    if (rc != CGameObjectArray::SUCCESS || pObject == nullptr) {
        return FALSE;
    }
    // An id can belong to an object that is not a sprite. The share is given back before
    // returning, so FALSE means that nothing is held and *ppSprite is untouched, while TRUE
    // obliges the caller to call ReleaseShare with the same id and thread.
    if (pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return FALSE;
    }
    *ppSprite = static_cast<CGameSprite*>(pObject);
    return TRUE;
}

// [nOffset, nOffset + nSize) lies inside nTotal bytes (64-bit sums).
BOOL Inside(ULONGLONG nOffset, ULONGLONG nSize, ULONGLONG nTotal) { return nOffset <= nTotal && nSize <= nTotal - nOffset; }

// The first character of a record's resource name says whether the creature data are embedded.
BOOL IsEmbedded(const CGameSaveCharacter& r) { return r.m_creatureResRef[0] == 0 || r.m_creatureResRef[0] == '*'; }

// A creature from a record: its embedded data, or the creature resource the record names. NULL
// (with the reason) when the data are refused or the resource is missing.
CGameSprite* BuildCreature(const BYTE* pGame, const CGameSaveCharacter& r, CString& sWhy)
{
    // The offset and size are used here without a range test. CheckGameRecord must have accepted
    // the record first, and Unmarshal skips a global creature whose offset or size is 0 before it
    // gets here.
    if (IsEmbedded(r)) {
        const BYTE* pData = pGame + r.m_nCreatureOffset;
        if (!CGameSprite::IsCreatureFile(pData, r.m_nCreatureSize)) {
            sWhy = "embedded creature data refused";
            return nullptr;
        }
        // The form test comes before construction because the constructor parses the bytes.
        // IsValid then catches data that look right from outside but that the constructor could
        // not use, and such a sprite is deleted here so that the caller never sees it.
        CGameSprite* pSprite = new CGameSprite(pData, static_cast<LONG>(r.m_nCreatureSize));
        if (!pSprite->IsValid()) {
            delete pSprite;
            sWhy = "embedded creature data refused";
            return nullptr;
        }
        return pSprite;
    }
    const CResRef name(r.m_creatureResRef);
    CResHelper<CResCreature, CResCreature::RES_TYPE> res;
    res.SetResRef(name, TRUE, FALSE);
    const DWORD nData = res.GetDataSize();
    // The data are requested only when the size is not 0, and the release below has the same
    // condition, so each request is paired with one release on every path, refusals included.
    const BYTE* pData = nData != 0 ? static_cast<const BYTE*>(res.GetData()) : nullptr;
    CGameSprite* pSprite = nullptr;
    if (pData == nullptr) {
        sWhy = "Creature file not found " + name.GetResRefStr();
    } else if (!CGameSprite::IsCreatureFile(pData, nData)) {
        sWhy = "creature file refused " + name.GetResRefStr();
    } else {
        pSprite = new CGameSprite(pData, static_cast<LONG>(nData));
        if (!pSprite->IsValid()) {
            delete pSprite;
            pSprite = nullptr;
            sWhy = "creature file refused " + name.GetResRefStr();
        }
    }
    // Released only after the sprite has been constructed, since the constructor reads straight
    // from pData.
    if (nData != 0) {
        res.ReleaseData();
    }
    return pSprite;
}

// The creature's script name as a named-creature variable holding its id.
void AddNamedCreature(CVariableHash& named, CGameSprite* pSprite)
{
    CVariable var;
    const CString sName = pSprite->GetScriptName();
    // Copies at most the size of m_name. A longer script name is cut there, and strnlen keeps the
    // terminating zero out of the copy, so the name field is to be read with its length in mind.
    memcpy(var.m_name, static_cast<const char*>(sName), strnlen(static_cast<const char*>(sName), sizeof(var.m_name)));
    var.m_nValue = pSprite->m_id;
    named.AddKey(var);
}

// The first active panel of a list and its control (NULL when none is active or it lacks the
// control).
CUIControlBase* FirstActiveControl(CScreenWorld* pWorld, const DWORD* pPanels, const DWORD* pControls, INT n)
{
    // pPanels[i] and pControls[i] belong together. The search ends at the first active panel even
    // if that panel lacks the control; later panels are not tried.
    for (INT i = 0; i < n; i++) {
        CUIPanel* pPanel = pWorld->m_cUIManager.GetPanel(pPanels[i]);
        if (pPanel != nullptr && pPanel->IsActive()) {
            return pPanel->GetControl(pControls[i]);
        }
    }
    return nullptr;
}

BOOL StateFlag(CUIControlBase* pControl)
{
    // dynamic_cast turns both NULL and a control of another class into NULL, so either reads as an
    // unset flag. A TRUE result therefore also proves that the control exists, which the callers
    // rely on when they dereference it.
    CUIControlButton3State* pButton = dynamic_cast<CUIControlButton3State*>(pControl);
    return pButton != nullptr && pButton->GetSelected();
}

} // namespace

// Experience limit for the game phase stored in a record; 0 means no limit, and Unmarshal tests
// for that before lowering anything. A creature with 3000000 points in a phase 3 record comes out
// with 2950000, while in a phase 4 or 5 record it keeps them all.
DWORD COmnGame::GetExperienceCap(DWORD nPhase)
{
    switch (nPhase) {
    case 0:
        return 89000;
    case 1:
        return 161000;
    case 3:
        return 2950000;
    default:
        return 0;
    }
}

// Only ever sets flags and never clears them, so calling it again with the same phase changes
// nothing. Phases other than 4 and 5 leave everything as it was, which is why Unmarshal resets the
// load screen count before the first call.
void COmnGame::ApplyGamePhaseFlags(DWORD nPhase)
{
    if (nPhase == 4) {
        m_bExpansionMapMerged = 1;
    } else if (nPhase == 5) {
        m_bExpansionMapMerged = 1;
        m_bExpansionCampaign = 1;
        g_nLoadScreenCount = 16;
    }
}

// Packs the interface state into the header word that the two Apply functions take apart on
// loading. Bits 0 and 7 come from the game object and are stored even without a world screen; the
// others describe the screen and stay 0 when there is none.
DWORD COmnGame::GetInterfaceFlags()
{
    DWORD nFlags = 0;
    if (m_bPartyAI == 0) {
        nFlags |= 0x01;
    }
    if (m_bShowMapNotes == 0) {
        nFlags |= 0x80;
    }
    CScreenWorld* pWorld = World();
    if (pWorld == nullptr) {
        return nFlags;
    }
    static const DWORD PANELS_A[] = { 12, 22 };
    static const DWORD CONTROLS_A[] = { 3, 3 };
    if (StateFlag(FirstActiveControl(pWorld, PANELS_A, CONTROLS_A, 2))) {
        nFlags |= 0x02;
    }
    static const DWORD PANELS_B[] = { 7, 18, 13 };
    static const DWORD CONTROLS_B[] = { 0, 0, 0 };
    if (StateFlag(FirstActiveControl(pWorld, PANELS_B, CONTROLS_B, 3))) {
        nFlags |= 0x06;
    }
    // Bits 4, 5 and 6 record what is absent from the screen: the whole interface, the left side
    // bar's edge, the right side bar's edge. A screen with everything shown leaves all three at 0.
    if (pWorld->m_cUIManager.m_bHidden) {
        nFlags |= 0x10;
    }
    if (!pWorld->m_bViewportLeftSet) {
        nFlags |= 0x20;
    }
    if (!pWorld->m_bViewportRightSet) {
        nFlags |= 0x40;
    }
    return nFlags;
}

// Called before the creatures are read. It works through the controls' own handlers instead of
// setting state directly, so what a handler changes besides the flag changes as well.
void COmnGame::ApplyInterfaceFlagsEarly(DWORD nFlags)
{
    CScreenWorld* pWorld = World();
    // Bit 0: party AI off. A disagreeing bit clicks the party-AI button, whose handler toggles it.
    if (((nFlags & 0x01) != 0) == (m_bPartyAI != 0) && pWorld != nullptr) {
        // The click happens only when record and game disagree. Bit 0 set while party AI is on
        // gives true == true, so the button is clicked; bit 0 set while it is already off gives
        // true == false, and nothing happens. A click in the second case would switch it back on.
        CUIPanel* pPanel = pWorld->m_cUIManager.GetPanel(1);
        CUIControlButton* pButton = pPanel != nullptr ? dynamic_cast<CUIControlButton*>(pPanel->GetControl(6)) : nullptr;
        if (pButton != nullptr) {
            pButton->OnLButtonClick(pButton->m_nX, pButton->m_nY);
        }
    }
    // Bit 7: map notes hidden.
    m_bShowMapNotes = (nFlags & 0x80) == 0 ? 1 : m_bShowMapNotes;
    if (pWorld == nullptr) {
        return;
    }
    // Bits 1 and 2: the panels' controls whose state flag is set get a left-button release.
    if ((nFlags & 0x02) != 0) {
        static const DWORD PANELS[] = { 4, 14, 31 };
        static const DWORD CONTROLS[] = { 2, 0, 0 };
        CUIControlBase* pControl = FirstActiveControl(pWorld, PANELS, CONTROLS, 3);
        // StateFlag is FALSE for NULL, so pControl can be dereferenced inside. The release is sent
        // at the control's own position.
        if (StateFlag(pControl)) {
            pControl->OnLButtonUp(pControl->m_nX, pControl->m_nY);
        }
    }
    if ((nFlags & 0x04) != 0) {
        static const DWORD PANELS[] = { 12, 22 };
        static const DWORD CONTROLS[] = { 0, 0 };
        CUIControlBase* pControl = FirstActiveControl(pWorld, PANELS, CONTROLS, 2);
        if (StateFlag(pControl)) {
            pControl->OnLButtonUp(pControl->m_nX, pControl->m_nY);
        }
    }
}

// Called after the areas and the party have been read, because it starts from the viewport as it
// stands then. The bits are applied in the order 5, 6, 4, and each one replaces the pending
// viewport with a larger one.
void COmnGame::ApplyInterfaceFlagsLate(DWORD nFlags)
{
    CScreenWorld* pWorld = World();
    if (pWorld == nullptr) {
        return;
    }
    // One local rectangle is carried through both side-bar steps. If it starts with left 60 and
    // right 740 and both bits are set, the first request has left 0 and right 740, the second left
    // 0 and right SCREENWIDTH. Reading the viewport anew for bit 6 could lose the left edge that
    // is still only pending.
    RECT rViewport = pWorld->GetViewportRect();
    if ((nFlags & 0x20) != 0) {
        {
            // The flag and the remembered edge change together under the side-bar lock. The inner
            // braces end the lock before the panel and viewport calls, so it is not held while
            // they run.
            CSingleLock lock(&pWorld->m_csSideBars, TRUE);
            pWorld->m_bViewportLeftSet = FALSE;
            // The old edge is remembered before rViewport.left is set to 0 below; in the other
            // order the stored position would be lost.
            pWorld->m_nViewportLeft = rViewport.left;
        }
        if (CUIPanel* pPanel = pWorld->m_cUIManager.GetPanel(0)) {
            pPanel->SetActive(FALSE);
        }
        rViewport.left = 0;
        pWorld->SetPendingViewport(rViewport, TRUE);
    }
    if ((nFlags & 0x40) != 0) {
        {
            CSingleLock lock(&pWorld->m_csSideBars, TRUE);
            pWorld->m_bViewportRightSet = FALSE;
            pWorld->m_nViewportRight = rViewport.right;
        }
        if (CUIPanel* pPanel = pWorld->m_cUIManager.GetPanel(1)) {
            pPanel->SetActive(FALSE);
        }
        rViewport.right = CVidMode::SCREENWIDTH;
        pWorld->SetPendingViewport(rViewport, TRUE);
    }
    if ((nFlags & 0x10) != 0) {
        pWorld->m_cUIManager.m_bHidden = TRUE;
        // Hiding the interface comes last, so its full-screen rectangle overrides the side-bar
        // requests made above.
        const RECT rFull = { 0, 0, CVidMode::SCREENWIDTH, CVidMode::SCREENHEIGHT };
        pWorld->SetPendingViewport(rFull, TRUE);
    }
}

// Works in two passes. Creature data have no fixed size, so each creature is marshalled first into
// a temporary record to learn its length; then one buffer is allocated and filled from those
// temporaries. On return the caller owns *ppGame and frees it with delete[].
void COmnGame::Marshal(BYTE** ppGame, DWORD* pnGame, BOOL bProgress)
{
    *ppGame = nullptr;
    *pnGame = 0;
    const DWORD nCreatures = static_cast<DWORD>(m_nCharacters) + static_cast<DWORD>(m_lstGlobalCreatures.GetCount());
    DWORD nCreatureStep = 0;
    DWORD nClosingStep = PROGRESS_SAVE_CREATURES + PROGRESS_SAVE_CLOSING; // without creatures
    if (bProgress) {
        ProgressBarStep(0, TRUE);
    }
    if (nCreatures != 0) {
        // Integer division: 7 creatures give 2187500 / 7 = 312500 each. The test for 0 above also
        // guards this division.
        nCreatureStep = PROGRESS_SAVE_CREATURES / nCreatures;
        nClosingStep = PROGRESS_SAVE_CLOSING;
    }

    CGameSaveHeader header;
    // Copies exactly the eight signature characters and leaves out the literal's terminating zero.
    memcpy(header.m_signature, m_bExpansion ? SIGNATURE_V21 : SIGNATURE_V20, 8);

    // Sizing pass: every creature is marshalled once into a temporary record.
    ULONGLONG nSize = CGameSaveHeader::RECORD_SIZE + CGameSaveCharacter::RECORD_SIZE * static_cast<ULONGLONG>(m_nCharacters);
    std::vector<CGameSaveCharacter> aParty;
    CGameArea* pVisible = GetVisibleArea();
    for (INT nSlot = 0; nSlot < MAX_CHARACTERS; nSlot++) {
        const LONG id = m_characters[nSlot];
        // Empty slots hold -1 and produce no record, so the records are packed: members in slots
        // 0, 2 and 5 become records 0, 1 and 2.
        if (id == -1) {
            continue;
        }
        FeedMusic();
        if (bProgress) {
            ProgressBarStep(static_cast<LONG>(nCreatureStep), FALSE);
        }
        CGameSprite* pSprite = nullptr;
        if (!Share(m_cObjectArray, id, &pSprite)) {
            AssertionFailed(__LINE__, __FILE__, "a party member that cannot be reached", nullptr);
        }
        aParty.emplace_back();
        pSprite->MarshalSaveCharacter(&aParty.back(), FALSE);
        // Only the creature data are added here; the fixed part of the record was counted above
        // from m_nCharacters.
        nSize += aParty.back().m_aCreatureData.size();
        if (pVisible != nullptr && pSprite->m_pArea == pVisible) {
            header.m_nVisibleCharacterSlot = static_cast<WORD>(nSlot);
        }
        m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    // The fixed part was sized from m_nCharacters while the records come from the occupied slots.
    // If the two differ, the size no longer matches what the second pass writes.
    if (aParty.size() != static_cast<size_t>(m_nCharacters)) {
        AssertionFailed(__LINE__, __FILE__, "nCharacters == m_nCharacters", nullptr);
    }
    // One record for each list entry, reachable or not, so the count in the header and the space
    // reserved stay equal to the length of the list.
    std::vector<CGameSaveCharacter> aGlobals(static_cast<size_t>(m_lstGlobalCreatures.GetCount()));
    nSize += CGameSaveCharacter::RECORD_SIZE * static_cast<ULONGLONG>(aGlobals.size());
    size_t nGlobal = 0;
    for (POSITION pos = m_lstGlobalCreatures.GetHeadPosition(); pos != nullptr; nGlobal++) {
        // The list holds object ids stored as pointers, not real pointers; Unmarshal packs them
        // with the reverse casts.
        const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(m_lstGlobalCreatures.GetNext(pos)));
        FeedMusic();
        if (bProgress) {
            ProgressBarStep(static_cast<LONG>(nCreatureStep), FALSE);
        }
        CGameSprite* pSprite = nullptr;
        if (Share(m_cObjectArray, id, &pSprite)) {
            pSprite->MarshalSaveCharacter(&aGlobals[nGlobal], FALSE);
            nSize += aGlobals[nGlobal].m_aCreatureData.size();
            m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }
    CVariable* pVariables = nullptr;
    WORD nVariables = 0;
    // Marshal allocates the array and hands it over. It is kept until the second pass has written
    // it and is then freed with delete[].
    m_variables.Marshal(&pVariables, &nVariables);
    nSize += static_cast<ULONGLONG>(VARIABLE_SIZE) * nVariables;
    // The count is taken once and used for the size, the header and the temporary array, so the
    // journal must not gain or lose entries while this function runs.
    const DWORD nJournal = m_cJournal.GetEntryCount();
    nSize += static_cast<ULONGLONG>(CGameSaveJournalEntry::RECORD_SIZE) * nJournal;
    nSize += CGameSaveFamiliars::RECORD_SIZE;
    ULONGLONG nFamiliarNames = 0;
    for (INT a = 0; a < CGameSaveFamiliars::NUM_ALIGNMENTS; a++) {
        for (INT l = 0; l < CGameSaveFamiliars::NUM_LEVELS; l++) {
            nFamiliarNames += static_cast<ULONGLONG>(m_lstFamiliarResRefs[a][l].GetCount());
        }
    }
    nSize += 8 * nFamiliarNames;
    nSize += static_cast<ULONGLONG>(CGamePartyLocation::RECORD_SIZE)
        * (static_cast<ULONGLONG>(m_lstPartyLocations.GetCount()) + m_lstCutScenePartyLocations.GetCount());
    FeedMusic();
    if (bProgress) {
        ProgressBarStep(static_cast<LONG>(nClosingStep), FALSE);
    }
    // Unmarshal takes the length as a signed LONG and positions are kept in 32 bits, so the 64-bit
    // sum is tested before it is narrowed.
    if (nSize > 0x7FFFFFFFu) {
        AssertionFailed(__LINE__, __FILE__, "a game record of more than 2 GB", nullptr);
    }

    BYTE* p = new BYTE[nSize];
    // The zeroes matter: the record of a global creature that could not be reached is not written
    // later, and the reader recognises it by its zero offset and size.
    memset(p, 0, nSize);

    // Header.
    header.m_worldTimeSeconds = m_worldTime.m_gameTime / CTimerWorld::TIMESCALE_MSEC_PER_SEC;
    header.m_curFormationIndex = 0;
    // Runs downwards so that the lowest match is stored last. If the current formation is in quick
    // slots 1 and 3, the index becomes 3 and then 1; if it is in none, the 0 set above stays.
    for (INT i = 4; i >= 0; i--) {
        header.m_quickFormations[i] = m_gameSave.m_quickFormations[i];
        if (m_gameSave.m_curFormation == m_gameSave.m_quickFormations[i]) {
            header.m_curFormationIndex = static_cast<WORD>(i);
        }
    }
    header.m_nPartyGold = m_gameSave.m_nPartyGold;
    CScreenWorld* pWorld = World();
    header.m_weatherState = pWorld != nullptr ? pWorld->m_weather.GetWeatherWord() : 0;
    header.m_partyCharactersOffset = CGameSaveHeader::RECORD_SIZE;
    header.m_partyCharactersCount = static_cast<DWORD>(aParty.size());
    m_gameSave.m_saveStateArea.CopyToBytes(header.m_saveStateArea);
    header.m_nSaveStateValue = m_gameSave.m_nSaveStateValue;
    // Widened with its sign, and Unmarshal takes back the low 16 bits: -5 is stored as 0xFFFFFFFB,
    // is cut to 0xFFFB, and reads as -5 again.
    header.m_nReputation = static_cast<DWORD>(static_cast<LONG>(m_nReputation));
    if (m_pGameAreaMaster != nullptr) {
        m_pGameAreaMaster->m_resRef.CopyToBytes(header.m_masterArea);
    }
    header.m_interfaceFlags = GetInterfaceFlags();
    // The phase is derived from the two flags, the campaign flag first because phase 5 sets both.
    // Nothing below 3 is ever written.
    header.m_nGamePhase = m_bExpansionCampaign ? 5 : (m_bExpansionMapMerged ? 4 : 3);
    header.m_nRealTime = m_nRealTime;

    // Party records and their creature data.
    DWORD nPos = CGameSaveHeader::RECORD_SIZE + CGameSaveCharacter::RECORD_SIZE * static_cast<DWORD>(aParty.size());
    // With two members the creature data begin at 180 + 2 * 352 = 884, and record k sits at 180 +
    // 352 * k. Each record receives its data offset before it is written.
    for (size_t k = 0; k < aParty.size(); k++) {
        CGameSaveCharacter& r = aParty[k];
        r.m_nCreatureOffset = nPos;
        if (!r.m_aCreatureData.empty()) {
            memcpy(p + nPos, r.m_aCreatureData.data(), r.m_aCreatureData.size());
        }
        nPos += static_cast<DWORD>(r.m_aCreatureData.size());
        r.Write(p + CGameSaveHeader::RECORD_SIZE + CGameSaveCharacter::RECORD_SIZE * k);
    }
    // Global creatures: records, then data; a creature that could not be reached stays zero.
    header.m_globalCreaturesOffset = nPos;
    header.m_globalCreaturesCount = static_cast<DWORD>(aGlobals.size());
    // The start of the global records is kept because nPos moves past them at once: data are
    // appended at nPos while the records are filled in behind it.
    const DWORD nGlobalRecords = nPos;
    nPos += CGameSaveCharacter::RECORD_SIZE * static_cast<DWORD>(aGlobals.size());
    for (size_t k = 0; k < aGlobals.size(); k++) {
        CGameSaveCharacter& r = aGlobals[k];
        // A creature that could not be reached has no data, and its record is left out here. Its
        // 352 bytes stay zero and still count, so the record numbers keep matching the list.
        if (!r.m_aCreatureData.empty()) {
            r.m_nCreatureOffset = nPos;
            memcpy(p + nPos, r.m_aCreatureData.data(), r.m_aCreatureData.size());
            nPos += static_cast<DWORD>(r.m_aCreatureData.size());
            r.Write(p + nGlobalRecords + CGameSaveCharacter::RECORD_SIZE * k);
        }
    }
    // Variables.
    if (nVariables != 0) {
        // Without variables the offset is not set; the reader looks at it only when the count is
        // not 0.
        header.m_variablesOffset = nPos;
        header.m_variablesCount = nVariables;
        for (WORD i = 0; i < nVariables; i++) {
            pVariables[i].Write(p + nPos);
            nPos += VARIABLE_SIZE;
        }
    }
    delete[] pVariables;
    // Journal.
    header.m_journalOffset = nPos;
    header.m_journalCount = nJournal;
    if (nJournal != 0) {
        // The array has exactly nJournal elements, the number that Marshal on the journal is
        // expected to fill.
        std::vector<CGameSaveJournalEntry> aEntries(nJournal);
        m_cJournal.Marshal(aEntries.data());
        for (const CGameSaveJournalEntry& e : aEntries) {
            e.Write(p + nPos);
            nPos += CGameSaveJournalEntry::RECORD_SIZE;
        }
    }
    // Familiars.
    header.m_familiarsOffset = nPos;
    CGameSaveFamiliars familiars;
    for (INT a = 0; a < CGameSaveFamiliars::NUM_ALIGNMENTS; a++) {
        m_familiarResRefs[a].CopyToBytes(familiars.m_familiarResRefs[a]);
        for (INT l = 0; l < CGameSaveFamiliars::NUM_LEVELS; l++) {
            familiars.m_nCounts[a][l] = static_cast<DWORD>(m_lstFamiliarResRefs[a][l].GetCount());
        }
    }
    // The names follow directly after the fixed block, and their offset is stored inside that
    // block, not in the header.
    familiars.m_nNamesOffset = nPos + CGameSaveFamiliars::RECORD_SIZE;
    familiars.Write(p + nPos);
    nPos += CGameSaveFamiliars::RECORD_SIZE;
    // The names carry no separators. Only the counts tell where one list ends, so this order, by
    // alignment, then level, then list position, has to match the loops in Unmarshal.
    for (INT a = 0; a < CGameSaveFamiliars::NUM_ALIGNMENTS; a++) {
        for (INT l = 0; l < CGameSaveFamiliars::NUM_LEVELS; l++) {
            for (POSITION pos = m_lstFamiliarResRefs[a][l].GetHeadPosition(); pos != nullptr;) {
                static_cast<CResRef*>(m_lstFamiliarResRefs[a][l].GetNext(pos))->CopyToBytes(p + nPos);
                nPos += 8;
            }
        }
    }
    // Party locations, then the cut-scene ones.
    header.m_partyLocationsOffset = nPos;
    // The offset is stored even for an empty list; a count of 0 then makes the reader's loop do
    // nothing.
    header.m_partyLocationsCount = static_cast<DWORD>(m_lstPartyLocations.GetCount());
    for (POSITION pos = m_lstPartyLocations.GetHeadPosition(); pos != nullptr;) {
        static_cast<CGamePartyLocation*>(m_lstPartyLocations.GetNext(pos))->Write(p + nPos);
        nPos += CGamePartyLocation::RECORD_SIZE;
    }
    header.m_cutScenePartyLocationsOffset = nPos;
    header.m_cutScenePartyLocationsCount = static_cast<DWORD>(m_lstCutScenePartyLocations.GetCount());
    for (POSITION pos = m_lstCutScenePartyLocations.GetHeadPosition(); pos != nullptr;) {
        static_cast<CGamePartyLocation*>(m_lstCutScenePartyLocations.GetNext(pos))->Write(p + nPos);
        nPos += CGamePartyLocation::RECORD_SIZE;
    }
    // Written last although it lies first in the buffer, because its offsets and counts are
    // collected while the blocks are laid out.
    header.Write(p);
    // Compares the two passes. A difference means that a list changed in between or that a block
    // was sized and written by different rules.
    if (nPos != nSize) {
        AssertionFailed(__LINE__, __FILE__, "nPos == nSize", nullptr);
    }
    FeedMusic();
    if (bProgress) {
        ProgressBarStep(static_cast<LONG>(nClosingStep), FALSE);
    }
    *ppGame = p;
    *pnGame = static_cast<DWORD>(nSize);
}

// Tests the whole record before Unmarshal changes any game state, and gives the reason in sWhy.
// Unmarshal adds offsets from the record to pGame without testing them again, so a block newly
// read there needs its range test here.
BOOL COmnGame::CheckGameRecord(const BYTE* pGame, LONG nGame, CString& sWhy)
{
    // A negative length is also below 180 and ends here, so the conversion to an unsigned total
    // that follows cannot turn it into a huge number.
    if (pGame == nullptr || nGame < static_cast<LONG>(CGameSaveHeader::RECORD_SIZE)) {
        sWhy = "shorter than its header";
        return FALSE;
    }
    const ULONGLONG nTotal = static_cast<ULONGLONG>(nGame);
    CGameSaveHeader h;
    h.Read(pGame);
    if (h.m_partyCharactersCount > static_cast<DWORD>(MAX_CHARACTERS)) {
        sWhy = "more than six party records";
        return FALSE;
    }
    // Collects the bytes that all blocks claim, for the comparison with the real length at the
    // end.
    ULONGLONG nSum = CGameSaveHeader::RECORD_SIZE;
    // Party and global creature records, each with its creature data.
    struct SBlock {
        DWORD nOffset;
        DWORD nCount;
        BOOL bParty;
    };
    const SBlock creatures[2] = { { h.m_partyCharactersOffset, h.m_partyCharactersCount, TRUE },
        { h.m_globalCreaturesOffset, h.m_globalCreaturesCount, FALSE } };
    // Marks the party positions already taken, so two records cannot claim the same one.
    BOOL aPositionUsed[MAX_CHARACTERS] = {};
    for (const SBlock& block : creatures) {
        // The product is formed in 64 bits. A count of 12201612 gives 352 * 12201612 = 4294967424,
        // which would wrap to 128 in 32 bits and pass the range test.
        const ULONGLONG nRecords = static_cast<ULONGLONG>(CGameSaveCharacter::RECORD_SIZE) * block.nCount;
        // With a count of 0 the offset is not used, so any value is accepted there.
        if (block.nCount != 0 && !Inside(block.nOffset, nRecords, nTotal)) {
            sWhy.Format("%s creature records outside the record", block.bParty ? "party" : "global");
            return FALSE;
        }
        nSum += nRecords;
        for (DWORD k = 0; k < block.nCount; k++) {
            CGameSaveCharacter r;
            r.Read(pGame + block.nOffset + CGameSaveCharacter::RECORD_SIZE * k);
            if (block.bParty) {
                const WORD nPosition = r.m_wPartyPosition;
                if (nPosition != CGameSaveCharacter::NOT_IN_PARTY) {
                    // The range test stands first so that the array is never indexed with a
                    // position outside it. Records marked NOT_IN_PARTY skip this test and may be
                    // repeated.
                    if (nPosition >= MAX_CHARACTERS || aPositionUsed[nPosition]) {
                        sWhy.Format("party record %lu: party position %u refused", static_cast<unsigned long>(k),
                            static_cast<unsigned>(nPosition));
                        return FALSE;
                    }
                    aPositionUsed[nPosition] = TRUE;
                }
            }
            if (!IsEmbedded(r)) {
                // A record either names a resource or carries data. Both at once would leave it
                // unclear which one counts, and BuildCreature would ignore the data.
                if (r.m_nCreatureSize != 0) {
                    sWhy.Format("creature record %lu names a resource and has data", static_cast<unsigned long>(k));
                    return FALSE;
                }
                // A missing resource refuses the record only for a party member. For a global
                // creature it is left to Unmarshal, which logs it and goes on without that
                // creature.
                if (block.bParty) {
                    // Only the resource's presence and form: the creature is built when read.
                    CResHelper<CResCreature, CResCreature::RES_TYPE> res;
                    res.SetResRef(CResRef(r.m_creatureResRef), TRUE, FALSE);
                    const DWORD nData = res.GetDataSize();
                    const BYTE* pData = nData != 0 ? static_cast<const BYTE*>(res.GetData()) : nullptr;
                    const BOOL bOk = CGameSprite::IsCreatureFile(pData, nData);
                    if (nData != 0) {
                        res.ReleaseData();
                    }
                    if (!bOk) {
                        sWhy = "Creature file not found " + CResRef(r.m_creatureResRef).GetResRefStr();
                        return FALSE;
                    }
                }
                continue;
            }
            // Added before the test for missing data, so a global record that will be skipped
            // still counts whatever size it states.
            nSum += r.m_nCreatureSize;
            if (r.m_nCreatureOffset == 0 || r.m_nCreatureSize == 0) {
                if (block.bParty) {
                    sWhy.Format("party record %lu without creature data", static_cast<unsigned long>(k));
                    return FALSE;
                }
                continue; // skipped when read
            }
            if (!Inside(r.m_nCreatureOffset, r.m_nCreatureSize, nTotal)) {
                sWhy.Format("creature data of record %lu outside the record", static_cast<unsigned long>(k));
                return FALSE;
            }
            // Global creature data are tested only for their range here. BuildCreature tests their
            // form later, and a refusal there costs one creature instead of the whole load.
            if (block.bParty && !CGameSprite::IsCreatureFile(pGame + r.m_nCreatureOffset, r.m_nCreatureSize)) {
                sWhy.Format("party record %lu: creature data refused", static_cast<unsigned long>(k));
                return FALSE;
            }
        }
    }
    // Variables, journal, familiars, locations.
    const ULONGLONG nVariables = static_cast<ULONGLONG>(VARIABLE_SIZE) * h.m_variablesCount;
    if (h.m_variablesCount != 0 && !Inside(h.m_variablesOffset, nVariables, nTotal)) {
        sWhy = "variables outside the record";
        return FALSE;
    }
    nSum += nVariables;
    const ULONGLONG nJournal = static_cast<ULONGLONG>(CGameSaveJournalEntry::RECORD_SIZE) * h.m_journalCount;
    if (h.m_journalCount != 0) {
        if (!Inside(h.m_journalOffset, nJournal, nTotal)) {
            sWhy = "journal outside the record";
            return FALSE;
        }
        for (DWORD k = 0; k < h.m_journalCount; k++) {
            CGameSaveJournalEntry e;
            e.Read(pGame + h.m_journalOffset + CGameSaveJournalEntry::RECORD_SIZE * k);
            // Chapters 0 to 10 are accepted; one entry above that refuses the whole record.
            if (e.m_chapter > 10) {
                sWhy.Format("journal entry %lu: chapter %u", static_cast<unsigned long>(k), static_cast<unsigned>(e.m_chapter));
                return FALSE;
            }
        }
    }
    nSum += nJournal;
    // An offset of 0 means that there is no familiar block; it then adds nothing to the sum, and
    // Unmarshal skips it under the same condition.
    if (h.m_familiarsOffset != 0) {
        if (!Inside(h.m_familiarsOffset, CGameSaveFamiliars::RECORD_SIZE, nTotal)) {
            sWhy = "familiar block outside the record";
            return FALSE;
        }
        CGameSaveFamiliars f;
        f.Read(pGame + h.m_familiarsOffset);
        const ULONGLONG nNames = 8 * f.GetNameCount();
        // The names have an offset of their own inside the block, so the test of the fixed 400
        // bytes does not cover them.
        if (!Inside(f.m_nNamesOffset, nNames, nTotal)) {
            sWhy = "familiar names outside the record";
            return FALSE;
        }
        nSum += CGameSaveFamiliars::RECORD_SIZE + nNames;
    }
    const DWORD aLocations[2][2] = { { h.m_partyLocationsOffset, h.m_partyLocationsCount },
        { h.m_cutScenePartyLocationsOffset, h.m_cutScenePartyLocationsCount } };
    for (const auto& loc : aLocations) {
        const ULONGLONG nBytes = static_cast<ULONGLONG>(CGamePartyLocation::RECORD_SIZE) * loc[1];
        if (loc[1] != 0 && !Inside(loc[0], nBytes, nTotal)) {
            sWhy = "party locations outside the record";
            return FALSE;
        }
        nSum += nBytes;
    }
    // Two entries of the unused table, for example, add 40 bytes. Without this term a record that
    // has the table would fail the comparison below.
    nSum += static_cast<ULONGLONG>(UNUSED_ENTRY_SIZE) * h.m_unusedCount;
    // The blocks must account for every byte, so bytes that no block claims refuse the record. The
    // smallest one Marshal can write, with no creatures, variables, journal entries, names or
    // locations, has 180 + 400 = 580 bytes.
    if (nSum != nTotal) {
        sWhy.Format("blocks of %llu bytes in a record of %llu", static_cast<unsigned long long>(nSum),
            static_cast<unsigned long long>(nTotal));
        return FALSE;
    }
    return TRUE;
}

// Restores the game in a fixed order of steps. FALSE from the check leaves the game untouched;
// FALSE from the party step leaves it partly loaded. Creatures, familiar names and locations are
// appended to their lists, which are not cleared here, so those lists must be empty on entry.
BOOL COmnGame::Unmarshal(const BYTE* pGame, LONG nGame, BOOL bProgress)
{
    CString sWhy;
    if (!CheckGameRecord(pGame, nGame, sWhy)) {
        ErrLine("COmnGame: game record TAVREL (GAM) refused: " + sWhy + "\n");
        return FALSE;
    }
    // 1. Header.
    CGameSaveHeader h;
    h.Read(pGame);
    const DWORD nPhase = h.m_nGamePhase;
    const DWORD nCap = GetExperienceCap(nPhase);
    // 2. The game phase's flags, first time.
    g_nLoadScreenCount = 6;
    // Follows the reset of the load screen count to 6, because phase 5 raises that count to 16.
    ApplyGamePhaseFlags(nPhase);
    // 3. Time (day and night follow from it).
    m_worldTime.m_gameTime = h.m_worldTimeSeconds * CTimerWorld::TIMESCALE_MSEC_PER_SEC;
    m_worldTime.UpdateDayNight();
    // 4. Counters, formations, save state, gold.
    m_nRealTime = h.m_nRealTime;
    // An index above 4 falls back to the first quick formation, so a damaged index cannot read
    // past the five entries.
    m_gameSave.m_curFormation = h.m_quickFormations[h.m_curFormationIndex <= 4 ? h.m_curFormationIndex : 0];
    m_gameSave.m_saveStateArea = CResRef(h.m_saveStateArea);
    m_gameSave.m_nSaveStateValue = h.m_nSaveStateValue;
    for (INT i = 0; i < 5; i++) {
        m_gameSave.m_quickFormations[i] = h.m_quickFormations[i];
    }
    m_gameSave.m_nPartyGold = h.m_nPartyGold;
    // 5. Interface bits 0, 7, 1, 2.
    ApplyInterfaceFlagsEarly(h.m_interfaceFlags);
    // 6. Reputation.
    m_nReputation = static_cast<SHORT>(h.m_nReputation & 0xFFFF);
    // 7. Progress.
    const DWORD nCreatures = h.m_partyCharactersCount + h.m_globalCreaturesCount;
    const DWORD nCreatureStep = nCreatures != 0 ? PROGRESS_LOAD_CREATURES / nCreatures : 0;
    // The closing step is charged four times below, so both cases add up to the same total:
    // 4375000 + 4 * 156250 = 5000000 with creatures, apart from the division's remainder, and 4 *
    // 1250000 = 5000000 without.
    const DWORD nClosingStep = nCreatures != 0 ? PROGRESS_LOAD_CLOSING : 8 * PROGRESS_LOAD_CLOSING;
    if (bProgress) {
        ProgressBarStep(0, TRUE);
    }
    FeedMusic();
    if (bProgress) {
        ProgressBarStep(static_cast<LONG>(nClosingStep), FALSE);
    }
    // 8. Weather.
    if (CScreenWorld* pWorld = World()) {
        pWorld->m_weather.SetFromWord(h.m_weatherState);
    }
    // 9. Global creatures.
    for (DWORD k = 0; k < h.m_globalCreaturesCount; k++) {
        FeedMusic();
        if (bProgress) {
            ProgressBarStep(static_cast<LONG>(nCreatureStep), FALSE);
        }
        CGameSaveCharacter r;
        r.Read(pGame + h.m_globalCreaturesOffset + CGameSaveCharacter::RECORD_SIZE * k);
        // Matches the zero records that Marshal leaves for creatures it could not reach. The test
        // has to come before BuildCreature, which would otherwise read from offset 0, the header.
        if (IsEmbedded(r) && (r.m_nCreatureOffset == 0 || r.m_nCreatureSize == 0)) {
            WarningFailed(__LINE__, __FILE__, "global creature", "BAD Save Game, Global creature corruption");
            continue;
        }
        CString sBuild;
        CGameSprite* pSprite = BuildCreature(pGame, r, sBuild);
        if (pSprite == nullptr) {
            ErrLine("COmnGame: game record TAVREL (GAM): global creature skipped: " + sBuild + "\n");
            continue;
        }
        pSprite->UnmarshalSaveCharacter(&r, FALSE, FALSE);
        pSprite->SetResRef(CResRef(r.m_creatureResRef));
        // The name stays as stored ('*' first); the character it replaced is kept beside it.
        pSprite->m_cFirstResRefChar = r.m_nResRefFirstChar;
        pSprite->m_bGlobal = TRUE;
        // The list stores the id packed into a pointer, the form that Marshal unpacks.
        m_lstGlobalCreatures.AddTail(reinterpret_cast<void*>(static_cast<intptr_t>(pSprite->m_id)));
        if (pSprite->m_typeAI.m_ea == 3) {
            AddCharacterToFamiliars(pSprite->m_id);
        } else if (pSprite->m_typeAI.m_ea == 2) {
            // A global creature with the party's EA outside the party waits in the join queue
            // (the party's own records follow and are members).
            AddCharacterToJoinQueue(pSprite->m_id);
        }
        // Has to follow UnmarshalSaveCharacter and the construction, since the value being limited
        // comes from the loaded creature.
        if (nCap != 0 && pSprite->m_baseStats.m_xp > nCap) {
            pSprite->m_baseStats.m_xp = nCap;
        }
        AddNamedCreature(m_namedCreatures, pSprite);
    }
    // 10. The master area.
    const CResRef master(h.m_masterArea);
    // An empty name means that no master area was stored. Otherwise it is loaded before the party,
    // whose records may place members in areas.
    if (!master.IsEmpty()) {
        LoadArea(master.GetResRefStr());
    }
    // 11. The party.
    for (DWORD i = 0; i < h.m_partyCharactersCount; i++) {
        FeedMusic();
        if (bProgress) {
            ProgressBarStep(static_cast<LONG>(nCreatureStep), FALSE);
        }
        CGameSaveCharacter r;
        r.Read(pGame + h.m_partyCharactersOffset + CGameSaveCharacter::RECORD_SIZE * i);
        CString sBuild;
        // The flag is up only while the sprite is built, and it is lowered before the result is
        // tested, so a failed build does not leave it set.
        m_bInLoadCharacters = 1;
        CGameSprite* pSprite = BuildCreature(pGame, r, sBuild);
        m_bInLoadCharacters = 0;
        if (pSprite == nullptr) {
            // A damaged save: the load is refused (its caller tears down what was read so far)
            // and the program goes on.
            CString sLine;
            sLine.Format("COmnGame: game record TAVREL (GAM) refused: party record %lu: ",
                static_cast<unsigned long>(i));
            ErrLine(sLine + sBuild + "\n");
            return FALSE;
        }
        pSprite->SetResRef(CResRef(r.m_creatureResRef));
        pSprite->m_cFirstResRefChar = r.m_nResRefFirstChar;
        UpdateCharacterOnScreens(static_cast<BYTE>(i), TRUE);
        pSprite->UnmarshalSaveCharacter(&r, TRUE, bProgress);
        // A member the record places in an area stands in one that was read: an area that has no
        // record, or one its reader refused, would hold the party in a world of nothing (and a save
        // made of it would write that area out), so the load is refused.
        if ((r.m_wFlags & CGameSaveCharacter::FLAG_NOT_PLACED) == 0
            && (pSprite->m_pArea == nullptr || !pSprite->m_pArea->m_bAreaLoaded)) {
            CString sLine;
            const CString sArea = CResRef(r.m_areaName).GetResRefStr();
            sLine.Format(
                "COmnGame: game record TAVREL (GAM) refused: party record %lu: area %s cannot be read\n",
                static_cast<unsigned long>(i), static_cast<const char*>(sArea));
            ErrLine(sLine);
            return FALSE;
        }
        // SetVisibleArea takes an index, while the sprite holds a pointer to its area, so the area
        // table is searched for it. Nothing is selected for a member that stands in no area.
        if (i == h.m_nVisibleCharacterSlot && pSprite->m_pArea != nullptr) {
            for (INT n = 0; n < MAX_AREAS; n++) {
                if (m_gameAreas[n] == pSprite->m_pArea) {
                    SetVisibleArea(static_cast<BYTE>(n));
                    break;
                }
            }
        }
        const LONG id = pSprite->m_id;
        CGameObject* pObject = nullptr;
        BYTE rc;
        // Same retry as in Share, but with GetDeny, because the sprite is changed below. Any other
        // failure skips the dialogs, the experience limit and the named-creature entry for this
        // member, and the load goes on.
        do {
            rc = m_cObjectArray.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
        if (rc == CGameObjectArray::SUCCESS) {
            const CString sScript = pSprite->GetScriptName();
            const CString sJoin = m_ruleTables.GetJoinDialogFile(sScript);
            const CString sInteraction = m_ruleTables.GetInteractionDialogFile(sScript);
            // The rule tables override the dialogs that came with the creature; an empty answer
            // leaves the existing one in place.
            if (!sJoin.IsEmpty()) {
                pSprite->m_dialog = CResRef(sJoin);
            }
            if (!sInteraction.IsEmpty()) {
                pSprite->m_secondDialog = CResRef(sInteraction);
            }
            if (nCap != 0 && pSprite->m_baseStats.m_xp > nCap) {
                pSprite->m_baseStats.m_xp = nCap;
            }
            AddNamedCreature(m_namedCreatures, pSprite);
            m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
    }
    // 12. Action bar, tokens, older records' reputation, time again.
    UpdateActionBar();
    // Slot 0 is taken as the protagonist. It holds -1 when no party member was loaded into it, and
    // the tokens are then left alone.
    if (m_characters[0] != -1) {
        SetProtagonistTokens(m_characters[0]);
    }
    // Must come after the reputation was taken from the header, which would otherwise overwrite
    // the result. Marshal writes only phases 3 to 5, so its own records never get here.
    if (nPhase < 3) {
        AddReputation(100, TRUE);
    }
    // Set a second time so that the clock ends at the record's time, whatever the loading steps in
    // between did to it.
    m_worldTime.m_gameTime = h.m_worldTimeSeconds * CTimerWorld::TIMESCALE_MSEC_PER_SEC;
    m_worldTime.UpdateDayNight();
    // 13. Interface bits 5, 6, 4.
    ApplyInterfaceFlagsLate(h.m_interfaceFlags);
    // 14. The unused table (only its size counts).
    FeedMusic();
    if (bProgress) {
        ProgressBarStep(static_cast<LONG>(nClosingStep), FALSE);
    }
    // 15. Variables.
    for (DWORD k = 0; k < h.m_variablesCount; k++) {
        CVariable var;
        var.Read(pGame + h.m_variablesOffset + VARIABLE_SIZE * k, VARIABLE_SIZE);
        m_variables.AddKey(var);
    }
    FeedMusic();
    if (bProgress) {
        ProgressBarStep(static_cast<LONG>(nClosingStep), FALSE);
    }
    // 16. Journal.
    m_cJournal.Clear();
    if (h.m_journalCount != 0) {
        // The journal was cleared before this test, so a record without entries yields an empty
        // journal and not the previous one.
        std::vector<CGameSaveJournalEntry> aEntries(h.m_journalCount);
        for (DWORD k = 0; k < h.m_journalCount; k++) {
            aEntries[k].Read(pGame + h.m_journalOffset + CGameSaveJournalEntry::RECORD_SIZE * k);
        }
        m_cJournal.Unmarshal(aEntries.data(), h.m_journalCount);
    }
    // 17. Familiars.
    if (h.m_familiarsOffset != 0) {
        CGameSaveFamiliars f;
        f.Read(pGame + h.m_familiarsOffset);
        // A single position runs through all lists and never restarts. With counts of 2 and 1 in
        // the first two lists, the names are read at +0 and +8 for the first and at +16 for the
        // second.
        DWORD nName = f.m_nNamesOffset;
        for (INT a = 0; a < CGameSaveFamiliars::NUM_ALIGNMENTS; a++) {
            m_familiarResRefs[a] = CResRef(f.m_familiarResRefs[a]);
            for (INT l = 0; l < CGameSaveFamiliars::NUM_LEVELS; l++) {
                for (DWORD n = 0; n < f.m_nCounts[a][l]; n++) {
                    // Each name is a new object that the list holds by pointer, so whoever empties
                    // the list also has to delete the elements.
                    m_lstFamiliarResRefs[a][l].AddTail(new CResRef(pGame + nName));
                    nName += 8;
                }
            }
        }
    }
    // 18. Party locations.
    const DWORD aLocations[2][2] = { { h.m_partyLocationsOffset, h.m_partyLocationsCount },
        { h.m_cutScenePartyLocationsOffset, h.m_cutScenePartyLocationsCount } };
    for (INT nList = 0; nList < 2; nList++) {
        // An offset of 0 means that the list is absent, and the count is then ignored.
        if (aLocations[nList][0] == 0) {
            continue;
        }
        CPtrList& list = nList == 0 ? m_lstPartyLocations : m_lstCutScenePartyLocations;
        for (DWORD k = 0; k < aLocations[nList][1]; k++) {
            // Created with new and handed to the list, which holds it by pointer until it is
            // removed and deleted.
            CGamePartyLocation* pLocation = new CGamePartyLocation();
            pLocation->Read(pGame + aLocations[nList][0] + CGamePartyLocation::RECORD_SIZE * k);
            list.AddTail(pLocation);
        }
    }
    // 19. The game phase, second time: phase 3 merges the expansion's areas into the world map
    // and is handled as phase 4 from then on (the caller's buffer is not changed).
    if (nPhase == 3) {
        // Only phase 3 needs the merge. Phase 4 then sets the merged flag, so the next save stores
        // phase 4, or 5 if the campaign flag is set, and loading that one does not merge the areas
        // again.
        AddWorldMapAreas(0, "XNewArea");
        ApplyGamePhaseFlags(4);
    } else {
        ApplyGamePhaseFlags(nPhase);
    }
    // 20.
    FeedMusic();
    if (bProgress) {
        ProgressBarStep(static_cast<LONG>(nClosingStep), FALSE);
    }
    return TRUE;
}
