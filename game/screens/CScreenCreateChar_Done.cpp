// CScreenCreateChar: the Done of every popup (completeness, the choice written into the creature,
// what is shown next) and the export file name.
#include "CScreenCreateChar.h"

#include "CDerivedStats.h"
#include "CharacterFileName.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenCreateCharControls.h"
#include "CScreenStart.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CTlkTable.h"
#include "CUIControlEdit.h"
#include "CUIControlEditMultiLine.h"
#include "CUIPanel.h"
#include "afx/CSingleLock.h"
#include "afx/CStringList.h"

namespace {

// Popup 12 counts this value as a valid pick, while 0 there means that nothing has been chosen
// yet. The two must not be treated as the same.
const DWORD NO_KIT = 0x4000;
const WORD RES_TYPE_BMP = 1;
const STRREF BIOGRAPHY_BASE = 62016;

// Exclusive THREAD_ASYNCH access to the creature (retried while SHARED or DENIED), NULL when it
// cannot be reached.
CGameSprite* DenySprite(COmnGame* /*pGame*/, LONG id)
{
    // Each successful call needs one ReleaseSprite under the id that was used here, with the same
    // two flags. A NULL result holds nothing and needs no release.
    return CScreenCreateChar::GetCharacterAccess(id, TRUE, CGameObjectArray::THREAD_ASYNCH);
}

void ReleaseSprite(COmnGame* /*pGame*/, LONG id)
{
    CScreenCreateChar::ReleaseCharacterAccess(id, TRUE, CGameObjectArray::THREAD_ASYNCH);
}

// The text of an edit control of the panel, blanks removed at both ends; empty without the control.
CString TrimmedEditText(CUIPanel* pPanel, DWORD nControl)
{
    // The cast gives null for a missing control as well as for one of another type, so both end as
    // empty text. For the popups that require text, that keeps Done off.
    CUIControlEdit* pEdit
        = pPanel != nullptr ? dynamic_cast<CUIControlEdit*>(pPanel->GetControl(nControl)) : nullptr;
    if (pEdit == nullptr) {
        return CString();
    }
    CString sText = pEdit->GetText();
    sText.TrimLeft();
    sText.TrimRight();
    return sText;
}

// The highest mage spell level, 9 down to 1, for which the class has slots; 0 when none.
INT HighestMageSpellLevel(COmnGame* pGame, CGameSprite* pSprite, const CAIObjectType& type)
{
    // The search runs from the top down, so the first level with slots is the answer. With slots
    // at levels 1 to 3, levels 9 to 4 give 0 and the loop returns 3.
    for (INT nLevel = 9; nLevel >= 1; nLevel--) {
        if (pGame->GetRuleTables().GetMaxMageSpells(type, pSprite->m_derivedStats, pSprite->GetKit(), nLevel)
            != 0) {
            return nLevel;
        }
    }
    return 0;
}

// Tells SummonKitChoice which popup fits a dual class: value 1 leads to popup 12, any other to
// popup 22.
BOOL IsDualClassMageFirst(INT nDualClass)
{
    return nDualClass == 1;
}

} // namespace

// Blanks go first, so they neither count towards the length nor hide a reserved name. A reserved
// name becomes "_" as a whole, and the cut to 8 comes last: "  Longhero01 " turns into
// "Longhero01" and then "Longhero", provided no byte had to be replaced.
CString CScreenCreateChar::MakeExportName(const CString& sText, BOOL bDoubleByte)
{
    CString sName = sText;
    sName.TrimLeft();
    sName.TrimRight();
    ReplaceForbiddenNameBytes(sName, bDoubleByte);
    if (IsReservedDeviceName(sName)) {
        sName = "_";
    }
    // A character file name is a resource name: at most 8 characters.
    if (sName.GetLength() > 8) {
        sName = sName.Left(8);
    }
    return sName;
}

