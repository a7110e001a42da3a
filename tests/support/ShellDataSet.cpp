// ShellDataSet: the game folder of the shell's tests (see the header).
#include "ShellDataSet.h"

#include "CBiffWriter.h"
#include "CBitmapWriter.h"
#include "CKeyFileWriter.h"
#include "CShellArtGenerator.h"
#include "CTlkWriter.h"
#include "MveScenes.h"
#include "stream/CWriteStream.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sys/stat.h>

namespace {

// Resource type numbers. WriteArchive hands the same number to the archive and to the key, so the
// two agree on what a resource is.
const WORD TYPE_MVE = 2;
const WORD TYPE_BAM = 1000;
const WORD TYPE_MOS = 1004;
const WORD TYPE_2DA = 1012;

std::string Upper(std::string s)
{
    // The lambda takes an unsigned char because std::toupper is undefined for negative values,
    // which a plain char above 127 can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Replaces the file sPath with aBytes. The folder must exist already, since opening a stream
// creates none.
BOOL WriteHostFile(const std::string& sPath, const std::vector<BYTE>& aBytes, std::string& sError)
{
    std::ofstream out(sPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
    // Closing flushes the buffer and sets the stream's fail state if that goes wrong, so the test
    // below catches late write errors as well as a failed open.
    out.close();
    if (!out) {
        sError = "cannot write " + sPath;
        return FALSE;
    }
    return TRUE;
}

// A resource of an archive: name, type, bytes.
struct SResource {
    // Goes into the key only; the archive itself gets just the type and the bytes.
    std::string sName;
    WORD nType;
    std::vector<BYTE> aData;
};

// The archive's bytes, and its resources entered into the key under archive number nArchive.
BOOL WriteArchive(const std::vector<SResource>& aResources, const std::string& sKeyName, CKeyFileWriter& key,
    std::vector<BYTE>& aArchive, std::string& sError)
{
    // Works in two passes. The key wants the archive's final size, known only once the archive is
    // written, and each locator needs the archive number that AddArchive then gives. So the
    // resources are packed first and named in the key last.
    CBiffWriter biff;
    std::vector<DWORD> aIndexes;
    for (const SResource& res : aResources) {
        DWORD nIndex = 0;
        if (!biff.AddFile(res.nType, res.aData.data(), static_cast<DWORD>(res.aData.size()), &nIndex, sError)) {
            sError = res.sName + ": " + sError;
            return FALSE;
        }
        // Runs parallel to aResources: entry i is the place of resource i in the archive, used for
        // its locator below.
        aIndexes.push_back(nIndex);
    }
    CWriteStream out;
    if (!biff.Write(out, sError)) {
        return FALSE;
    }
    aArchive = out.Buffer();
    DWORD nArchive = 0;
    if (!key.AddArchive(sKeyName, static_cast<DWORD>(aArchive.size()), CKeyFileWriter::LOCATION_HD0, &nArchive, sError)) {
        return FALSE;
    }
    for (size_t i = 0; i < aResources.size(); i++) {
        DWORD nLocator = 0;
        if (!CKeyFileWriter::MakeLocator(nArchive, 0, aIndexes[i], nLocator)
            || !key.AddResource(aResources[i].sName, aResources[i].nType, nLocator, sError)) {
            // MakeLocator is not given sError, so an empty text here means that the locator was
            // refused, not the key entry.
            sError = aResources[i].sName + ": " + (sError.empty() ? "no locator" : sError);
            return FALSE;
        }
    }
    return TRUE;
}

// Writes one talk table. An entry's position is its reference, so every number from 0 to
// TLK_ENTRIES - 1 gets an entry, with or without a text. Reference 270 is found only because 270
// entries stand before it.
BOOL WriteTlk(const std::string& sPath, BOOL bFemale, std::string& sError)
{
    std::map<DWORD, std::string> mapTexts(ShellDataSet::Texts().begin(), ShellDataSet::Texts().end());
    if (bFemale) {
        // Lays the female texts over the male ones. For example, 13980 ends in "my lady" here,
        // while 9885 keeps the common "Loading".
        for (const auto& [nStrref, sText] : ShellDataSet::FemaleTexts()) {
            mapTexts[nStrref] = sText;
        }
    }
    CTlkWriter tlk;
    for (DWORD n = 0; n < ShellDataSet::TLK_ENTRIES; n++) {
        const auto it = mapTexts.find(n);
        const std::string sText = it == mapTexts.end() ? std::string() : it->second;
        // Gaps get an empty text and no FLAG_TEXT, which marks them as entries without text.
        if (!tlk.AddEntry(sText.empty() ? 0 : CTlkWriter::FLAG_TEXT, sText, "", 0, 0, nullptr, sError)) {
            return FALSE;
        }
    }
    CWriteStream out;
    return tlk.Write(out, sError) && WriteHostFile(sPath, out.Buffer(), sError);
}

} // namespace

const std::vector<std::pair<DWORD, std::string>>& ShellDataSet::Texts()
{
    // A reference added here must stay below TLK_ENTRIES. WriteTlk counts up to that limit and
    // would pass over a higher one without an error.
    static const std::vector<std::pair<DWORD, std::string>> TEXTS = {
        { 270, "Hint one: the lantern road is safest by day." },
        { 271, "Hint two: scribes pay well for salt maps." },
        { 272, "Hint three: copper hills echo at dusk." },
        { 9885, "Loading" },
        { 9886, "Entering the area" },
        { 9887, "Waiting for the other players" },
        { 9888, "Loading the saved game" },
        { 9889, "Setting out on a new journey" },
        { 9890, "Saving the game" },
        { 9891, "Travelling" },
        { 10236, "The session is open." },
        { 10245, "You have joined the session." },
        { 10246, "The session has ended." },
        { 11794, "The host starts the game in" },
        { 11831, "Leaving the game" },
        { 13980, "All players are ready, my lord." },
        { 20186, "Do you want to leave Embervale, my lord?" },
        { 20714, "The game needs another disc." },
        { 20715, "Please insert disc" },
        { 20716, "and choose OK." },
    };
    return TEXTS;
}

const std::vector<std::pair<DWORD, std::string>>& ShellDataSet::FemaleTexts()
{
    static const std::vector<std::pair<DWORD, std::string>> TEXTS = {
        { 13980, "All players are ready, my lady." },
        { 20186, "Do you want to leave Embervale, my lady?" },
    };
    return TEXTS;
}

const std::vector<std::pair<std::string, BOOL>>& ShellDataSet::Movies()
{
    // Each name serves twice: for the movie in MOVIES.bif and for its subtitle table in the shell
    // archive. The resource type tells the two apart in the key. The flag selects the scene that
    // Write asks the movie writer for.
    static const std::vector<std::pair<std::string, BOOL>> MOVIES = { { "MVPAL", FALSE }, { "MVHI", TRUE } };
    return MOVIES;
}

// Fills the tables and slides of the requested parts in memory, so that a later SetTable or
// SetOverrideFile can replace them before Write. PART_LOADING has nothing to prepare here; Write
// makes its art.
ShellDataSet::ShellDataSet(DWORD dwParts)
    : m_dwParts(dwParts)
{
    if ((m_dwParts & PART_SPLASH) != 0) {
        SetTable("SPLASHSC", "2DA V1.0\n****\n   RESREF  TICKS\n0  S1      90\n1  S2      90\n");
        for (int n = 1; n <= 3; n++) {
            // Gives each slide its own colour: (60, 40, 150), (120, 40, 100) and (180, 40, 50).
            // The sums fit a byte up to n = 4; a fifth slide would wrap.
            const BYTE aColour[3] = { static_cast<BYTE>(60 * n), 40, static_cast<BYTE>(200 - 50 * n) };
            std::vector<BYTE> aSlide;
            std::string sError;
            if (CShellArtGenerator::MakeSlide(SLIDE_WIDTH, SLIDE_HEIGHT, aColour, aSlide, sError)) {
                SetOverrideFile("S" + std::to_string(n) + ".BMP", aSlide);
            }
        }
    }
    if ((m_dwParts & PART_SOUND) != 0) {
        std::string sSongs = "2DA V1.0\n****\n    TITLE  FILE\n";
        // The bound is inclusive, which makes 34 rows. Rows 0 to 32 are "NONE" with no file, and
        // row 33 alone names SONG_FILE.
        for (int n = 0; n <= 33; n++) {
            sSongs += std::to_string(n) + "  " + (n == 33 ? std::string("SONG33  ") + SONG_FILE : std::string("NONE  ****"))
                + "\n";
        }
        SetTable("SONGLIST", sSongs);
        std::string sChannels = "2DA V1.0\n100\n    VOLUME\n";
        for (int n = 0; n < 21; n++) {
            sChannels += std::to_string(n) + "  100\n";
        }
        SetTable("SNDCHANN", sChannels);
        SetTable("MVESND", "2DA V1.0\n****\n       OVERRIDE  SOUND_OVERRIDE\nMVPAL  ****      ****\n");
        SetTable("SNDRESRF", "2DA V1.0\nNO_REVERB\n        ENVIRONMENT\nDMAREA  DMHALL\n");
        SetTable("SNDENVRN",
            "2DA V1.0\n*\n        ENVIRONMENT  DAMPING  DECAY  VOLUME  REVERB_LEVEL\nDMHALL  10           0.5      2.5    0.75    0.5\n");
        // The three references must have entries in Texts(), or the hints come out empty.
        SetTable("LOADHINT", "2DA V1.0\n-1\n   TEXT\n0  270\n1  271\n2  272\n");
    }
    if ((m_dwParts & PART_MOVIES) != 0) {
        for (const auto& movie : Movies()) {
            SetTable(movie.first, "2DA V1.0\n0\n   COUNT  STRREF\n0  5      9885\n1  0      9886\n");
        }
    }
}

void ShellDataSet::SetTable(const std::string& sName, const std::string& sText)
{
    // The upper-cased key makes "SongList" and "SONGLIST" one table, and the last call wins.
    m_mapTables[Upper(sName)] = sText;
}

void ShellDataSet::SetOverrideFile(const std::string& sName, const std::vector<BYTE>& aBytes)
{
    // The name is kept as given and becomes the file name, so names that differ only in case are
    // separate entries here, unlike tables.
    m_mapOverride[sName] = aBytes;
}

// Writes the archives first, then the key that lists them, then the loose files. It stops at the
// first failure and leaves what was written so far in the folder.
BOOL ShellDataSet::Write(const std::string& sFolder, std::string& sError) const
{
    // The results are not looked at, because the folders may exist already. If data could not be
    // made, writing SHELL.bif below fails and reports it.
    mkdir((sFolder + "/data").c_str(), 0755);
    mkdir((sFolder + "/override").c_str(), 0755);

    // The shell archive: cursors, loading art and the tables.
    std::vector<SResource> aShell;
    // Each pair holds the resource name for the key and the kind of sprite that the generator is
    // asked for.
    for (const auto& [pszName, pszKind] : { std::pair<const char*, const char*> { "CURSORS", "cursors" },
             { "CURSARW", "cursorArrows" }, { "TOOLSCRL", "scrollCursors" } }) {
        SResource res { pszName, TYPE_BAM, {} };
        if (!CShellArtGenerator::MakeSprite(pszKind, res.aData, sError)) {
            return FALSE;
        }
        aShell.push_back(std::move(res));
    }
    if ((m_dwParts & PART_LOADING) != 0) {
        for (const auto& [pszName, pszKind] :
            { std::pair<const char*, const char*> { "LOADBAR", "loadBar" }, { "LOADCNTR", "loadCounter" } }) {
            SResource res { pszName, TYPE_BAM, {} };
            if (!CShellArtGenerator::MakeSprite(pszKind, res.aData, sError)) {
                return FALSE;
            }
            aShell.push_back(std::move(res));
        }
        struct SMosaic {
            std::string sName;
            DWORD nWidth, nHeight;
        };
        std::vector<SMosaic> aMosaics = { { "GPROGBAR", 640, 480 }, { "GTRSPSK", 24, 24 }, { "GTRSPSK2", 24, 24 },
            { "GTRSPBG", 190, 50 }, { "GTRSPBAR", 73, 6 }, { "GTRSPCAP", 4, 6 } };
        for (int n = 1; n <= 6; n++) {
            // One digit after "GTRSK00" keeps the name at 8 characters, the limit for a resource
            // name.
            aMosaics.push_back({ "GTRSK00" + std::to_string(n), 280, 200 });
        }
        // The side pieces surround a 640 x 480 picture. STON08 brings it to 800 x 600 (640 + 2 *
        // 80, 480 + 2 * 60) and STON10 to 1024 x 768 (640 + 2 * 192, 480 + 2 * 144). L and R take
        // the full height; T and B span only the 640 between them.
        for (const char* pszSide : { "L", "R", "T", "B" }) {
            const BOOL bSide = pszSide[0] == 'L' || pszSide[0] == 'R';
            aMosaics.push_back({ std::string("STON08") + pszSide, bSide ? 80u : 640u, bSide ? 600u : 60u });
            aMosaics.push_back({ std::string("STON10") + pszSide, bSide ? 192u : 640u, bSide ? 768u : 144u });
        }
        // Steps by 9 so that each mosaic has a colour of its own: (40, 40, 90), then (49, 44, 90)
        // and so on. The 20 mosaics end at shade 211; a 25th would wrap to 0.
        BYTE nShade = 40;
        for (const SMosaic& m : aMosaics) {
            const BYTE aColour[3] = { nShade, static_cast<BYTE>(nShade / 2 + 20), 90 };
            nShade = static_cast<BYTE>(nShade + 9);
            SResource res { m.sName, TYPE_MOS, {} };
            if (!CShellArtGenerator::MakeFlatMosaic(m.nWidth, m.nHeight, aColour, res.aData, sError)) {
                return FALSE;
            }
            aShell.push_back(std::move(res));
        }
    }
    for (const auto& [sName, sText] : m_mapTables) {
        // The table's characters go in as they are, with no terminating null.
        aShell.push_back(SResource { sName, TYPE_2DA, std::vector<BYTE>(sText.begin(), sText.end()) });
    }

    // One key collects both archives, so it is written only after the movies have been added too.
    CKeyFileWriter key;
    std::vector<BYTE> aArchive;
    // The key holds the game's path with a backslash and the file is written by the host's path.
    // Both must name the same file.
    if (!WriteArchive(aShell, "data\\SHELL.bif", key, aArchive, sError)
        || !WriteHostFile(sFolder + "/data/SHELL.bif", aArchive, sError)) {
        return FALSE;
    }
    if ((m_dwParts & PART_MOVIES) != 0) {
        std::vector<SResource> aMovies;
        for (const auto& [sName, bHiColour] : Movies()) {
            SMveSceneMovie movie;
            if (!MveMakeSmall(bHiColour ? "M16" : "M8", movie, sError)) {
                return FALSE;
            }
            aMovies.push_back(SResource { sName, TYPE_MVE, movie.aFile });
        }
        // WriteArchive replaces the contents of aArchive, so the shell's bytes do not carry over.
        if (!WriteArchive(aMovies, "data\\MOVIES.bif", key, aArchive, sError)
            || !WriteHostFile(sFolder + "/data/MOVIES.bif", aArchive, sError)) {
            return FALSE;
        }
    }
    CWriteStream keyOut;
    if (!key.Write(keyOut, sError) || !WriteHostFile(sFolder + "/Tessel.key", keyOut.Buffer(), sError)) {
        return FALSE;
    }
    // These files are loose in the folder and have no entry in the key.
    for (const auto& [sName, aBytes] : m_mapOverride) {
        if (!WriteHostFile(sFolder + "/override/" + sName, aBytes, sError)) {
            return FALSE;
        }
    }
    // A cleared flag only skips the writing; a talk table already in the folder stays there.
    if ((m_bMaleTlk && !WriteTlk(sFolder + "/dialog.tlk", FALSE, sError))
        || (m_bFemaleTlk && !WriteTlk(sFolder + "/dialogf.tlk", TRUE, sError))) {
        return FALSE;
    }
    if (m_bWriteIni) {
        // The alias section first, as tkpack writes it, then the keys set.
        CTestIni ordered;
        ordered.Set("Alias", "HD0:", ".\\");
        const std::string sText = ordered.Text() + m_ini.Text();
        if (!WriteHostFile(sFolder + "/Tavrel.ini", std::vector<BYTE>(sText.begin(), sText.end()), sError)) {
            return FALSE;
        }
    }
    return TRUE;
}
