// Fuzzes the double-byte text functions and word wrap. The bytes are
//   [0]     options: bit 0 break anywhere, bit 1 cut the last line, bit 2 font already demanded,
//           bit 3 the font's BAM cannot be parsed, so that its demand fails
//   [1..2]  wrap width (little-endian), [3] most lines, [4..5] break width
//   [6]     the byte sought by DBCSFind, [7] the start index (signed)
//   [8]     length of the set for DBCSFindOneOf (0 .. 7), then the set, then the text.
// Every function runs on the text under code pages 1252 and 932, with double-byte support on and
// off (the application's m_bDBCSEnabled).
//
// Checked on every input (ASan checks that nothing reads past a string):
//   - every answer lies inside the text and points at what was sought; lengths and the bytes
//     themselves are kept by Reverse; the trims only cut blanks at their end;
//   - where no double-byte character can exist (code page 1252, or double-byte support off),
//     each function answers what a plain byte-by-byte version answers, and code page 1252 gives
//     the same answers with support on and off;
//   - word wrap fills at most the lines asked for and leaves the rest empty, writes no line
//     beyond them, makes every line a piece of the text, keeps every line but the last within
//     the width, and releases the font it demanded. The font is the fixed-width font BAM (every
//     glyph 10 pixels wide) placed as a resource.
#include "FuzzTessel.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CResCell.h"
#include "CTessel.h"
#include "CVidFont.h"
#include "FontBamBuilder.h"
#include "TsUtil.h"
#include "win32/TestHooks.h"

namespace {

CFuzzTessel* s_pApp = nullptr;
// The fixed-width font BAM, and one whose parse fails.
CPlaced<CResCell>* s_pFixed = nullptr;
CPlaced<CResCell>* s_pBroken = nullptr;


std::string Str(const CString& s)
{
    return std::string(static_cast<LPCSTR>(s), static_cast<size_t>(s.GetLength()));
}

CString Make(const std::string& s)
{
    return CString(s.data(), static_cast<int>(s.size()));
}

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n';
}

// What each function answers on one configuration.
struct Answers {
    std::vector<int> finds; // DBCSFind at each start tried
    std::vector<int> findOneOfs; // DBCSFindOneOf at each start tried
    std::string sReversed;
    std::string sTrimmedLeft;
    std::string sTrimmedRight;
    std::vector<BOOL> splits; // DBCSIsSplitAt for n = -1 .. 256 and the end

    bool operator==(const Answers& o) const
    {
        return finds == o.finds && findOneOfs == o.findOneOfs && sReversed == o.sReversed
            && sTrimmedLeft == o.sTrimmedLeft && sTrimmedRight == o.sTrimmedRight && splits == o.splits;
    }
};

struct Input {
    BOOL bBreakAnywhere;
    BOOL bCutLastLine;
    BOOL bFontDemanded;
    BOOL bFailDemand;
    WORD nWidth;
    BYTE nMaxLines;
    WORD nBreakWidth;
    char cSought;
    std::vector<int> starts;
    std::string sSet;
    std::string sText;
};

