// CTavrelMessage: the version check ('V','s'). The host sends a joining player its version text,
// expansion flag, frame rate and arena flag; the joining machine compares them with its own and
// leaves the session at the first that differs, recording why for the start screen (see the
// header).
//
//   'V','s'  11 + n  BYTE format (3, not checked), BYTE n, n characters of the version text,
//                    BYTE expansion, LONG frame rate, BYTE arena
#include "CTavrelMessage.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CTessel.h"
#include "CTlkTable.h"
#include "TsLog.h"
#include "stream/CReadStream.h"
#include "stream/CWriteStream.h"

namespace {

// The talk-table texts that name the arena mode and the normal mode.
constexpr STRREF STRREF_ARENA_MODE = 4398;
constexpr STRREF STRREF_NORMAL_MODE = 4399;

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Reads a decimal number at rPos (none: 0, rPos unchanged).
int ReadNumber(const CString& s, int& rPos)
{
    int n = 0;
    while (rPos < s.GetLength() && isdigit(static_cast<unsigned char>(s[rPos])) && n < 100000) {
        n = n * 10 + (s[rPos] - '0');
        rPos++;
    }
    return n;
}

// This machine's arena flag (0 or 1).
BYTE ArenaFlag()
{
    COmnGame* pGame = Game();
    return pGame != nullptr && pGame->m_gameSave.m_bArenaMode != 0 ? 1 : 0;
}

CString ModeText(BYTE bArena)
{
    STR_RES str;
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->GetTlkTable()->Fetch(bArena ? STRREF_ARENA_MODE : STRREF_NORMAL_MODE, str);
    }
    return str.szText;
}

} // namespace

CString CTavrelMessage::GetVersionText()
{
    // The first two numbers, separated by ", " or by "." (a missing one counts 0).
    int nPos = 0;
    const int nMajor = ReadNumber(g_sProductVersion, nPos);
    if (nPos < g_sProductVersion.GetLength()
        && (g_sProductVersion[nPos] == ',' || g_sProductVersion[nPos] == '.')) {
        nPos++;
        while (nPos < g_sProductVersion.GetLength() && g_sProductVersion[nPos] == ' ') {
            nPos++;
        }
    }
    const int nMinor = ReadNumber(g_sProductVersion, nPos);
    CString sText;
    sText.Format("v%d.%d.%s", nMajor, nMinor, static_cast<const char*>(g_sPrivateBuild));
    return sText;
}

void CTavrelMessage::SessionLine(const char* szFormat, ...)
{
    if (!g_bLoggingOn) {
        return;
    }
    char szLine[512];
    va_list args;
    va_start(args, szFormat);
    vsnprintf(szLine, sizeof(szLine), szFormat, args);
    va_end(args);
    g_logLine.Format("TKMain: %s\n", szLine);
    LogWrite(&g_logFile, &g_logLine);
    LogFlush(&g_logFile);
}

BOOL CTavrelMessage::SendVersion(const CString& sPlayerName)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || !net.GetSessionHosting()) {
        return FALSE;
    }
    CString sOwnName;
    net.GetLocalPlayerName(sOwnName);
    if (sPlayerName == sOwnName) {
        return FALSE;
    }
    const CString sText = GetVersionText();
    COmnGame* pGame = Game();
    const BYTE bExpansion
        = pGame != nullptr && (pGame->m_bExpansion != 0 || pGame->m_bExpansionCampaign != 0) ? 1 : 0;
    // The length byte carries at most 255 characters.
    const DWORD nText = sText.GetLength() < 255 ? static_cast<DWORD>(sText.GetLength()) : 255;
    CWriteStream out;
    out.WriteUint8(MSG_VERSION_FORMAT);
    out.WriteUint8(static_cast<BYTE>(nText));
    out.WriteBytes(static_cast<const char*>(sText), nText);
    out.WriteUint8(bExpansion);
    out.WriteUint32LE(CTessel::FRAME_RATE);
    out.WriteUint8(ArenaFlag());
    if (!net.SendSpecificMessage(sPlayerName, SEND_GAME_MESSAGE | SEND_INVISIBLE_TOO, MSG_TYPE_VERSION,
            MSG_SUBTYPE_VERSION_SERVER, out.Data(), out.Size())) {
        LogLine("bSuccess == TRUE: the version was not sent to %s", static_cast<const char*>(sPlayerName));
    }
    return TRUE;
}

