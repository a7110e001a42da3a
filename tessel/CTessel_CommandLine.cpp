// CTessel: the command line. Switches start the game straight into a multiplayer session, a new
// or saved game, or its expansion mode; ParseCommandLine only stores them for the start screen
// and the network code, and leaves every other word in m_sCommandLine.
//
// What the parser cannot use (a word it does not know, a quoted value without its closing quote,
// a player count outside 1 to 6) is dropped as before and named in one line on standard error,
// so that a mistyped switch does not pass unnoticed. A value that was dropped is not repeated:
// it may be a password.
#include "CTessel.h"

#include <cstdio>
#include <cstdlib>

namespace {

BOOL IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void TrimLeadingWhiteSpace(CString& s)
{
    int n = 0;
    while (n < s.GetLength() && IsWhiteSpace(s[n])) {
        n++;
    }
    if (n > 0) {
        s = s.Mid(n);
    }
}

// Removes and returns the longest prefix of s without a space (only a space ends a word).
CString TakeWord(CString& s)
{
    int nSpace = s.Find(' ');
    CString sWord;
    if (nSpace < 0) {
        sWord = s;
        s.Empty();
    } else {
        sWord = s.Left(nSpace);
        s = s.Mid(nSpace);
    }
    return sWord;
}

// Reads the value of switch sSwitch from s: a quoted value runs to the next double quote (a value
// whose closing quote is missing is dropped, with its line: FALSE); an unquoted one is the next
// word (possibly empty).
BOOL TakeValue(const CString& sSwitch, CString& s, CString& sValue)
{
    TrimLeadingWhiteSpace(s);
    if (!s.IsEmpty() && s[0] == '"') {
        s = s.Mid(1);
        int nQuote = s.Find('"');
        if (nQuote < 0) {
            sValue.Empty();
            s.Empty();
            std::fprintf(stderr, "Command line: the value of %s has no closing quote; ignored\n",
                static_cast<LPCSTR>(sSwitch));
            return FALSE;
        }
        sValue = s.Left(nQuote);
        s = s.Mid(nQuote + 1);
        return TRUE;
    }
    sValue = TakeWord(s);
    return TRUE;
}

} // namespace

void CTessel::ParseCommandLine()
{
    CString s = m_sCommandLine;
    CString sUnknown;
    CString sValue;

    for (;;) {
        TrimLeadingWhiteSpace(s);
        if (s.IsEmpty()) {
            break;
        }
        CString sWord = TakeWord(s);

        if (sWord == "+host") {
            // The port is optional: a next word that is itself a switch is left to be read as one.
            TrimLeadingWhiteSpace(s);
            const BOOL bPort = !s.IsEmpty() && s[0] != '+';
            if (!bPort) {
                sValue.Empty();
            }
            if ((!bPort || TakeValue(sWord, s, sValue)) && !m_bCommandConnect) {
                m_bCommandHost = TRUE;
                m_sCommandPort = sValue;
            }
        } else if (sWord == "+connect") {
            if (TakeValue(sWord, s, sValue) && !m_bCommandHost) {
                int nColon = sValue.Find(':');
                if (nColon < 0) {
                    m_sCommandAddress = sValue;
                    m_sCommandPort.Empty();
                } else {
                    m_sCommandAddress = sValue.Left(nColon);
                    m_sCommandPort = sValue.Mid(nColon + 1);
                }
                m_bCommandConnect = TRUE;
            }
        } else if (sWord == "+name") {
            if (TakeValue(sWord, s, sValue)) {
                m_sCommandName = sValue;
            }
        } else if (sWord == "+password") {
            if (TakeValue(sWord, s, sValue)) {
                m_sCommandPassword = sValue;
            }
        } else if (sWord == "+newgame") {
            if (!m_bCommandLoadGame) {
                m_bCommandNewGame = TRUE;
            }
        } else if (sWord == "+loadgame") {
            if (!m_bCommandNewGame) {
                m_bCommandLoadGame = TRUE;
            }
        } else if (sWord == "+hostname") {
            if (TakeValue(sWord, s, sValue) && m_bCommandHost) {
                m_sCommandHostName = sValue;
            }
        } else if (sWord == "+location") {
            if (TakeValue(sWord, s, sValue)) {
                m_bCommandLocation = 1;
                m_sCommandLocation = sValue;
            }
        } else if (sWord == "+maxplayers") {
            if (TakeValue(sWord, s, sValue)) {
                int nPlayers = atoi(sValue);
                if (nPlayers >= 1 && nPlayers <= 6) {
                    m_nMaxPlayers = nPlayers;
                } else {
                    std::fprintf(stderr, "Command line: +maxplayers %s is outside 1 to 6; %d is kept\n",
                        static_cast<LPCSTR>(sValue), m_nMaxPlayers);
                }
            }
        } else if (sWord == "+acw") {
            TrimLeadingWhiteSpace(s);
            m_bExpansion = 1;
        } else {
            std::fprintf(
                stderr, "Command line: %s is not a known word; ignored\n", static_cast<LPCSTR>(sWord));
            sUnknown += " ";
            sUnknown += sWord;
        }
    }

    m_sCommandLine = sUnknown;
}