// Decides by the number of the popup on top whether its choice is complete. It reads the creature,
// so the caller must hold access to it. OnDoneButtonClick asks again before it acts, so a click on
// an incomplete popup changes nothing. A new popup needs a case here, or its Done stays off with a
// warning.
BOOL CScreenCreateChar::IsDoneButtonActive(CGameSprite* pSprite)
{
    CUIPanel* pPanel = GetTopPopup();
    if (pPanel == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", nullptr);
    }
    CAIObjectType type;
    type.Set(pSprite->GetAIType());
    const DWORD nKit = pSprite->GetKit();
    switch (pPanel->m_nID) {
    case 1:
        return type.m_gender != 0;
    case 2:
        return type.m_class != 0;
    case 3:
        return type.m_align != 0;
    case 4:
        return TRUE;
    case 5:
        return !TrimmedEditText(pPanel, 2).IsEmpty();
    case 6:
        return m_nThiefSkillPoints == 0;
    case 7:
        // Two conditions hold for spells: every pick of this level is spent, and a creature with a
        // kit has also learned enough spells of its own school. With a minimum of 1 and none
        // learned, Done stays off even when no picks are left.
        if (m_nSpellsToLearn != 0) {
            return FALSE;
        }
        if ((nKit & NO_KIT) != 0) {
            return TRUE;
        }
        // Past level 9 (the automatic choice ends there) no spell of the school is owed.
        return m_nSchoolSpellsLearned >= GetOwnSchoolMinimum(m_nCurrentSpellLevel);
    case 8:
        return type.m_race != 0;
    case 9:
        return m_nProficiencySlots == 0;
    case 10:
        if (type.m_class > 20) {
            WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
            return FALSE;
        }
        // The two ranges leave out 11 and 12, which lie between them, as well as 1 to 6, 19 and
        // 20. Class 9 enables Done here, class 12 does not.
        return (type.m_class >= 7 && type.m_class <= 10) || (type.m_class >= 13 && type.m_class <= 18);
    case 11:
        return TRUE;
    case 12:
    case 22:
        // Popup 22 shares the label with 12 but is complete at once; the kit values below are
        // checked for popup 12 alone.
        if (pPanel->m_nID == 22) {
            return TRUE;
        }
        switch (nKit) {
        case 0x40:
        case 0x80:
        case 0x100:
        case 0x200:
        case 0x400:
        case 0x800:
        case 0x1000:
        case 0x2000:
        case 0x4000:
        case 0x80000000:
            return TRUE;
        // No kit picked yet is an ordinary state, so it turns Done off without the warning that an
        // unknown value gets.
        case 0:
            return FALSE;
        default:
            WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
            return FALSE;
        }
    case 13:
    case 14:
        return TRUE;
    case 15:
        // 255 marks the choice as still open; any other value completes it.
        return pSprite->m_baseStats.m_value241 != 255;
    case 16:
    case 17:
        return TRUE;
    case 18:
        return m_nPortraitSmallSelection >= 0 && m_nPortraitMediumSelection >= 0;
    case 19:
        return m_nSoundSelection >= 0;
    case 20:
        return m_nCharacterSelection >= 0;
    case 21:
        return !TrimmedEditText(pPanel, 7).IsEmpty();
    case 23:
        return TRUE;
    default:
        WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
        return FALSE;
    }
}

