// CGameSprite: the creature's debug dump (the world screen's dump console line hands it the line
// entered). Two passes over the same content: the log's lines (each written only while logging
// is on, then the log is flushed) and, when asked, the message window's paragraphs. The dump only
// reads the creature; the caller holds it. Game-loop thread.
#include "CGameSprite.h"

#include <vector>

#include "CCreatureFileKnownSpell.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameArea.h"
#include "CItem.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "TsLog.h"
#include "afx/CPtrList.h"

namespace {

// One line of the dump: its log form and its message-window form.
struct SDumpLine {
    // Entries with separate forms end the log form in a newline and leave it off the screen form.
    CString sLog;
    CString sScreen;
};

// The buffer need not end in a NUL when the name fills all 8 characters, so every use here prints
// it with "%.*s" and a precision of 8. Keep that pairing in new lines, and keep the pointer no
// longer than the resref it came from.
const char* ResRefText(const CResRef& resRef) { return reinterpret_cast<const char*>(resRef.GetBuffer()); }

// The text goes unchanged into both forms, so a newline in it reaches the message window too.
void AddSame(std::vector<SDumpLine>& aLines, const CString& sText) { aLines.push_back({ sText, sText }); }

// "    <resref> <count>" for each available memorised spell of the list, its available copies
// counted (an 8-bit count); copies that were cast are left out.
void AddMemorized(std::vector<SDumpLine>& aLines, const CPtrList& list)
{
    // The pointers are copied so that counted entries can be struck out below without touching the
    // creature's own list.
    std::vector<const CCreatureFileMemorizedSpell*> aCopy;
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        aCopy.push_back(static_cast<const CCreatureFileMemorizedSpell*>(list.GetNext(pos)));
    }
    for (size_t n = 0; n < aCopy.size(); n++) {
        const CCreatureFileMemorizedSpell* pFirst = aCopy[n];
        // A null here is usually a copy already counted under an earlier entry, which must not get
        // a line of its own.
        if (pFirst == nullptr || (pFirst->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) == 0) {
            continue;
        }
        BYTE nCount = 1;
        // Starting after n is enough, because earlier copies were either counted or skipped. For a
        // list of A, B, A (cast), A, the pass at n = 0 counts entries 0 and 3, giving "A 2", then
        // n = 1 gives "B 1"; entry 2 fails the flag test and entry 3 is null by then.
        for (size_t m = n + 1; m < aCopy.size(); m++) {
            const CCreatureFileMemorizedSpell* pOther = aCopy[m];
            if (pOther != nullptr && (pOther->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0
                && pOther->m_spellId == pFirst->m_spellId) {
                nCount++;
                aCopy[m] = nullptr;
            }
        }
        CString sLine;
        sLine.Format("    %.*s %d\n", 8, ResRefText(pFirst->m_spellId), static_cast<int>(nCount));
        AddSame(aLines, sLine);
    }
}

// Writes one line per entry in list order, without merging duplicates. Entries are dereferenced
// untested, so the list must hold no null.
void AddKnown(std::vector<SDumpLine>& aLines, const CPtrList& list)
{
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr) {
        const auto* pSpell = static_cast<const CCreatureFileKnownSpell*>(list.GetNext(pos));
        CString sLine;
        sLine.Format("    %.*s\n", 8, ResRefText(pSpell->m_knownSpellId));
        AddSame(aLines, sLine);
    }
}

} // namespace

