// The control factory (see CreateUIControl.h): the label test, the set, panel and id tables, the
// creator registry and the creators of the common controls.
#include "CreateUIControl.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "CDimm.h"
#include "CResRef.h"
#include "CResUI.h"
#include "CTessel.h"
#include "UIControlsChapter.h"
#include "CUIControlBase.h"
#include "CUIControlButton.h"
#include "CUIControlEditMultiLine.h"
#include "CUIControlLabel.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidCell.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "UIControlTables.h"
#include "UIControlsConnection.h"

namespace {
// The source name the factory's assertion and warning texts carry.
const char* const FACTORY_SOURCE = "UIControlButtons.cpp";

// The first id that is a label in every panel.
constexpr DWORD LABEL_FIRST_ID = 0x0FFFFFFF;

// The set names in the order they are compared.
const char* const SET_ORDER[] = { "START", "GUIMOVIE", "GUILOAD", "GUISAVE", "GUICHAP", "GUICONN", "GUIMP",
    "GUIW", "GUIW08", "GUIW10", "GUIW12", "GUIW16", "GUIW20", "GUIBASE", "GUITEST", "GUISTORE", "GUIOPT",
    "GUIJRNL", "GUIINV", "GUIREC", "GUIMG", "GUIPR", "GUIMAP", "GUIWMAP", "GUICG" };

// A function-local static is built on first use, so a registration that runs during another source
// file's static initialisation still finds a constructed map. The map has no lock of its own.
std::map<std::string, UIControlCreator>& Creators()
{
    static std::map<std::string, UIControlCreator> creators;
    return creators;
}

// The call_once lets the first lookup fill the registry, and later lookups pass straight through.
// A Register function called here must not call FindUIControlCreator, since that would enter
// call_once again on the same flag while it is still running. The order of the calls matters only
// if two of them register the same class name, in which case the later one wins.
void RegisterAll()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCommonUIControls();
        RegisterSharedUIControls();
        RegisterScreenUIControls();
        RegisterStoreUIControls();
        RegisterCreateCharUIControls();
        RegisterCreateCharSkillControls();
        RegisterCreateCharSpellUIControls();
        RegisterCharacterUIControls();
        RegisterJournalUIControls();
        RegisterInventoryPopupUIControls();
        RegisterInventoryColorUIControls();
        RegisterInventoryPaperDollUIControls();
        RegisterSpellBookUIControls();
        RegisterLoadSaveUIControls();
        RegisterStartUIControls();
        RegisterConnectionUIControls();
        RegisterMultiPlayerUIControls();
        RegisterChapterUIControls();
    });
}

// The vector is filled once by the lambda and is const afterwards, so pointers into it, such as
// those FindSetTable returns, stay valid for the rest of the run.
const std::vector<UIControlSetTable>& SetTables()
{
    static const std::vector<UIControlSetTable> sets = [] {
        std::vector<UIControlSetTable> a;
        AddUIControlTables_FrontEnd(a);
        AddUIControlTables_World(a);
        AddUIControlTables_Record(a);
        return a;
    }();
    return sets;
}

// The table serving a set name, or NULL.
const UIControlSetTable* FindSetTable(const char* szName)
{
    // The first table that lists the name wins. One table can serve several sets, because each
    // carries a list of names.
    for (const UIControlSetTable& table : SetTables()) {
        for (const char* szTableName : table.names) {
            if (strcmp(szTableName, szName) == 0) {
                return &table;
            }
        }
    }
    return NULL;
}

// A set name of eight characters fills the buffer without a terminating zero, so exactly eight
// bytes are read. Going through c_str() then cuts the padding: "GUIW" followed by four zero bytes
// becomes a string of length 4 rather than 8.
std::string SetName(const CResRef& cResSet)
{
    return std::string(reinterpret_cast<const char*>(cResSet.GetBuffer()), 8).c_str();
}

// Set by LogUIControlRefused: a creator that refuses a record for a reason of its own has logged
// it already.
thread_local BOOL t_bRefusalLogged = FALSE;
}

BOOL UIControlFontUsable(const CResRef& cResFont)
{
    // An empty reference is refused before the resource manager is asked.
    if (cResFont.IsEmpty()) {
        return FALSE;
    }
    // The running application's resource manager (CEngine::pDimm may still name the one of an
    // application that has ended).
    return g_pTessel == NULL || g_pTessel->cDimm.GetResID(cResFont, CVidCell::RES_TYPE_BAM) != 0xFFFFFFFF;
}