// Runs under the render lock and with exclusive access to the creature. Cases that break share the
// release at the end. Those that return early must have given the access back themselves, or have
// called a handler that does. A new early return needs the same care.
void CScreenCreateChar::OnDoneButtonClick()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    LONG id = m_nCharacterId;
    CGameSprite* pSprite = DenySprite(pGame, id);
    if (pSprite == nullptr) {
        return;
    }
    CUIPanel* pPanel = GetTopPopup();
    if (pPanel == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", nullptr);
    }
    CAIObjectType type;
    type.Set(pSprite->GetAIType());
    if (!IsDoneButtonActive(pSprite)) {
        ReleaseSprite(pGame, id);
        return;
    }
    // Kit and class are read before the switch, so the handlers get the values from before any
    // change that a case makes.
    const DWORD nKit = pSprite->GetKit();
    const BYTE nClass = type.m_class;
    switch (pPanel->m_nID) {
    case 1:
        SwitchPopup(11, pSprite);
        break;
    case 2:
        AdvanceStep();
        DismissPopup(pSprite);
        ApplyClass(pSprite);
        break;
    case 4:
        AdvanceStep();
        DismissPopup(pSprite);
        ApplyAbilities(pSprite);
        break;
    case 5: {
        const CString sName = TrimmedEditText(pPanel, 2);
        pSprite->m_sName = sName;
        // The typed name is kept as text in m_sName, so the string reference is overwritten and no
        // earlier one stays beside it.
        pSprite->m_baseStats.m_name = static_cast<STRREF>(-1);
        AdvanceStep();
        DismissPopup(pSprite);
        break;
    }
    case 6:
        SwitchPopup(9, pSprite);
        break;
    case 7:
        // Popup 7 is shown once per spell level. With a maximum of 2, the first Done raises the
        // level from 1 to 2 and opens the popup again; the second raises it to 3, which is past
        // the maximum, and the skills step ends.
        m_nCurrentSpellLevel++;
        if (m_nCurrentSpellLevel > m_nMaxSpellLevel) {
            AdvanceStep();
            DismissPopup(pSprite);
            FinishSkills(pSprite);
        } else {
            SwitchPopup(7, pSprite);
        }
        break;
    case 9:
        if (m_nDualClass != 0) {
            DismissPopup(pSprite);
            // GrantStartingExperience ends by selecting the record screen, so the render lock is
            // given back before it. The access to the creature stays held until that call returns.
            lock.Unlock();
            if (!m_bAbilitiesGranted) {
                // The present class has not passed the earlier class's level: its level
                // abilities are taken off again.
                CDerivedStats zero;
                // The copy keeps all other derived values of the creature; just the three levels
                // are set to 0 for the removal.
                zero = pSprite->m_derivedStats;
                zero.m_nLevel1 = 0;
                zero.m_nLevel2 = 0;
                zero.m_nLevel3 = 0;
                pSprite->RemoveLevelAbilities(zero);
            }
            // The figure is an upper grant, not a plain addition. For an imported dual class the
            // earlier class's share is taken off, and experience already held is never lowered. A
            // grant of 89000 with a share of 30000 gives 59000, but a creature that already has
            // 70000 keeps 70000.
            GrantStartingExperience(pSprite, pGame->m_bExpansion ? 2500000 : 89000);
            ReleaseSprite(pGame, m_nCharacterId);
            return;
        }
        switch (nClass) {
        case 1:
        case 7:
        case 10:
        case 13:
        case 14:
        case 17:
        case 19:
            // Earlier mage spells are cleared before the choice starts, so going through this step
            // again does not add to a former selection. The highest level is worked out here
            // because Done of popup 7 compares against it.
            pSprite->ClearSpellsMage();
            m_nMaxSpellLevel = HighestMageSpellLevel(pGame, pSprite, type);
            m_nCurrentSpellLevel = 1;
            SwitchPopup(7, pSprite);
            break;
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 8:
        case 9:
        case 11:
        case 15:
        case 16:
        case 18:
        case 20:
            AdvanceStep();
            DismissPopup(pSprite);
            FinishSkills(pSprite);
            break;
        case 12:
            // Class 12 makes one more choice before the step ends; Done of popup 15 then finishes
            // the skills in place of this case.
            SwitchPopup(15, pSprite);
            break;
        default:
            WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
            break;
        }
        break;
    case 10:
        AdvanceStep();
        ApplyClass(pSprite);
        // Two popups are closed: this one and the one it was opened over.
        DismissPopup(pSprite);
        DismissPopup(pSprite);
        break;
    case 11:
        OnAppearanceDone(pSprite, nClass, nKit);
        break;
    case 12:
    case 22:
        // A new character has the class popup open beneath the kit popup, so both close and the
        // step moves on. An import reached the kit choice from its portrait instead, so one popup
        // closes and the step stays where it is.
        if (m_nImportedMaxHP == 0) {
            AdvanceStep();
            DismissPopup(pSprite);
        }
        DismissPopup(pSprite);
        ApplyClass(pSprite);
        break;
    case 13:
        SwitchPopup(19, pSprite);
        break;
    case 14:
        DismissPopup(pSprite);
        break;
    case 15:
        AdvanceStep();
        DismissPopup(pSprite);
        FinishSkills(pSprite);
        break;
    case 18:
        OnCustomPortraitDone(pSprite, nClass, nKit);
        break;
    case 19:
        OnSoundSetDone(pSprite);
        break;
    case 20:
        // The import replaces the creature: it releases and takes access on its own.
        OnImportDone(pSprite);
        return;
    case 21:
        OnExportDone(pSprite, lock);
        // The lock goes along by reference because the export gives it back before it leaves this
        // screen.
        return;
    case 23:
        OnBiographyDone(pSprite);
        return;
    default:
        // 3 (alignment), 8 (race) and any other popup.
        AdvanceStep();
        DismissPopup(pSprite);
        break;
    }
    // Common release for the cases that break. The cases above that return have already released
    // the access, and a second release would upset the pairing.
    ReleaseSprite(pGame, m_nCharacterId);
}

