// SoundSetLines: talk-table lines with a text and a sound, for the tests of what creatures say.
// The lines live in the application's talk-table override pair, which the object opens empty in a
// folder of its own and closes again; their sounds must be known to the resource manager (records
// of the data set) when a line is added, or the line has no sound.
//
//     SoundSetLines lines;                           // after the data set is built
//     STRREF hello = lines.Add("Hello.", "ZZHELLO");
//     pSprite->m_baseStats.m_soundSet[26] = hello;
#pragma once

#include <string>

#include "CTavrelTessel.h"
#include "STR_RES.h"
#include "TempDir.h"

class SoundSetLines {
public:
    SoundSetLines()
    {
        Tlk().m_cOverride.Create(CString((m_dir / "lines.toh").c_str()), CString((m_dir / "lines.tot").c_str()));
    }
    ~SoundSetLines() { Tlk().m_cOverride.Close(); }
    SoundSetLines(const SoundSetLines&) = delete;
    SoundSetLines& operator=(const SoundSetLines&) = delete;

    // A new line; sSound empty: a line without sound.
    STRREF Add(const std::string& sText, const std::string& sSound)
    {
        STR_RES str;
        str.szText = sText.c_str();
        if (!sSound.empty()) {
            str.SetSound(CResRef(sSound.c_str()));
        }
        const STRREF strref = FIRST_LINE + m_nLines++;
        Tlk().m_cOverride.Add(strref, str);
        return strref;
    }

    // A line at a given reference (for references the tests mean to shadow, such as 0).
    void AddAt(STRREF strref, const std::string& sText, const std::string& sSound)
    {
        STR_RES str;
        str.szText = sText.c_str();
        if (!sSound.empty()) {
            str.SetSound(CResRef(sSound.c_str()));
        }
        Tlk().m_cOverride.Add(strref, str);
    }

    static constexpr STRREF FIRST_LINE = 3000100;

private:
    static CTlkTable& Tlk() { return g_pTavrelTessel->m_cTlkTable; }

    TempDir m_dir;
    STRREF m_nLines = 0;
};
