// The creators of the shared in-game controls (see CreateUIControl.h): one per class name the
// factory's tables use. Each reads the record kind its class needs; a record too short for it
// gives NULL and one log line naming the CHU, the panel, the control and the record's length.
#include "CreateUIControl.h"

#include "CResUI.h"
#include "CUIControlButtonHotArea.h"
#include "CUIControlButtonPortrait.h"
#include "CUIControlButtonSideBar.h"
#include "CUIControlButtonWorld.h"
#include "CUIControlEncumbrance.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "TsLog.h"
#include "UIControlInfo.h"

namespace {

// One log line for a record too short for its class.
void LogShortRecord(CUIPanel* pPanel, const CChuControl& controlInfo, const char* szClass)
{
    if (!g_bLoggingOn) {
        return;
    }
    CString sChu;
    DWORD nPanel = 0;
    if (pPanel != NULL) {
        nPanel = pPanel->m_nID;
        if (pPanel->m_pManager != NULL) {
            sChu = pPanel->m_pManager->m_cResRef.GetResRefStr();
        }
    }
    const unsigned long nControl = controlInfo.GetSize() >= 4 ? static_cast<unsigned long>(controlInfo.GetId()) : 0xFFFFFFFFul;
    g_logLine.Format("CHU %s: panel %lu control %lu: record of %lu bytes too short for %s\n",
        static_cast<const char*>(sChu), static_cast<unsigned long>(nPanel), nControl,
        static_cast<unsigned long>(controlInfo.GetSize()), szClass);
    LogWrite(&g_logFile, &g_logLine);
    LogFlush(&g_logFile);
}

// The button record of a control, or FALSE after the log line.
BOOL ReadButton(CUIPanel* pPanel, const CChuControl& controlInfo, const char* szClass, CHU_CONTROL_BUTTON& record)
{
    if (ReadChuControlButton(controlInfo, record)) {
        return TRUE;
    }
    LogShortRecord(pPanel, controlInfo, szClass);
    return FALSE;
}

template <class T> CUIControlBase* CreateButton(CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& /*args*/, const char* szClass)
{
    CHU_CONTROL_BUTTON record;
    return ReadButton(pPanel, controlInfo, szClass, record) ? new T(pPanel, &record) : NULL;
}

} // namespace