// Opens the kit popup that fits the class. bCloseFirst is TRUE while the caller's popup is still
// open and has to be replaced, FALSE when it is already closed. Combined classes get a kit choice
// only as a dual class: class 9 with m_nDualClass 0 just has its popup closed. Class 0 or one
// above 20 raises a warning and leaves the popups as they are.
void CScreenCreateChar::SummonKitChoice(CGameSprite* pSprite, BYTE nClass, BOOL bCloseFirst)
{
    if (nClass == 1) {
        if (bCloseFirst) {
            SwitchPopup(12, pSprite);
        } else {
            SummonPopup(12, pSprite);
        }
    } else if ((nClass >= 2 && nClass <= 6) || nClass == 11 || nClass == 12) {
        if (bCloseFirst) {
            SwitchPopup(22, pSprite);
        } else {
            SummonPopup(22, pSprite);
        }
    } else if ((nClass >= 7 && nClass <= 10) || (nClass >= 13 && nClass <= 20)) {
        if (bCloseFirst) {
            DismissPopup(pSprite);
        }
        if (m_nDualClass != 0) {
            SummonPopup(IsDualClassMageFirst(m_nDualClass) ? 12 : 22, pSprite);
        }
    } else {
        WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
}

void CScreenCreateChar::OnAppearanceDone(CGameSprite* pSprite, BYTE nClass, DWORD nKit)
{
    // A new character picks its kit along with its class, and an import that has a kit keeps it,
    // so both simply go on to the next step.
    if (m_nImportedMaxHP == 0 || nKit != NO_KIT) {
        AdvanceStep();
        DismissPopup(pSprite);
        return;
    }
    // An imported character without kit chooses one now.
    SummonKitChoice(pSprite, nClass, TRUE);
}

void CScreenCreateChar::OnCustomPortraitDone(CGameSprite* pSprite, BYTE nClass, DWORD nKit)
{
    if (m_nPortraitSmallSelection < 0 || m_nPortraitMediumSelection < 0) {
        AssertionFailed(
            __LINE__, __FILE__, "(GetPortraitSmallIndex() >= 0) && (GetPortraitMediumIndex() >= 0)", nullptr);
    }
    if (m_pPortraits == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "m_pPortraits != NULL", nullptr);
    }
    // Both selections are positions in the same list, so the small and the large portrait may name
    // the same entry. FindIndex gives null for a position outside the list.
    POSITION posSmall = m_pPortraits->FindIndex(m_nPortraitSmallSelection);
    POSITION posMedium = m_pPortraits->FindIndex(m_nPortraitMediumSelection);
    if (posSmall == nullptr || posMedium == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pos != NULL", nullptr);
    }
    CResRef(m_pPortraits->GetAt(posSmall)).CopyToBytes(pSprite->m_baseStats.m_portraitSmall);
    CResRef(m_pPortraits->GetAt(posMedium)).CopyToBytes(pSprite->m_baseStats.m_portraitLarge);
    // Both names have been copied into the creature by now, so the list can go. The pointer is
    // cleared because other code tests it for null.
    delete m_pPortraits;
    m_pPortraits = nullptr;
    DismissPopup(pSprite);
    DismissPopup(pSprite);
    // The same choice as in OnAppearanceDone, but both popups are closed already. The main panel
    // is therefore refreshed here after the step has moved, and the kit popup is opened without
    // closing another first.
    if (m_nImportedMaxHP == 0 || nKit != NO_KIT) {
        AdvanceStep();
        UpdateMainPanel(pSprite);
        return;
    }
    SummonKitChoice(pSprite, nClass, FALSE);
}

