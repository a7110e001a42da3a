// ShellDataSet: a game folder as the application's start-up and first screens read it, written by
// the data-file writers into a folder of the caller's (usually a ShellFixture's, which makes it the
// current directory: the ini's "HD0:=.\" alias names the current folder).
//
// Always written:
//   Tessel.key          the key table of the archives below
//   data\SHELL.bif      the three cursor BAMs (CURSORS: 48 sequences sharing one 12 x 12 arrow
//                       through one lookup entry, centre (0, 0); CURSARW: 8 sequences; TOOLSCRL: 3
//                       of 4 frames)
//                       and the 2DA tables of the parts asked for
//   override\           the folder (empty unless a part puts files there)
//   dialog.tlk          the texts of Texts() at their references (TLK_ENTRIES entries)
//   dialogf.tlk         the same with the female variants of FemaleTexts() (m_bFemaleTlk)
//   Tavrel.ini          [Alias] HD0:=.\ and the keys set through Ini()
// Parts, on request:
//   PART_SPLASH         SplashSc (S1 90, S2 90, default "****") in the archive and the slides
//                       S1, S2, S3 (SLIDE_WIDTH x SLIDE_HEIGHT BMPs) in override\. A resource
//                       name has 8 characters: "SPLASHSC2" is read as SPLASHSC, so the second
//                       list is the same table; a test that needs another one sets it by SetTable
//                       between the two lists.
//   PART_SOUND          SongList (rows 0-33, row 33 naming SONG_FILE), SNDCHANN (21 rows of 100),
//                       MVESND (no replacements), SndResRf (area DMAREA in environment DMHALL),
//                       SndEnvrn (DMHALL) and LOADHINT (3 rows: 270, 271, 272, texts of Texts())
//   PART_LOADING        the loading screen's mosaics (GPROGBAR, GTRSK001-006, GTRSPSK, GTRSPSK2,
//                       GTRSPBG, GTRSPBAR, GTRSPCAP, STON08L/R/T/B, STON10L/R/T/B; flat, as MOSC)
//                       and BAMs (loadbar: 10 positioned segments; loadcntr: 8 counter frames in
//                       sequence 0, the completion frame in sequence 1)
//   PART_MOVIES         data\MOVIES.bif: the movies of MOVIES (type 2), palette and hi-colour ones
//                       written by the movie writer, and a subtitle 2DA per movie in the shell
//                       archive (rows (5, first text), (0, second), as the movie screen reads them)
// Any table can be replaced or added with SetTable before Write (its 2DA text as given).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CTestIni.h"
#include "PlTypes.h"

class ShellDataSet {
public:
    enum : DWORD {
        PART_SPLASH = 1,
        PART_SOUND = 2,
        PART_LOADING = 4,
        PART_MOVIES = 8,
        PART_ALL = 15,
    };
    // The texts at the references the shell names (quit question, session texts, disc prompt,
    // loading texts and hints), male form.
    static const std::vector<std::pair<DWORD, std::string>>& Texts();
    // The references whose female text differs, with that text.
    static const std::vector<std::pair<DWORD, std::string>>& FemaleTexts();
    // The entry count of both talk tables (the highest reference + 1).
    static constexpr DWORD TLK_ENTRIES = 20717;
    // The song SongList row 33 names.
    static constexpr const char* SONG_FILE = "SONG33.MUS";
    // The movies of PART_MOVIES: name and whether it is hi-colour.
    static const std::vector<std::pair<std::string, BOOL>>& Movies();
    // The size of the slides of PART_SPLASH.
    static constexpr DWORD SLIDE_WIDTH = 64;
    static constexpr DWORD SLIDE_HEIGHT = 48;

    explicit ShellDataSet(DWORD dwParts = 0);

    // Keys of Tavrel.ini after its [Alias] section (none by default).
    CTestIni& Ini() { return m_ini; }
    // Writes no Tavrel.ini at all (for a fixture that writes its own).
    BOOL m_bWriteIni = TRUE;
    BOOL m_bMaleTlk = TRUE;
    BOOL m_bFemaleTlk = TRUE;

    // Replaces or adds the 2DA table sName (its text as stored, any case) in the shell archive.
    void SetTable(const std::string& sName, const std::string& sText);
    // Adds a file to override\ (name with its extension).
    void SetOverrideFile(const std::string& sName, const std::vector<BYTE>& aBytes);

    // Writes the folder's files into sFolder (which exists). FALSE with the reason in sError.
    BOOL Write(const std::string& sFolder, std::string& sError) const;

private:
    DWORD m_dwParts;
    CTestIni m_ini;
    std::map<std::string, std::string> m_mapTables; // upper-cased name -> 2DA text
    std::map<std::string, std::vector<BYTE>> m_mapOverride;
};