void RegisterSharedUIControls()
{
    RegisterUIControlCreator("CUIControlButtonSideBarWorld", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonSideBarWorld>(pPanel, controlInfo, args, "CUIControlButtonSideBarWorld");
    });
    RegisterUIControlCreator("CUIControlButtonSideBarMap", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonSideBarMap>(pPanel, controlInfo, args, "CUIControlButtonSideBarMap");
    });
    RegisterUIControlCreator("CUIControlButtonSideBarJournal", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonSideBarJournal>(pPanel, controlInfo, args, "CUIControlButtonSideBarJournal");
    });
    RegisterUIControlCreator("CUIControlButtonSideBarInventory", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonSideBarInventory>(pPanel, controlInfo, args, "CUIControlButtonSideBarInventory");
    });
    RegisterUIControlCreator("CUIControlButtonSideBarCharacter", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonSideBarCharacter>(pPanel, controlInfo, args, "CUIControlButtonSideBarCharacter");
    });
    RegisterUIControlCreator("CUIControlButtonSideBarWizSpell", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonSideBarWizSpell>(pPanel, controlInfo, args, "CUIControlButtonSideBarWizSpell");
    });
    RegisterUIControlCreator("CUIControlButtonSideBarPriestSpell", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonSideBarPriestSpell>(pPanel, controlInfo, args, "CUIControlButtonSideBarPriestSpell");
    });
    RegisterUIControlCreator("CUIControlButtonSideBarOptions", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonSideBarOptions>(pPanel, controlInfo, args, "CUIControlButtonSideBarOptions");
    });
    RegisterUIControlCreator("CUIControlButtonSideBarMultiPlayer", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonSideBarMultiPlayer>(pPanel, controlInfo, args, "CUIControlButtonSideBarMultiPlayer");
    });
    RegisterUIControlCreator("CUIControlButtonRest", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonRest>(pPanel, controlInfo, args, "CUIControlButtonRest");
    });
    RegisterUIControlCreator("CUIControlEncumbrance", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlEncumbrance>(pPanel, controlInfo, args, "CUIControlEncumbrance");
    });
    RegisterUIControlCreator("CUIControlButtonPortraitSelect", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonPortraitSelect>(pPanel, controlInfo, args, "CUIControlButtonPortraitSelect");
    });
    RegisterUIControlCreator("CUIControlButtonWorldPortrait", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonWorldPortrait>(pPanel, controlInfo, args, "CUIControlButtonWorldPortrait");
    });
    RegisterUIControlCreator("CUIControlButtonWorldAction", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonWorldAction>(pPanel, controlInfo, args, "CUIControlButtonWorldAction");
    });
    RegisterUIControlCreator("CUIControlButtonWorldToggleAI", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonWorldToggleAI>(pPanel, controlInfo, args, "CUIControlButtonWorldToggleAI");
    });
    RegisterUIControlCreator("CUIControlButtonWorldSelectAll", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonWorldSelectAll>(pPanel, controlInfo, args, "CUIControlButtonWorldSelectAll");
    });
    RegisterUIControlCreator("CUIControlButtonHotArea", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonHotArea>(pPanel, controlInfo, args, "CUIControlButtonHotArea");
    });
    RegisterUIControlCreator("CUIControlButtonMultiPlayerHotArea", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonMultiPlayerHotArea>(pPanel, controlInfo, args, "CUIControlButtonMultiPlayerHotArea");
    });
    RegisterUIControlCreator("CUIControlButtonCharacterThiefSkillHotArea", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonCharacterThiefSkillHotArea>(pPanel, controlInfo, args, "CUIControlButtonCharacterThiefSkillHotArea");
    });
    RegisterUIControlCreator("CUIControlButtonCharacterProfHotArea", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonCharacterProfHotArea>(pPanel, controlInfo, args, "CUIControlButtonCharacterProfHotArea");
    });
    RegisterUIControlCreator("CUIControlButtonCharacterLevelUpHotArea", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonCharacterLevelUpHotArea>(pPanel, controlInfo, args, "CUIControlButtonCharacterLevelUpHotArea");
    });
    RegisterUIControlCreator("CUIControlButtonCharGenProfHotArea", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonCharGenProfHotArea>(pPanel, controlInfo, args, "CUIControlButtonCharGenProfHotArea");
    });
    RegisterUIControlCreator("CUIControlButtonCharGenAbilityHotArea", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonCharGenAbilityHotArea>(pPanel, controlInfo, args, "CUIControlButtonCharGenAbilityHotArea");
    });
    RegisterUIControlCreator("CUIControlButtonCharGenThiefSkillHotArea", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonCharGenThiefSkillHotArea>(pPanel, controlInfo, args, "CUIControlButtonCharGenThiefSkillHotArea");
    });
    RegisterUIControlCreator("CUIControlButtonOptionsHotArea", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonOptionsHotArea>(pPanel, controlInfo, args, "CUIControlButtonOptionsHotArea");
    });
    RegisterUIControlCreator("CUIControlButtonPriestSpellLevelPrev", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonPriestSpellLevelPrev>(pPanel, controlInfo, args, "CUIControlButtonPriestSpellLevelPrev");
    });
    RegisterUIControlCreator("CUIControlButtonPriestSpellLevelNext", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonPriestSpellLevelNext>(pPanel, controlInfo, args, "CUIControlButtonPriestSpellLevelNext");
    });
    RegisterUIControlCreator("CUIControlButtonWizSpellLevelPrev", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonWizSpellLevelPrev>(pPanel, controlInfo, args, "CUIControlButtonWizSpellLevelPrev");
    });
    RegisterUIControlCreator("CUIControlButtonWizSpellLevelNext", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonWizSpellLevelNext>(pPanel, controlInfo, args, "CUIControlButtonWizSpellLevelNext");
    });
    RegisterUIControlCreator("CUIControlButtonJournalNote", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonJournalNote>(pPanel, controlInfo, args, "CUIControlButtonJournalNote");
    });
    RegisterUIControlCreator("CUIControlButtonCharacterPicture", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonCharacterPicture>(pPanel, controlInfo, args, "CUIControlButtonCharacterPicture");
    });
    RegisterUIControlCreator("CUIControlButtonCharacterPaperDoll", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonCharacterPaperDoll>(pPanel, controlInfo, args, "CUIControlButtonCharacterPaperDoll");
    });
    RegisterUIControlCreator("CUIControlButtonCharacterPortraitPrev", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonCharacterPortraitPrev>(pPanel, controlInfo, args, "CUIControlButtonCharacterPortraitPrev");
    });
    RegisterUIControlCreator("CUIControlButtonCharacterPortraitNext", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonCharacterPortraitNext>(pPanel, controlInfo, args, "CUIControlButtonCharacterPortraitNext");
    });
    RegisterUIControlCreator("CUIControlButtonPortraitPreview", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonPortraitPreview>(pPanel, controlInfo, args, "CUIControlButtonPortraitPreview");
    });
    RegisterUIControlCreator("CUIControlButtonCharGenPicture", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonCharGenPicture>(pPanel, controlInfo, args, "CUIControlButtonCharGenPicture");
    });
    RegisterUIControlCreator("CUIControlButtonCharGenPortraitPrev", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonCharGenPortraitPrev>(pPanel, controlInfo, args, "CUIControlButtonCharGenPortraitPrev");
    });
    RegisterUIControlCreator("CUIControlButtonCharGenPortraitNext", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonCharGenPortraitNext>(pPanel, controlInfo, args, "CUIControlButtonCharGenPortraitNext");
    });
    RegisterUIControlCreator("CUIControlButtonCharGenPaperDoll", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonCharGenPaperDoll>(pPanel, controlInfo, args, "CUIControlButtonCharGenPaperDoll");
    });
    RegisterUIControlCreator("CUIControlButtonInventoryPaperDoll", [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) {
        return CreateButton<CUIControlButtonInventoryPaperDoll>(pPanel, controlInfo, args, "CUIControlButtonInventoryPaperDoll");
    });
    // The side: n[0] 1 for the left side bar (panel 0), 0 for the right one (panel 1).
    RegisterUIControlCreator("CUIControlButtonWorldSideBarToggle",
        [](CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args) -> CUIControlBase* {
            CHU_CONTROL_BUTTON record;
            if (!ReadButton(pPanel, controlInfo, "CUIControlButtonWorldSideBarToggle", record)) {
                return NULL;
            }
            return new CUIControlButtonWorldSideBarToggle(pPanel, &record, args.n[0] != 0);
        });
}
