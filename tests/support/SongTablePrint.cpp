/*
 * Reads the player's song table once and builds a single string from it, each song's line followed
 * directly by the lines of its sections.
 */
#include "SongTablePrint.h"

#include "Music.h"

std::string MusicSongTableText()
{
    int nSongs = 0;
    const MUSICSONG* pSongs = MusicGetSongTable(&nSongs);
    std::string sOut;
    for (int i = 0; i < nSongs; ++i) {
        const MUSICSONG& song = pSongs[i];
        sOut += std::to_string(i) + " " + (song.nSections == 0 ? std::string("empty") : std::string(song.szName)) + " ("
            + static_cast<const char*>(song.sPath) + ")" + (song.bHasTransitions ? "" : " no table") + "\n";
        for (int j = 0; j < song.nSections; ++j) {
            sOut += "  " + std::string(song.aSectionNames[static_cast<size_t>(j)].szName) + " [";
            // A row has one entry for each song of the table, in table order, so with three songs
            // it reads like "[- 0 2]". Songs marked "no table" get their rows through
            // GetTransition as well.
            for (int t = 0; t < nSongs; ++t) {
                const BYTE e = song.GetTransition(j, t);
                sOut += (t > 0 ? " " : "") + (e == MUSIC_TRANSITION_TAG ? std::string("-") : std::to_string(e));
            }
            sOut += "]";
            const char* szTag = song.aTagNames[static_cast<size_t>(j)].szName;
            if (szTag[0] != '\0') {
                sOut += std::string(" tag ") + szTag;
            }
            sOut += "\n";
        }
    }
    return sOut;
}