// Both the panel and its manager must be non-NULL, as the line names the set and the panel through
// them.
void LogUIControlRefused(const CUIPanel* pPanel, DWORD nControlId, const char* szWhat)
{
    // The flag is set before the logging switch is tested, so CreateUIControl learns that the
    // creator gave its own reason even when nothing is written.
    t_bRefusalLogged = TRUE;
    if (g_bLoggingOn) {
        g_logLine.Format("Tavrel: CreateUIControl: %s.CHU panel %lu control %lu: %s\n",
            SetName(pPanel->m_pManager->m_cResRef).c_str(), static_cast<unsigned long>(pPanel->m_nID),
            static_cast<unsigned long>(nControlId), szWhat);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

namespace {
// The record is a local here and in the other creators, so a control's constructor must take what
// it needs from it before returning; a kept pointer would dangle.
CUIControlBase* CreateLabel(CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& /*args*/)
{
    CHU_CONTROL_LABEL record;
    if (!ReadChuControlLabel(controlInfo, record)) {
        return NULL;
    }
    // The font can be tested only after a successful read, which is what fills refTextFont.
    if (!UIControlFontUsable(record.refTextFont)) {
        LogUIControlRefused(pPanel, record.nId, "the label's text font is empty or no BAM");
        return NULL;
    }
    // With nothrow, a failed allocation yields NULL, which CreateUIControl reports, instead of an
    // exception.
    return new (std::nothrow) CUIControlLabel(pPanel, &record);
}

CUIControlBase* CreateTextDisplay(CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& args)
{
    CHU_CONTROL_TEXTDISPLAY record;
    if (!ReadChuControlTextDisplay(controlInfo, record)) {
        return NULL;
    }
    if (!UIControlFontUsable(record.refTextFont)) {
        LogUIControlRefused(pPanel, record.nId, "the text display's text font is empty or no BAM");
        return NULL;
    }
    // The argument comes from the table row, or is TRUE when LookupUIControl finds a
    // CUIControlTextDisplay row without one.
    return new (std::nothrow) CUIControlTextDisplay(pPanel, &record, args.n[0]);
}

// This has its own creator because single-line and multi-line edits are both parsed into
// CHU_CONTROL_EDIT. The record type alone, which is all CreateCommon has to go by, cannot tell
// which reader is meant.
CUIControlBase* CreateEditMultiLineNote(
    CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& /*args*/)
{
    CHU_CONTROL_EDIT record;
    if (!ReadChuControlEditMultiLine(controlInfo, record)) {
        return NULL;
    }
    return new (std::nothrow) CUIControlEditMultiLineNote(pPanel, &record);
}

// T is the control class and R the record kind its constructor takes; the type of R selects the
// ReadUIControlRecord overload. Row arguments are ignored, so a class that needs one must have its
// own creator.
template <class T, class R>
CUIControlBase* CreateCommon(CUIPanel* pPanel, const CChuControl& controlInfo, const UIControlArgs& /*args*/)
{
    R record;
    if (!ReadUIControlRecord(controlInfo, record)) {
        return NULL;
    }
    return new (std::nothrow) T(pPanel, &record);
}

// Stamps one panel id over a shared row list. The row is copied first because the source lists are
// static and const and serve several panels: for panel 2, the row for control 3 is appended with
// panel range 2 to 2 and its id range unchanged.
void AppendPanelTable(std::vector<UIControlRow>& rows, DWORD nPanel, const UIControlRow* pRows, size_t nRows)
{
    for (size_t i = 0; i < nRows; i++) {
        UIControlRow row = pRows[i];
        row.nPanelFirst = nPanel;
        row.nPanelLast = nPanel;
        rows.push_back(row);
    }
}
}

// The closing warning row spans ids 0 to UICONTROL_LAST_ID, and lookup takes the first matching
// row. It must therefore stay last, and any special row for the same panel must be added to the
// vector before this call.
void AppendUIControlSideBar(std::vector<UIControlRow>& rows, DWORD nPanel)
{
    static const UIControlRow SIDE_BAR[] = {
        { 0, 0, 0, 0, UIROW_CLASS, "CUIControlButtonSideBarWorld" },
        { 0, 0, 1, 1, UIROW_CLASS, "CUIControlButtonSideBarMap" },
        { 0, 0, 2, 2, UIROW_CLASS, "CUIControlButtonSideBarJournal" },
        { 0, 0, 3, 3, UIROW_CLASS, "CUIControlButtonSideBarInventory" },
        { 0, 0, 4, 4, UIROW_CLASS, "CUIControlButtonSideBarCharacter" },
        { 0, 0, 5, 5, UIROW_CLASS, "CUIControlButtonSideBarWizSpell" },
        { 0, 0, 6, 6, UIROW_CLASS, "CUIControlButtonSideBarPriestSpell" },
        { 0, 0, 7, 7, UIROW_CLASS, "CUIControlButtonSideBarOptions" },
        { 0, 0, 8, 8, UIROW_CLASS, "CUIControlButtonSideBarMultiPlayer" },
        { 0, 0, 9, 9, UIROW_CLASS, "CUIControlButtonRest" },
        { 0, 0, 0, UICONTROL_LAST_ID, UIROW_WARN },
    };
    AppendPanelTable(rows, nPanel, SIDE_BAR, sizeof(SIDE_BAR) / sizeof(SIDE_BAR[0]));
}

// One class serves ids 0 to 5; every higher id up to UICONTROL_LAST_ID falls to the warning row.
void AppendUIControlPortraitColumn(std::vector<UIControlRow>& rows, DWORD nPanel)
{
    static const UIControlRow PORTRAIT_COLUMN[] = {
        { 0, 0, 0, 5, UIROW_CLASS, "CUIControlButtonPortraitSelect" },
        { 0, 0, 0, UICONTROL_LAST_ID, UIROW_WARN },
    };
    AppendPanelTable(rows, nPanel, PORTRAIT_COLUMN, sizeof(PORTRAIT_COLUMN) / sizeof(PORTRAIT_COLUMN[0]));
}

// Only decides what should be built and creates nothing. On a build result szClass is the key for
// FindUIControlCreator.
UIControlLookup LookupUIControl(const CResRef& cResSet, DWORD nPanelId, DWORD nControlId)
{
    UIControlLookup result;
    // The label test comes before the set search, so a label id is built even in a set that has no
    // table. Id 0x10000000, for example, gives CUIControlLabel whatever the panel is.
    if (nControlId >= LABEL_FIRST_ID) {
        result.nKind = UICONTROL_BUILD;
        result.szClass = "CUIControlLabel";
        return result;
    }

    const UIControlSetTable* pTable = NULL;
    for (const char* szName : SET_ORDER) {
        // The search ends at the first equal name, even if FindSetTable has no table for it; that
        // case is then reported as an unknown set as well.
        if (cResSet == szName) {
            pTable = FindSetTable(szName);
            break;
        }
    }
    if (pTable == NULL) {
        result.nKind = UICONTROL_UNKNOWN_SET;
        return result;
    }

    // The first row whose panel and id ranges both contain the control decides, with both ends
    // inclusive. Narrow rows must precede the broad ones: in a side bar, id 3 meets the inventory
    // row, while id 12 passes all ten button rows and reaches the warning.
    for (const UIControlRow& row : pTable->rows) {
        if (nPanelId < row.nPanelFirst || nPanelId > row.nPanelLast || nControlId < row.nIdFirst
            || nControlId > row.nIdLast) {
            continue;
        }
        switch (row.nKind) {
        case UIROW_WARN:
            result.nKind = UICONTROL_WARN;
            return result;
        case UIROW_NONE:
            result.nKind = UICONTROL_NONE;
            return result;
        // Leaves the switch, not the loop; the class result is filled in below.
        case UIROW_CLASS:
            break;
        }
        result.nKind = UICONTROL_BUILD;
        result.szClass = row.szClass;
        // UICONTROL_NOARG marks a row without an argument, so that 0 remains usable as a real one.
        if (row.nArg != UICONTROL_NOARG) {
            result.args.n[0] = row.nArg;
        } else if (strcmp(row.szClass, "CUIControlTextDisplay") == 0) {
            result.args.n[0] = TRUE; // the display keeps its own lines
        }
        result.bInactive = row.bInactive;
        return result;
    }
    // A panel without a table.
    result.nKind = UICONTROL_WARN;
    return result;
}

// Assigning through the index replaces an earlier creator of the same name without notice. A
// creator registered before the first lookup can thus be overwritten when RegisterAll runs.
void RegisterUIControlCreator(const char* szClass, UIControlCreator creator)
{
    Creators()[szClass] = creator;
}

UIControlCreator FindUIControlCreator(const char* szClass)
{
    // This must come before the search, or the first control asked for would meet a registry that
    // has not been filled.
    RegisterAll();
    // Uses find rather than the index operator, which would insert an empty creator for an unknown
    // name.
    auto it = Creators().find(szClass);
    return it != Creators().end() ? it->second : nullptr;
}

// Reads the common record, looks up the class, finds its creator and runs it. NULL means no
// control was made, whether by table choice, refusal or lack of memory, so callers must accept it.
CUIControlBase* CreateUIControl(CUIPanel* pPanel, const CChuControl& controlInfo)
{
    if (pPanel == NULL || pPanel->m_pManager == NULL) {
        AssertionFailed(__LINE__, FACTORY_SOURCE, "panel != NULL && manager != NULL", nullptr);
    }

    CHU_CONTROL common;
    if (!ReadChuControl(controlInfo, common)) {
        // The id could not be read, so 0xFFFFFFFF stands in its place in the log line.
        LogUIControlRefused(pPanel, 0xFFFFFFFF, "the control record lies past the resource's data");
        return NULL;
    }

    UIControlLookup lookup = LookupUIControl(pPanel->m_pManager->m_cResRef, pPanel->m_nID, common.nId);
    switch (lookup.nKind) {
    case UICONTROL_UNKNOWN_SET:
        // There is no break: if AssertionFailed returns, an unknown set goes on to the warning
        // below and yields NULL.
        AssertionFailed(__LINE__, FACTORY_SOURCE, "FALSE", nullptr);
    case UICONTROL_WARN:
        WarningFailed(__LINE__, FACTORY_SOURCE, "FALSE", nullptr);
        return NULL;
    case UICONTROL_NONE:
        // A UIROW_NONE row leaves the control out on purpose, hence no log line.
        return NULL;
    case UICONTROL_BUILD:
        break;
    }

    UIControlCreator creator = FindUIControlCreator(lookup.szClass);
    if (creator == nullptr) {
        CString sWhat;
        sWhat.Format("no class %s in this build", lookup.szClass);
        LogUIControlRefused(pPanel, common.nId, sWhat);
        return NULL;
    }
    // Cleared just before the creator runs; a refusal left over from an earlier control on this
    // thread would otherwise suppress the general message below.
    t_bRefusalLogged = FALSE;
    CUIControlBase* pControl = creator(pPanel, controlInfo, lookup.args);
    // NULL without the flag means that the creator gave no reason of its own, which leaves a
    // record too short for its kind or a failed allocation.
    if (pControl == NULL && !t_bRefusalLogged) {
        CString sWhat;
        sWhat.Format("%s not built: %lu bytes from the record's start to the end of the data, too short for "
                     "its kind (or no memory)",
            lookup.szClass, static_cast<unsigned long>(controlInfo.GetSize()));
        LogUIControlRefused(pPanel, common.nId, sWhat);
    }
    if (pControl == NULL) {
        return NULL;
    }
    // Done on the finished control, so creators need not know about the row's inactive mark.
    if (lookup.bInactive) {
        pControl->SetActive(FALSE);
    }
    return pControl;
}

// The names must match the szClass strings of the table rows exactly, since they are the only link
// between a row and its creator. A misspelt one shows up at run time as a "no class" log line.
void RegisterCommonUIControls()
{
    RegisterUIControlCreator("CUIControlLabel", &CreateLabel);
    RegisterUIControlCreator(
        "CUIControlScrollBar", &CreateCommon<CUIControlScrollBar, CHU_CONTROL_SCROLLBAR>);
    RegisterUIControlCreator("CUIControlTextDisplay", &CreateTextDisplay);
    RegisterUIControlCreator("CUIControlButtonIcon", &CreateCommon<CUIControlButtonIcon, CHU_CONTROL_BUTTON>);
    RegisterUIControlCreator(
        "CUIControlButtonAnimation", &CreateCommon<CUIControlButtonAnimation, CHU_CONTROL_BUTTON>);
    RegisterUIControlCreator("CUIControlEditMultiLineNote", &CreateEditMultiLineNote);
    RegisterUIControlCreator(
        "CUIControlScrollBarSimple", &CreateCommon<CUIControlScrollBarSimple, CHU_CONTROL_SCROLLBAR>);
}