BOOL CTavrelMessage::OnVersion(INT nPlayerSlot, const BYTE* pMessage, DWORD dwSize)
{
    CNetworkPort& net = Network();
    if (!net.GetSessionOpen() || net.GetSessionHosting()) {
        return FALSE;
    }
    if (!IsFromHost(nPlayerSlot)) {
        LogLine("a version from slot %d, not the host's, ignored", nPlayerSlot);
        return FALSE;
    }
    if (pMessage == nullptr || dwSize < SPEC_MSG_HEADER_LENGTH) {
        LogLine("cnt == dwSize: a version of %lu bytes dropped", static_cast<unsigned long>(dwSize));
        return FALSE;
    }
    // The whole body is read before anything is compared.
    CReadStream in(pMessage + SPEC_MSG_HEADER_LENGTH, dwSize - SPEC_MSG_HEADER_LENGTH);
    in.ReadUint8();
    const BYTE nText = in.ReadUint8();
    const BYTE* pText = in.ReadSpan(nText);
    const BYTE bHostExpansion = in.ReadUint8();
    const LONG nHostFrameRate = static_cast<LONG>(in.ReadUint32LE());
    const BYTE bHostArena = in.ReadUint8();
    if (!in.Good() || pText == nullptr || in.Remaining() != 0) {
        LogLine("cnt == dwSize: a version of %lu bytes dropped: its lengths do not add up",
            static_cast<unsigned long>(dwSize));
        return FALSE;
    }

    const CString sHostText(reinterpret_cast<const char*>(pText), static_cast<int>(nText));
    const CString sOwnText = GetVersionText();
    if (sHostText != sOwnText) {
        RefuseJoin(VERSION_MISMATCH_TEXT, sHostText, sOwnText);
        return FALSE;
    }
    COmnGame* pGame = Game();
    if (bHostExpansion != 0 && pGame != nullptr) {
        pGame->m_bExpansion = 1;
        pGame->m_bExpansionCampaign = 1;
    }
    const LONG nOwnFrameRate = static_cast<LONG>(CTessel::FRAME_RATE);
    if (nHostFrameRate != nOwnFrameRate) {
        CString sHost;
        CString sOwn;
        sHost.Format("%d", static_cast<int>(nHostFrameRate));
        sOwn.Format("%d", static_cast<int>(nOwnFrameRate));
        RefuseJoin(VERSION_MISMATCH_FRAME_RATE, sHost, sOwn);
        return FALSE;
    }
    // Any value but 0 is arena mode.
    const BYTE bHostMode = bHostArena != 0 ? 1 : 0;
    const BYTE bOwnMode = ArenaFlag();
    if (bHostMode != bOwnMode) {
        if (g_pTessel != nullptr && g_pTessel->m_bCommandConnect && pGame != nullptr) {
            pGame->m_gameSave.m_bArenaMode = bHostMode;
        } else {
            RefuseJoin(VERSION_MISMATCH_ARENA, ModeText(bHostMode), ModeText(bOwnMode));
            return FALSE;
        }
    }
    return TRUE;
}

void CTavrelMessage::RefuseJoin(BYTE nReason, const CString& sHost, const CString& sOwn)
{
    m_bVersionMismatch = TRUE;
    m_nVersionMismatchReason = nReason;
    m_sServerVersion = sHost;
    m_sClientVersion = sOwn;
    SessionLine("join refused: version check %u (host %s, this machine %s)", static_cast<unsigned>(nReason),
        static_cast<const char*>(sHost), static_cast<const char*>(sOwn));
    Network().CloseSession(TRUE);
}