void CScreenCreateChar::OnSoundSetDone(CGameSprite* pSprite)
{
    if (m_nSoundSelection < 0) {
        AssertionFailed(__LINE__, __FILE__, "GetCustomSoundSetIndex() >= 0", nullptr);
    }
    if (m_pSounds == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "m_pSounds != NULL", nullptr);
    }
    CResRef cSoundSet;
    if (m_nSoundSelection > 0) {
        POSITION pos = m_pSounds->FindIndex(m_nSoundSelection);
        if (pos != nullptr) {
            cSoundSet = CResRef(m_pSounds->GetAt(pos));
        }
    }
    pSprite->m_resRefSoundPrefix = cSoundSet;
    delete m_pSounds;
    m_pSounds = nullptr;
    AdvanceStep();
    DismissPopup(pSprite);
    // Comes after the prefix has been stored in the creature, so the chosen set is the one in
    // place when it is applied.
    ApplySoundSet(pSprite);
}

// Entered with access to the creature held, and gives it back on every path. Source 1 lists saved
// games, 0 and 2 list characters. A saved game leads to source 2 in the same popup 20, so its
// import takes two clicks on Done.
void CScreenCreateChar::OnImportDone(CGameSprite* pSprite)
{
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    switch (m_nImportSource) {
    case 1: {
        // A saved game is chosen: its party is listed next.
        POSITION pos = m_pPortraits != nullptr ? m_pPortraits->FindIndex(m_nCharacterSelection) : nullptr;
        if (pos == nullptr) {
            DeleteImportLists();
            break;
        }
        const CString sFolder = m_pPortraits->GetAt(pos);
        // When the game cannot be read, the lists and the popup stay as they are and another line
        // can be chosen.
        if (m_cImportGame.ReadGame(sFolder)) {
            DeleteImportLists();
            m_nImportSource = 2;
            SwitchPopup(20, pSprite);
            // Popup 20 has just been opened for the party. If there is still no character list,
            // source 3 is set and the popup is opened again for that state.
            if (m_pCharacters == nullptr) {
                m_nImportSource = 3;
                SwitchPopup(20, pSprite);
            }
        }
        break;
    }
    case 0:
    case 2: {
        // ImportCharacter may replace the creature, so the access is given back first. From here
        // on pSprite must not be used; each path fetches the creature again through
        // m_nCharacterId.
        ReleaseSprite(pGame, m_nCharacterId);
        POSITION pos = m_pCharacters != nullptr ? m_pCharacters->FindIndex(m_nCharacterSelection) : nullptr;
        if (pos == nullptr) {
            WarningFailed(__LINE__, __FILE__, "pos != NULL", nullptr);
            CGameSprite* pAgain = DenySprite(pGame, m_nCharacterId);
            if (pAgain != nullptr) {
                DismissPopup(pAgain);
                ReleaseSprite(pGame, m_nCharacterId);
            }
            return;
        }
        const CString sChosen = m_pCharacters->GetAt(pos);
        if (!ImportCharacter(sChosen)) {
            // Refused: the character being made stays, the list stays open with no line chosen.
            CGameSprite* pKept = DenySprite(pGame, m_nCharacterId);
            if (pKept != nullptr) {
                // A selection of -1 turns Done off until another line is picked.
                m_nCharacterSelection = -1;
                if (CUIPanel* pList = GetTopPopup()) {
                    UpdateCharacterList(pList, 2, -1);
                    UpdateImportPanel(pList, pKept);
                }
                ReleaseSprite(pGame, m_nCharacterId);
            }
            return;
        }
        // The name is kept because undoing the level-up of an imported character imports it again
        // from this name.
        m_sImportedCharacter = sChosen;
        delete m_pCharacters;
        m_pCharacters = nullptr;
        CGameSprite* pImported = DenySprite(pGame, m_nCharacterId);
        if (pImported == nullptr) {
            WarningFailed(__LINE__, __FILE__, "pSprite != NULL", nullptr);
            return;
        }
        DismissPopup(pImported);
        // Imports from version 32 on skip this check, and with it the portrait and kit popups that
        // it may open.
        if (m_nImportVersion < 32) {
            CheckImportedPortrait(pImported);
        }
        ReleaseSprite(pGame, m_nCharacterId);
        return;
    }
    default:
        // 3: the chosen saved game had no character.
        break;
    }
    ReleaseSprite(pGame, m_nCharacterId);
}

