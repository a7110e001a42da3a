// CGameSlotList: the list of saved games that the load and save screens show, four rows at a
// time (both screens derive from it beside CTavrelEngine).
//
// A saved game is a folder under the save root of the current game kind, named nine digits, "-"
// and the save name ("000000007-My Game"). The list reads from each folder the game record
// "TAVREL.GAM" (play time and chapter), the screenshot "Tavrel.BMP" and the portraits
// "PORTRT0.BMP" .. "PORTRT5.BMP". Only regular files that are not links are read; the game record
// is read within its own bytes: an offset or count that leads outside gives time 0 or chapter 0,
// as an unreadable file does, and a record of another version than "V2.0" or "V2.1" leaves the
// folder out.
//
// Threads: the list is built and changed on the game-loop thread (start operations, input
// handlers); the main thread reads it while drawing the rows. The screens change it under their
// UI manager's render lock, or while they are not active.
#pragma once

#include <vector>

#include "CGameSlot.h"
#include "PlTypes.h"
#include "STR_RES.h"
#include "afx/CString.h"

class COmnGame;
class CStringList;
class CTavrelEngine;
class CUIPanel;

class CGameSlotList {
public:
    // Rows shown at a time.
    static constexpr INT GAME_SLOTS = 4;
    // Controls of the main panel (panel 0) of both screens.
    static constexpr DWORD CONTROL_SCREENSHOT = 1; // 1 + row
    static constexpr DWORD CONTROL_SCROLLBAR = 25;
    static constexpr DWORD CONTROL_PORTRAIT = 40; // 40 + 6 x row + portrait
    static constexpr DWORD LABEL_NAME = 0x10000008; // + row
    static constexpr DWORD LABEL_INFO = 0x10000010; // + row
    // Texts: the new-save slot's caption and the play-time format.
    static constexpr STRREF STRREF_NEW_SAVE = 15304;
    static constexpr STRREF STRREF_TIME_FORMAT = 20670;
    // Save numbers up to this one belong to the reserved saves of both editions.
    static constexpr INT LAST_RESERVED_SAVE_NUMBER = 6;
    // The largest game record read (a larger one counts as unreadable).
    static constexpr DWORD MAX_GAME_RECORD_SIZE = 64u * 1024u * 1024u;

    CGameSlotList();
    virtual ~CGameSlotList();
    CGameSlotList(const CGameSlotList&) = delete;
    CGameSlotList& operator=(const CGameSlotList&) = delete;

    // Deletes every record (with its bitmaps); the array keeps its size, m_nNumGameSlots is 0.
    void FreeGameSlots();
    // FreeGameSlots, the array emptied and the keyboard capture of the screen's manager dropped.
    void ClearGameSlots(CTavrelEngine* pScreen);
    // Deletes the saved game of record nGameSlot from disk (not the new-save slot).
    void DeleteGameSlot(INT nGameSlot);
    // The record of index n, or NULL outside the list.
    CGameSlot* GetGameSlot(INT nGameSlot) const;
    // max(0, m_nNumGameSlots - GAME_SLOTS): the top of the last window.
    INT GetLastTopGameSlot() const;
    // m_nTopGameSlot kept between 0 and GetLastTopGameSlot.
    void ClampTopGameSlot();

    // The load screen's list: the names in their order, "default" left out, each folder read.
    void BuildLoadList(const CStringList& games, const CString& sRoot);
    // The save screen's list: the current edition's folders, then the new-save slot. Answers the
    // highest save number of both lists (at least LAST_RESERVED_SAVE_NUMBER).
    INT BuildSaveList(const CStringList& games, const CStringList& otherGames, const CString& sRoot);

    // The rows of the window on the main panel: the scroll bar (made the screen's wheel focus),
    // the pictures marked for repainting and the two labels of each row.
    void UpdateGameSlotRows(CTavrelEngine* pScreen, CUIPanel* pPanel);

    // Scrolling (TRUE when the window moved).
    BOOL ScrollGameSlots(INT nTop);

    // ---- reading one saved game ----
    // Reads the folder sRoot + m_sFileName + "\" into the record: time, chapter, chapter text,
    // screenshot and portraits. FALSE when its game record has another version (the folder is
    // then left out).
    static BOOL ReadGameSlot(CGameSlot* pSlot, const CString& sRoot);
    // The version check, play time and chapter of a game record's bytes. FALSE for another
    // version (or fewer than 8 bytes).
    static BOOL ParseGameRecord(const BYTE* pData, size_t nSize, DWORD& nTime, INT& nChapter);
    // The chapter title of "CHPTXT<n>" (empty when the table gives none).
    static CString GetChapterText(INT nChapter);
    // The part of a folder name after its leading digits and "-", else the whole name.
    static CString GetSlotName(const CString& sFileName);
    // The number of a folder name's leading digits (saturating below INT_MAX); *pnDigits their
    // count.
    static INT GetLeadingNumber(const CString& sFileName, INT* pnDigits);
    // The bytes of a regular file (never through a link) of an engine path; FALSE when it cannot
    // be read, is empty or is larger than nMaxSize.
    static BOOL ReadPlainFile(const CString& sPath, std::vector<BYTE>& aData, DWORD nMaxSize);

    INT m_nTopGameSlot;
    INT m_nNumGameSlots;
    std::vector<CGameSlot*> m_aGameSlots;

private:
    // Makes a record for sName at the next index; FALSE (nothing kept) when the folder is left out.
    BOOL AddGameSlot(const CString& sName, const CString& sRoot);
};