// All lines are gathered before anything is output, so the log and the message window show the
// same values in the same order.
void CGameSprite::DebugDump(const CString& sText, BOOL bShowOnScreen)
{
    std::vector<SDumpLine> aLines;
    CString sLog;
    CString sScreen;

    aLines.push_back({ CString("\nDEBUG DUMP: CGameSprite\n"), CString("DEBUG DUMP: CGameSprite") });
    // This must stay the second entry: the log pass finds the caller's line by its index, 1.
    AddSame(aLines, sText);
    // A creature in no area dumps an empty area name.
    const CResRef area = m_pArea != nullptr ? m_pArea->m_resRef : CResRef();
    // The leading newline ends the caller's line, which was added without one.
    sLog.Format("\nCurrent Area: %.*s\n", 8, ResRefText(area));
    sScreen.Format("Current Area: %.*s", 8, ResRefText(area));
    aLines.push_back({ sLog, sScreen });
    sLog.Format("Current Position: x=%d y=%d\n", static_cast<int>(m_pos.x), static_cast<int>(m_pos.y));
    sScreen.Format("Current Position: x=%d y=%d", static_cast<int>(m_pos.x), static_cast<int>(m_pos.y));
    aLines.push_back({ sLog, sScreen });
    sLog.Format("CRE Resref: %.*s\n", 8, ResRefText(m_resRef));
    AddSame(aLines, sLog);
    const CString sName = GetName();
    sLog.Format("Name: %s\n", static_cast<const char*>(sName));
    sScreen.Format("Name: %s", static_cast<const char*>(sName));
    aLines.push_back({ sLog, sScreen });
    // Hit points, morale and breaking point come from m_baseStats, not from the statistics
    // GetActiveStats returns.
    sLog.Format("Hitpoints: %d\n", static_cast<int>(m_baseStats.m_hitPoints));
    sScreen.Format("Hitpoints: %d", static_cast<int>(m_baseStats.m_hitPoints));
    aLines.push_back({ sLog, sScreen });
    const CString sScriptName = GetScriptName();
    // The precision cuts a script name longer than 32 characters.
    sLog.Format("My scriptname: %.*s\n", 32, static_cast<const char*>(sScriptName));
    sScreen.Format("My scriptname: %.*s", 32, static_cast<const char*>(sScriptName));
    aLines.push_back({ sLog, sScreen });
    const auto script = [this](INT n) { return reinterpret_cast<const char*>(m_baseStats.m_scripts[n]); };
    sLog.Format("Scripts: %.*s, %.*s, %.*s, %.*s, %.*s\n", 8, script(0), 8, script(1), 8, script(2), 8, script(3), 8,
        script(4));
    sScreen.Format("Scripts: %.*s, %.*s, %.*s, %.*s, %.*s", 8, script(0), 8, script(1), 8, script(2), 8, script(3), 8,
        script(4));
    aLines.push_back({ sLog, sScreen });
    // The terminated copy is a temporary; its text is joined into the CString before the statement
    // ends, so no pointer to it is left over.
    const CString sSpecific = CString("Specific Script: ") + m_resRefSpecificScript.GetTerminated().c_str();
    sLog.Format("%s\n", static_cast<const char*>(sSpecific));
    aLines.push_back({ sLog, sSpecific });
    // SetDialog, Dialog and DialogInPlace can overwrite m_dialog, so this shows the dialog in
    // force now.
    sLog.Format("Dialog: %.*s\n", 8, ResRefText(m_dialog));
    sScreen.Format("Dialog: %.*s", 8, ResRefText(m_dialog));
    aLines.push_back({ sLog, sScreen });
    sLog.Format("Morale: %d\n", static_cast<int>(m_baseStats.m_morale));
    sScreen.Format("Morale: %d", static_cast<int>(m_baseStats.m_morale));
    aLines.push_back({ sLog, sScreen });
    sLog.Format("Morale Breaking Point: %d\n", static_cast<int>(m_baseStats.m_moraleBreak));
    sScreen.Format("Morale Breaking Point: %d", static_cast<int>(m_baseStats.m_moraleBreak));
    aLines.push_back({ sLog, sScreen });
    // The hours present, the last comma (or the heading's own blank) replaced by a blank.
    CString sHours("Time Of Day Active: ");
    for (INT nHour = 0; nHour < 24; nHour++) {
        // Bit n stands for hour n; bits 24 and up are ignored.
        if ((m_dwSchedule & (1u << nHour)) != 0) {
            CString sHour;
            sHour.Format("%d,", static_cast<int>(nHour));
            sHours += sHour;
        }
    }
    // With m_dwSchedule 0x300 the text "Time Of Day Active: 8,9," becomes "Time Of Day Active: 8,9
    // ". With no hour set, the heading loses its blank and gets it back, so it is unchanged.
    sHours = sHours.Left(sHours.GetLength() - 1) + " ";
    sLog.Format("%s\n", static_cast<const char*>(sHours));
    aLines.push_back({ sLog, sHours });

    aLines.push_back({ CString("Items:\n"), CString("Items:") });
    // An empty slot gives null, and the loops below then write no line for it.
    const auto item = [this](INT nSlot) -> CItem* { return m_equipment.m_items[nSlot]; };
    for (INT k = 0; k < 4; k++) {
        if (CItem* pItem = item(SLOT_WEAPON + k)) {
            // m_selectedWeapon holds a slot number, not a position from 0 to 3, so the slot base
            // is added before comparing.
            const BOOL bSelected = m_equipment.m_selectedWeapon == SLOT_WEAPON + k;
            // Both formats must take the same arguments in the same order, since one argument list
            // serves either.
            sLog.Format(bSelected ? "    Weapon%d: %.*s Selected\n" : "    Weapon%d: %.*s\n", static_cast<int>(k + 1), 8,
                ResRefText(pItem->GetResRef()));
            AddSame(aLines, sLog);
        }
    }
    for (INT k = 0; k < 4; k++) {
        if (CItem* pItem = item(SLOT_AMMO + k)) {
            // The same field can name a quiver slot, so the mark is tested here as well.
            const BOOL bSelected = m_equipment.m_selectedWeapon == SLOT_AMMO + k;
            sLog.Format(bSelected ? "    Quiver%d: %.*s Selected\n" : "    Quiver%d: %.*s\n", static_cast<int>(k + 1), 8,
                ResRefText(pItem->GetResRef()));
            AddSame(aLines, sLog);
        }
    }
    // The table's order is the order of output, and each format must take exactly a precision and
    // a string.
    const std::pair<INT, const char*> aWorn[] = {
        { SLOT_ARMOR, "    Armor: %.*s\n" },
        { SLOT_HELMET, "    Helmet: %.*s\n" },
        { SLOT_AMULET, "    Necklace: %.*s\n" },
        { SLOT_BELT, "    Belt: %.*s\n" },
        { SLOT_SHIELD, "    Shield: %.*s\n" },
        { SLOT_BOOTS, "    Boots: %.*s\n" },
        { SLOT_RING_LEFT, "    RingLeft: %.*s\n" },
        { SLOT_RING_RIGHT, "    RingRight: %.*s\n" },
    };
    for (const auto& worn : aWorn) {
        if (CItem* pItem = item(worn.first)) {
            sLog.Format(worn.second, 8, ResRefText(pItem->GetResRef()));
            AddSame(aLines, sLog);
        }
    }
    for (INT k = 0; k < 20; k++) {
        if (CItem* pItem = item(SLOT_MISC + k)) {
            // The number follows the slot, not the count of items: with only the first and fifth
            // slots filled, the lines are QuickSlot1 and QuickSlot5.
            sLog.Format("    QuickSlot%d: %.*s\n", static_cast<int>(k + 1), 8, ResRefText(pItem->GetResRef()));
            AddSame(aLines, sLog);
        }
    }

    // The heading is written even when every list is empty.
    aLines.push_back({ CString("Spells Known:\n"), CString("Spells Known:") });
    for (const CPtrList& list : m_knownSpellsPriest) {
        AddKnown(aLines, list);
    }
    for (const CPtrList& list : m_knownSpellsMage) {
        AddKnown(aLines, list);
    }
    for (const CPtrList& list : m_knownSpellsInnate) {
        AddKnown(aLines, list);
    }
    aLines.push_back({ CString("Spells Memorized:\n"), CString("Spells Memorized:") });
    // Copies are counted within one list, so a spell memorised in two lists gets two lines.
    for (const CPtrList& list : m_memorizedSpellsPriest) {
        AddMemorized(aLines, list);
    }
    for (const CPtrList& list : m_memorizedSpellsMage) {
        AddMemorized(aLines, list);
    }
    for (const CPtrList& list : m_memorizedSpellsInnate) {
        AddMemorized(aLines, list);
    }

    // The log pass. The line buffer takes the caller's line whatever the logging switch says.
    for (size_t n = 0; n < aLines.size(); n++) {
        // With logging off, g_logLine is left holding the caller's line; with logging on, it ends
        // up holding the dump's last line.
        if (n == 1) {
            g_logLine = aLines[n].sLog;
        }
        if (g_bLoggingOn) {
            g_logLine = aLines[n].sLog;
            LogWrite(&g_logFile, &g_logLine);
        }
    }
    // One flush after the loop covers all the lines written.
    if (g_bLoggingOn) {
        LogFlush(&g_logFile);
    }

    // The screen pass.
    CScreenWorld* pWorld = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetScreenWorld() : nullptr;
    // Without a world screen the dump goes to the log alone; the logging switch has no effect on
    // this pass.
    if (bShowOnScreen && pWorld != nullptr) {
        for (const SDumpLine& line : aLines) {
            pWorld->DisplayText(CString(), line.sScreen, -1, FALSE);
        }
    }
}