// Prefers the medium portrait to the large one, then makes sure that the resulting picture exists.
// A missing picture opens the portrait popup. With the picture present, a creature without a kit
// goes straight to the kit choice.
void CScreenCreateChar::CheckImportedPortrait(CGameSprite* pSprite)
{
    CString sLarge = CResRef(pSprite->m_baseStats.m_portraitLarge).GetResRefStr();
    const BYTE nClass = pSprite->GetAIType().m_class;
    const DWORD nKit = pSprite->GetKit();
    // A large portrait name ends in L and its medium one in M, so "HEROL" becomes "HEROM". The
    // change is made only if that bitmap exists; otherwise the imported name is kept and tested
    // below.
    if (!sLarge.IsEmpty() && (sLarge.Right(1) == "L" || sLarge.Right(1) == "l")) {
        const CString sMedium = sLarge.Left(sLarge.GetLength() - 1) + "M";
        if (PortraitBitmapExists(CResRef(sMedium))) {
            CResRef(sMedium).CopyToBytes(pSprite->m_baseStats.m_portraitLarge);
            CUIPanel* pMain = m_cUIManager.GetPanel(0);
            CUIControlButtonCharGenPortrait* pPortrait = pMain != nullptr
                ? dynamic_cast<CUIControlButtonCharGenPortrait*>(pMain->GetControl(12))
                : nullptr;
            if (pPortrait == nullptr) {
                AssertionFailed(__LINE__, __FILE__, "pPortrait != NULL", nullptr);
            }
            pPortrait->SetPortrait(CResRef(sMedium));
            // The test below must look at the name that is now in the creature.
            sLarge = sMedium;
        }
    }
    if (!PortraitBitmapExists(CResRef(sLarge))) {
        // The player picks a new portrait.
        if (!(m_nImportedMaxHP != 0 && nKit == NO_KIT)) {
            // Done of popup 11 advances the step in exactly these cases, so the step goes back by
            // one first. An import without a kit is left out because its Done leads to the kit
            // choice without advancing.
            m_nCurrentStep--;
        }
        SummonPopup(11, pSprite);
    } else if (nKit == NO_KIT) {
        SummonKitChoice(pSprite, nClass, FALSE);
    }
}

BOOL CScreenCreateChar::PortraitBitmapExists(const CResRef& cResName)
{
    // An empty name counts as missing, so an import without a portrait name is sent to the
    // portrait popup. The lookup asks the key table for an entry and does not load the picture.
    if (g_pTessel == nullptr || cResName.IsEmpty()) {
        return FALSE;
    }
    return g_pTessel->cDimm.GetKeyTable()->FindKey(cResName, RES_TYPE_BMP) != nullptr;
}

