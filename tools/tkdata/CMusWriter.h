// Writes the music player's text files: playlists (.MUS), list files and index files.
//
// Playlist:
//     <song directory name>          (1-7 characters)
//     <section count n>              (decimal, 0-255)
//     n section lines: <section name> [<song name> <section name> | @tag <tag name>] ...
// Comment lines ("# text") may stand anywhere; the reader skips them. Names are 1-7 characters
// without spaces, line breaks, control bytes, path separators, ":" or "..", and do not begin
// with "#".
//
// List file: one playlist file name per line (its first token; the rest of the line is free
// text), comments anywhere, at most 75 names.
// Index file: a decimal count on the first line, then one playlist path per line (at most 79
// characters each).
//
// Lines end with LF, or CR LF when SetCrLf is on.
#pragma once

#include "PlTypes.h"

#include <string>
#include <utility>
#include <vector>

class CWriteStream;

class CMusWriter {
public:
    static constexpr size_t MAX_NAME = 7;
    static constexpr size_t MAX_SECTIONS = 255;
    static constexpr size_t MAX_LIST_ENTRIES = 75;
    static constexpr size_t MAX_INDEX_LINE = 79;

    CMusWriter();

    void SetCrLf(BOOL bCrLf) { m_bCrLf = bCrLf; }
    void SetSongName(const std::string& sName) { m_sSong = sName; }
    // A comment line written before the next line added (or at the end).
    void AddComment(const std::string& sText);
    // A section: its name, pairs (song name, section name of that song; "none" and "end" are
    // values too) and, when sTag is not empty, the tag pair "@tag sTag".
    void AddSection(const std::string& sName, const std::vector<std::pair<std::string, std::string>>& aPairs = {},
        const std::string& sTag = std::string());

    // Appends the playlist. FALSE with sError for a bad name or too many sections.
    BOOL Write(CWriteStream& out, std::string& sError) const;

    // A list file of the playlist file names, each followed by its note when one is given.
    static BOOL WriteList(const std::vector<std::string>& aNames, const std::vector<std::string>& aNotes,
        CWriteStream& out, std::string& sError, BOOL bCrLf = FALSE);
    // An index file of the playlist paths.
    static BOOL WriteIndex(const std::vector<std::string>& aPaths, CWriteStream& out, std::string& sError,
        BOOL bCrLf = FALSE);

    // TRUE for a name the reader keeps whole and may use in a file name.
    static BOOL IsValidName(const std::string& sName);

private:
    struct SLine {
        BOOL bComment;
        std::string sText;
        std::vector<std::string> aNames; // the names of a section line
    };
    std::string m_sSong;
    std::vector<SLine> m_aLines; // sections and comments in order
    size_t m_nSections;
    BOOL m_bCrLf;
};