// The plain byte-by-byte answers, for a text without double-byte characters.
int PlainFind(const std::string& s, char c, int nStart)
{
    if (nStart < 0 || nStart > static_cast<int>(s.size())) {
        return -1;
    }
    for (size_t i = static_cast<size_t>(nStart); i < s.size(); ++i) {
        if (s[i] == c) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int PlainFindOneOf(const std::string& s, const std::string& sSet, int nStart)
{
    if (nStart < 0 || nStart > static_cast<int>(s.size())) {
        return -1;
    }
    for (size_t i = static_cast<size_t>(nStart); i < s.size(); ++i) {
        if (s[i] != '\0' && sSet.find(s[i]) != std::string::npos) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Answers Run(const Input& in, BOOL bNoDoubleBytes, BOOL bCodePage932)
{
    const std::string& sText = in.sText;
    const int nLength = static_cast<int>(sText.size());
    const CString s = Make(sText);
    Answers a;

    for (int nStart : in.starts) {
        const int nFound = DBCSFind(s, in.cSought, nStart);
        Check(nFound == -1 || (nFound >= nStart && nFound < nLength && sText[static_cast<size_t>(nFound)] == in.cSought));
        if (bNoDoubleBytes) {
            Check(nFound == PlainFind(sText, in.cSought, nStart));
        }
        a.finds.push_back(nFound);

        const int nOneOf = DBCSFindOneOf(s, Make(in.sSet), nStart);
        Check(nOneOf == -1
            || (nOneOf >= nStart && nOneOf < nLength
                && in.sSet.find(sText[static_cast<size_t>(nOneOf)]) != std::string::npos));
        if (bNoDoubleBytes) {
            Check(nOneOf == PlainFindOneOf(sText, in.sSet, nStart));
        }
        a.findOneOfs.push_back(nOneOf);
    }

    CString sReversed = s;
    DBCSReverse(sReversed);
    a.sReversed = Str(sReversed);
    Check(a.sReversed.size() == sText.size());
    if (bNoDoubleBytes) {
        Check(a.sReversed == std::string(sText.rbegin(), sText.rend()));
    } else {
        std::string sSorted = sText;
        std::string sSortedReversed = a.sReversed;
        std::sort(sSorted.begin(), sSorted.end());
        std::sort(sSortedReversed.begin(), sSortedReversed.end());
        Check(sSorted == sSortedReversed);
    }

    CString sLeft = s;
    DBCSTrimLeft(sLeft);
    a.sTrimmedLeft = Str(sLeft);
    const size_t nCutLeft = sText.size() - a.sTrimmedLeft.size();
    Check(a.sTrimmedLeft.size() <= sText.size() && sText.compare(nCutLeft, std::string::npos, a.sTrimmedLeft) == 0);
    for (size_t i = 0; i < nCutLeft; ++i) {
        Check(IsBlank(sText[i]));
    }
    if (bNoDoubleBytes) {
        Check(nCutLeft == std::min(sText.size(), sText.find_first_not_of(" \t\n")));
    }

    CString sRight = s;
    DBCSTrimRight(sRight);
    a.sTrimmedRight = Str(sRight);
    Check(a.sTrimmedRight.size() <= sText.size() && sText.compare(0, a.sTrimmedRight.size(), a.sTrimmedRight) == 0);
    for (size_t i = a.sTrimmedRight.size(); i < sText.size(); ++i) {
        Check(IsBlank(sText[i]));
    }
    if (bNoDoubleBytes) {
        const size_t nLast = sText.find_last_not_of(" \t\n");
        Check(a.sTrimmedRight.size() == (nLast == std::string::npos ? 0 : nLast + 1));
    }

    // Each answer walks the text from its start: the first 256 places and the last ones do.
    for (int n = -1; n <= nLength + 1; n = (n == 256 && nLength > 260) ? nLength - 2 : n + 1) {
        const BOOL bSplit = DBCSIsSplitAt(s, n);
        // It follows the code page whatever the application's setting says.
        if (n <= 0 || n >= nLength || !bCodePage932) {
            Check(!bSplit);
        }
        a.splits.push_back(bSplit);
    }
    return a;
}

void RunWordWrap(const Input& in, BOOL bDBCSEnabled)
{
    if (in.sText.find('\0') != std::string::npos) {
        // Texts reach the wrap from zero-terminated talk-table entries.
        return;
    }
    const CString sText = Make(in.sText);
    CResCell& res = in.bFailDemand ? *s_pBroken : *s_pFixed;
    CVidFont font;
    font.m_cResCell.m_pRes = &res;
    const LONG nDemands = res.GetDemands();
    // A caller that says the font is demanded holds it.
    const BOOL bHeld = in.bFontDemanded && res.Demand() != nullptr;
    if (in.bFontDemanded && !bHeld) {
        res.Release();
        font.m_cResCell.m_pRes = nullptr;
        return;
    }
    const CString sJunk("\x01junk");
    // One line more than asked for: nothing may be written there.
    std::vector<CString> lines(static_cast<size_t>(in.nMaxLines) + 1, sJunk);
    const BYTE nLines = DBCSWordWrap(font, sText, in.nWidth, in.nMaxLines, lines.data(), in.bBreakAnywhere,
        in.bFontDemanded, in.bCutLastLine, in.nBreakWidth);
    Check(res.GetDemands() == nDemands + (bHeld ? 1 : 0));
    struct SRelease {
        CVidFont& font;
        CResCell& res;
        BOOL bHeld;
        ~SRelease()
        {
            if (bHeld) {
                res.Release();
            }
            font.m_cResCell.m_pRes = nullptr;
        }
    } release { font, res, bHeld };
    Check(lines[in.nMaxLines] == sJunk);
    Check(nLines <= in.nMaxLines);
    if (nLines == 0) {
        return;
    }
    const int nFit = std::max(0, static_cast<int>(in.nWidth) - (bDBCSEnabled ? 10 : 0));
    size_t nBytes = 0;
    for (int i = 0; i < in.nMaxLines; ++i) {
        const std::string sLine = Str(lines[static_cast<size_t>(i)]);
        if (i >= nLines) {
            Check(sLine.empty());
            continue;
        }
        Check(in.sText.find(sLine) != std::string::npos);
        nBytes += sLine.size();
        if (i + 1 < in.nMaxLines) {
            Check(font.GetStringLength(lines[static_cast<size_t>(i)], bHeld) <= nFit);
        }
    }
    Check(nBytes <= in.sText.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*pArgc*/, char*** /*pArgv*/)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    s_pApp = new CFuzzTessel;
    const std::vector<BYTE> aFixed = FontBamBuilder::Fixed().Bam();
    s_pFixed = new CPlaced<CResCell>(aFixed.data(), aFixed.size());
    s_pFixed->MarkLoaded();
    const BYTE aBroken[] = { 'B', 'A', 'M', ' ', 'V', '1', ' ', ' ', 1 };
    s_pBroken = new CPlaced<CResCell>(aBroken, sizeof(aBroken));
    s_pBroken->MarkLoaded();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 9) {
        return 0;
    }
    Input in;
    in.bBreakAnywhere = (pData[0] & 1) != 0;
    in.bCutLastLine = (pData[0] & 2) != 0;
    in.bFontDemanded = (pData[0] & 4) != 0;
    in.bFailDemand = (pData[0] & 8) != 0;
    in.nWidth = static_cast<WORD>(pData[1] | (pData[2] << 8));
    in.nMaxLines = pData[3];
    in.nBreakWidth = static_cast<WORD>(pData[4] | (pData[5] << 8));
    in.cSought = static_cast<char>(pData[6]);
    const size_t nSet = std::min<size_t>(pData[8] & 7, nSize - 9);
    in.sSet.assign(reinterpret_cast<const char*>(pData + 9), nSet);
    // The set is a zero-terminated string where the engine uses it.
    in.sSet = in.sSet.substr(0, in.sSet.find('\0'));
    in.sText.assign(reinterpret_cast<const char*>(pData + 9 + nSet), nSize - 9 - nSet);
    const int nLength = static_cast<int>(in.sText.size());
    in.starts = { static_cast<int>(static_cast<int8_t>(pData[7])), 0, nLength, nLength + 1 };

    CTessel& app = *s_pApp;
    Answers answers[2][2]; // [code page 932][DBCS on]
    for (int nCodePage = 0; nCodePage < 2; ++nCodePage) {
        PlHookCodePage(nCodePage == 1 ? 932 : 1252);
        for (int nOn = 0; nOn < 2; ++nOn) {
            app.m_bDBCSEnabled = nOn;
            answers[nCodePage][nOn] = Run(in, nCodePage == 0 || nOn == 0, nCodePage == 1);
            RunWordWrap(in, nOn);
        }
    }
    // Without lead bytes the setting changes nothing; with the setting off the code page
    // changes nothing but the split test, which follows the code page alone.
    Check(answers[0][0] == answers[0][1]);
    Answers offUnder932 = answers[1][0];
    offUnder932.splits = answers[0][0].splits;
    Check(offUnder932 == answers[0][0]);
    app.m_bDBCSEnabled = FALSE;
    return 0;
}