void CScreenCreateChar::DeleteImportLists()
{
    if (m_pCharacters == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "m_pCharacters != NULL", nullptr);
    }
    if (m_pPortraits == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "m_pPortraits != NULL", nullptr);
    }
    delete m_pCharacters;
    // The pointer must become null: OnImportDone reads a null list after reopening the popup as a
    // game without characters.
    m_pCharacters = nullptr;
    delete m_pPortraits;
    m_pPortraits = nullptr;
}

void CScreenCreateChar::OnExportDone(CGameSprite* pSprite, CSingleLock& lock)
{
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    CUIPanel* pPanel = GetTopPopup();
    CUIControlEdit* pEdit = dynamic_cast<CUIControlEdit*>(pPanel->GetControl(7));
    if (pEdit == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pEdit != NULL", nullptr);
    }
    const CString sName = MakeExportName(pEdit->GetText(), g_pTessel != nullptr && g_pTessel->m_bDBCSEnabled);
    if (m_nCharacterId == CGameObjectArray::INVALID_INDEX) {
        AssertionFailed(__LINE__, __FILE__, "GetSpriteId() != CGameObjectArray::INVALID_INDEX", nullptr);
    }
    // The id is held in a local so that the release, the export and the renewed access all refer
    // to the same creature.
    const LONG id = m_nCharacterId;
    // The file is written from the creature: the access is given back first.
    ReleaseSprite(pGame, id);
    pGame->ExportCharacter(id, sName);
    if (m_pCharacters == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "m_pCharacters != NULL", nullptr);
    }
    delete m_pCharacters;
    m_pCharacters = nullptr;
    CGameSprite* pAgain = DenySprite(pGame, id);
    DismissPopup(pAgain != nullptr ? pAgain : pSprite);
    if (pAgain != nullptr) {
        ReleaseSprite(pGame, id);
    }
    // Ending the generation ends the game, which waits for the main thread to draw its progress;
    // a frame of this screen on that thread takes the render lock first, so it is given back here.
    lock.Unlock();
    EndCreateChar();
    CScreenStart* pStart = g_pTavrelTessel->m_pEngineStart;
    if (pStart != nullptr) {
        // The state is set before the screen is selected, so it is in place when the start screen
        // takes over.
        pStart->m_nEngineState = 2;
        SelectEngine(pStart);
    }
}

void CScreenCreateChar::OnBiographyDone(CGameSprite* pSprite)
{
    COmnGame* pGame = g_pTavrelTessel->GetObjectGame();
    CUIPanel* pPanel = GetTopPopup();
    CUIControlEditMultiLine* pEdit = dynamic_cast<CUIControlEditMultiLine*>(pPanel->GetControl(3));
    // Each character slot has its own string entry: slot 2 uses 62016 + 2 = 62018. The creature
    // stores this number and the text itself goes into the override table.
    const STRREF strref = static_cast<STRREF>(BIOGRAPHY_BASE + m_nCharacterSlot);
    const BOOL bSame = pSprite->m_baseStats.m_soundSet[74] == strref;
    if (!bSame) {
        pSprite->m_baseStats.m_soundSet[74] = strref;
    }
    ReleaseSprite(pGame, m_nCharacterId);
    CTlkTable* pTlk = g_pTavrelTessel->GetTlkTable();
    // If the creature already pointed at this entry, an earlier biography may be stored there. It
    // is removed first, so the new text takes its place.
    if (bSame) {
        STR_RES old;
        if (pTlk->m_cOverride.Fetch(strref, old)) {
            pTlk->m_cOverride.Remove(strref);
        }
    }
    STR_RES text;
    // Without the edit control the text stays empty, and that empty text is still stored under the
    // slot's entry.
    if (pEdit != nullptr) {
        text.szText = pEdit->GetText();
    }
    pTlk->m_cOverride.Add(strref, text);
    // The access was given back before the string table was changed, so it is taken again here
    // just to close the popup.
    CGameSprite* pAgain = DenySprite(pGame, m_nCharacterId);
    if (pAgain != nullptr) {
        DismissPopup(pAgain);
        ReleaseSprite(pGame, m_nCharacterId);
    }
}
