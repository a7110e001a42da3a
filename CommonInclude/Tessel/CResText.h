// CResText: the text resource kind (the game's rule tables, identifier lists and scripts). The
// bytes may be scrambled: a 2-byte marker, then the text with every byte combined by exclusive-or
// with a 64-byte key (text byte i with key byte i mod 64). Text without the marker is plain.
//
// Demand unscrambles a copy of the bytes into m_sText: the resource's bytes stay exactly as
// stored, so a second decode of bytes still cached after a release gives the same text, and
// writing the resource out writes what was read.
//
// Threads: several threads may demand, read and release one text at once: the check-and-parse
// of Demand, the forgetting of the last Release and the copy of GetText hold m_critSect, and the
// text is parsed again only by a demand that is the only one held.
#pragma once

#include "CRes.h"
#include "PlTypes.h"
#include "afx/CString.h"

// The marker that starts a scrambled text.
constexpr BYTE TEXT_SCRAMBLE_MARKER_0 = 0xFF;
constexpr BYTE TEXT_SCRAMBLE_MARKER_1 = 0xFF;
// Bytes of the key.
constexpr DWORD TEXT_SCRAMBLE_KEY_SIZE = 64;

// The 64 key bytes (one table of the program; fixture builders use it to scramble by hand).
const BYTE* TextScrambleKey();

// Unscrambles in place: FALSE, with nothing changed, when nSize <= 1 or the bytes do not start
// with the marker. Otherwise the marker is dropped (the bytes move two places towards the start),
// byte j of the text is combined with key byte j mod 64, nSize becomes nSize - 2; TRUE.
BOOL TextUnscramble(BYTE* pData, DWORD& nSize);
// The inverse: FALSE, with nothing changed, when nSize >= 2 and the bytes already start with the
// marker. Otherwise byte j is combined with key byte j mod 64, the bytes move two places towards
// the end (pData must have room for nSize + 2 bytes), the marker goes in front and nSize grows
// by 2; TRUE.
BOOL TextScramble(BYTE* pData, DWORD& nSize);

class CResText : public CRes {
public:
    CResText();
    explicit CResText(DWORD nID);
    ~CResText() override;

    // CRes::Demand, then (unless parsed and demanded more than once) the text decoded from a copy
    // of the bytes into m_sText. The bytes, or null when none could be loaded (the text is then
    // empty).
    void* Demand();
    // CRes::Release; the last release clears m_bParsed (m_sText keeps its text).
    LONG Release();

    // A copy of the decoded text (expects the resource demanded), taken under m_critSect.
    CString GetText();

    BOOL m_bParsed;
    CString m_sText;

private:
    void Parse(const BYTE* pData);
};
