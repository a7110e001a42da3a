/*
 * Gives the sound library stream files under integer handles, where handle n is entry n − 1 of one
 * shared table. StreamFilesInit closes leftover entries and registers the StreamFile functions as
 * the library's default file callbacks. Reads and seeks go through the replaceable
 * g_musicFileFuncs, straight to the file for raw entries and beneath an ACM decoder for compressed
 * ones. Positions and lengths of compressed entries count decoded bytes, so moving backward means
 * opening the decoder again and decoding up to the target. No lock is taken here, so callers must
 * serialize their calls.
 */
#include "StreamFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Acm.h"
#include "ReadAhead.h"
#include "SoundLib.h"

namespace {

// The "SFAD" signature of a preamble, read as a big-endian 32-bit value.
constexpr DWORD STREAMFILE_SFAD = 0x53464144;
// Entry flags.
constexpr DWORD STREAMFILE_IN_USE = 1;
constexpr DWORD STREAMFILE_COMPRESSED = 2;
// Pieces in which seeks decode and discard.
constexpr size_t STREAMFILE_FORWARD_PIECE = 1024;
constexpr size_t STREAMFILE_REWIND_PIECE = 4096;

// One open stream file.
struct CStreamFile {
    // Zero marks a free slot that StreamFileOpen may take again.
    DWORD dwFlags = 0;
    FILE* pFile = nullptr;
    // Null for raw files, and also after a failed rewind; reads then return 0 until a later seek
    // manages to reopen the decoder.
    ACMDecoder* pDecoder = nullptr;
    std::vector<BYTE> aPreamble; // replaces the first decoded bytes
    LONGLONG nLength = 0; // decoded bytes (compressed) or the file length (raw)
    int nRate = 0;
    int nChannels = 0;
    LONGLONG nPosition = 0; // bytes delivered since the start
    // The second byte of the last sample an odd read decoded: the next read starts with it.
    BYTE nSpare = 0;
    // While set, the decoder is one byte ahead of nPosition, because the spare byte is counted
    // when it is delivered.
    BOOL bHasSpare = FALSE;
};

// Opening a file can grow this vector and move its entries, so a CStreamFile pointer must not be
// kept across StreamFileOpen.
std::vector<CStreamFile> g_aStreamFiles;
// Receives the name by reference and may rewrite it; StreamFileOpen opens whatever name it leaves.
STREAM_COMPRESSED_FUNC g_pfnIsCompressed = StreamFileDefaultIsCompressed;

MUSIC_FILE_FUNCS g_musicFileFuncs = { ReadAheadOpen, ReadAheadRead, ReadAheadGets, ReadAheadSeek, ReadAheadClose };

CStreamFile* StreamFileEntry(int nHandle)
{
    // Handle 0 and negative handles are refused, handle 1 is entry 0, and a closed entry counts as
    // unknown.
    if (nHandle <= 0 || static_cast<size_t>(nHandle) > g_aStreamFiles.size()) {
        return nullptr;
    }
    CStreamFile* pEntry = &g_aStreamFiles[static_cast<size_t>(nHandle) - 1];
    return (pEntry->dwFlags & STREAMFILE_IN_USE) != 0 ? pEntry : nullptr;
}

// The decoder's read function: the next bytes of the file underneath.
DWORD StreamFileAcmRead(void* pContext, void* pBuffer, DWORD nBytes)
{
    // The context is the FILE itself and not the table entry, so the decoder is unaffected when
    // the table grows and its entries move.
    return static_cast<DWORD>(g_musicFileFuncs.pfnRead(pBuffer, 1, nBytes, static_cast<FILE*>(pContext)));
}

BOOL ReadBigEndian32(FILE* pFile, DWORD& dwValue)
{
    BYTE a[4];
    if (g_musicFileFuncs.pfnRead(a, 1, 4, pFile) != 4) {
        return FALSE;
    }
    // The bytes 53 46 41 44 give 0x53464144. Widening to DWORD first keeps a high first byte from
    // shifting into the sign bit of an int.
    dwValue = (static_cast<DWORD>(a[0]) << 24) | (static_cast<DWORD>(a[1]) << 16) | (static_cast<DWORD>(a[2]) << 8)
        | a[3];
    return TRUE;
}

// The file's length in bytes; the position is left at the start.
LONGLONG FileLength(FILE* pFile)
{
    if (g_musicFileFuncs.pfnSeek(pFile, 0, SEEK_END) != 0) {
        return -1;
    }
    // ftell is called directly, so a replacement open function has to return a real FILE whose
    // position the replacement seek moves.
    const long nLength = ftell(pFile);
    g_musicFileFuncs.pfnSeek(pFile, 0, SEEK_SET);
    return nLength;
}

// Reads the "SFAD" header and preamble at the start of the file, or seeks back to the start when
// there is none; then opens the decoder. FALSE when the preamble does not fit in the file or the
// decoder refuses the stream.
BOOL OpenCompressed(CStreamFile& entry)
{
    // Runs for the first open and again for each rewind, so everything that depends on the
    // decoding position is set anew here.
    entry.aPreamble.clear();
    const LONGLONG nFileLength = FileLength(entry.pFile);
    DWORD dwSignature = 0;
    if (ReadBigEndian32(entry.pFile, dwSignature) && dwSignature == STREAMFILE_SFAD) {
        DWORD dwSize = 0;
        if (!ReadBigEndian32(entry.pFile, dwSize)) {
            return FALSE;
        }
        // Checked before the resize, so a bad size field cannot cause a huge allocation. A
        // 1000-byte file can hold a preamble of at most 992 bytes after its 8-byte header.
        if (nFileLength < 8 || static_cast<LONGLONG>(dwSize) > nFileLength - 8) {
            return FALSE;
        }
        entry.aPreamble.resize(dwSize);
        if (dwSize > 0 && g_musicFileFuncs.pfnRead(entry.aPreamble.data(), 1, dwSize, entry.pFile) != dwSize) {
            return FALSE;
        }
    } else {
        // The signature test has already consumed up to four bytes, which belong to the decoder
        // when there is no preamble.
        g_musicFileFuncs.pfnSeek(entry.pFile, 0, SEEK_SET);
    }
    int nChannels = 0;
    int nRate = 0;
    int nSamples = 0;
    // The decoder starts at the current file position: byte 0, or byte 8 + dwSize behind a
    // preamble.
    entry.pDecoder = ACM_Open(StreamFileAcmRead, entry.pFile, &nChannels, &nRate, &nSamples);
    if (entry.pDecoder == nullptr) {
        return FALSE;
    }
    entry.nChannels = nChannels;
    entry.nRate = nRate;
    // The header's count is unsigned 32-bit: read through the int output, it may look negative.
    entry.nLength = static_cast<LONGLONG>(static_cast<DWORD>(nSamples)) * 2;
    entry.nPosition = 0;
    entry.bHasSpare = FALSE;
    return TRUE;
}

// The decoder goes first because it reads from the file. Null members are skipped, so a
// half-opened entry can be closed too, and the final assignment marks the slot free.
void CloseEntry(CStreamFile& entry)
{
    if (entry.pDecoder != nullptr) {
        ACM_Close(entry.pDecoder);
    }
    if (entry.pFile != nullptr) {
        g_musicFileFuncs.pfnClose(entry.pFile);
    }
    entry = CStreamFile();
}

// Delivers up to nBytes decoded bytes without writing past them: an odd tail decodes one whole
// sample into a scratch and keeps its second byte for the next read. The preamble replaces the
// bytes of its positions.
size_t ReadCompressed(CStreamFile& entry, BYTE* pOut, size_t nBytes)
{
    size_t nDone = 0;
    if (nBytes > 0 && entry.bHasSpare) {
        pOut[0] = entry.nSpare;
        entry.bHasSpare = FALSE;
        nDone = 1;
    }
    while (nDone + 1 < nBytes) {
        // Whole samples go directly into the caller's buffer. Asked for 5 bytes with no spare,
        // this reads 4 and the tail step decodes one more sample, delivering its first byte and
        // keeping the second; the next read starts with that one.
        const DWORD nAsk = static_cast<DWORD>(std::min<size_t>((nBytes - nDone) & ~static_cast<size_t>(1), 0x40000000));
        const DWORD nGot = ACM_Read(entry.pDecoder, pOut + nDone, nAsk);
        nDone += std::min<size_t>(nGot, nAsk);
        if (nGot < nAsk) {
            break;
        }
    }
    if (nDone + 1 == nBytes) {
        BYTE aScratch[4];
        const DWORD nGot = ACM_Read(entry.pDecoder, aScratch, 2);
        if (nGot >= 1) {
            pOut[nDone++] = aScratch[0];
        }
        if (nGot >= 2) {
            entry.nSpare = aScratch[1];
            entry.bHasSpare = TRUE;
        }
    }
    // Must come before nPosition advances. At position 100 with a 150-byte preamble and 80 bytes
    // decoded, the first 50 bytes are overwritten from preamble offset 100 and the other 30 stay
    // as decoded.
    const LONGLONG nPreamble = static_cast<LONGLONG>(entry.aPreamble.size());
    if (entry.nPosition < nPreamble && nDone > 0) {
        const size_t nCopy = static_cast<size_t>(std::min<LONGLONG>(nPreamble - entry.nPosition, nDone));
        memcpy(pOut, entry.aPreamble.data() + entry.nPosition, nCopy);
    }
    entry.nPosition += static_cast<LONGLONG>(nDone);
    return nDone;
}

// Decodes and discards nBytes in pieces; FALSE when the stream ended first.
BOOL Discard(CStreamFile& entry, LONGLONG nBytes, size_t nPiece)
{
    // Goes through ReadCompressed so that the position and the spare byte stay right, even for an
    // odd distance.
    std::vector<BYTE> aScratch(nPiece);
    while (nBytes > 0) {
        const size_t nAsk = static_cast<size_t>(std::min<LONGLONG>(nBytes, static_cast<LONGLONG>(nPiece)));
        const size_t nGot = ReadCompressed(entry, aScratch.data(), nAsk);
        nBytes -= static_cast<LONGLONG>(nGot);
        if (nGot < nAsk) {
            return FALSE;
        }
    }
    return TRUE;
}

// The callbacks report 32-bit values, so a length of 3000000000 is reported as 2147483647.
LONG ClampToLong(LONGLONG n)
{
    return static_cast<LONG>(std::clamp<LONGLONG>(n, INT32_MIN, INT32_MAX));
}

} // namespace

const MUSIC_FILE_FUNCS& MusicFileFuncs()
{
    return g_musicFileFuncs;
}

// A null argument keeps the function in use. Open entries look the functions up at each call, so
// change them while no stream is open; otherwise a FILE from one set is read and closed by
// another.
void MusicFileFuncsSet(MUSIC_OPEN_FUNC pfnOpen, MUSIC_READ_FUNC pfnRead, MUSIC_GETS_FUNC pfnGets,
    MUSIC_SEEK_FUNC pfnSeek, MUSIC_CLOSE_FUNC pfnClose)
{
    if (pfnOpen != nullptr) {
        g_musicFileFuncs.pfnOpen = pfnOpen;
    }
    if (pfnRead != nullptr) {
        g_musicFileFuncs.pfnRead = pfnRead;
    }
    if (pfnGets != nullptr) {
        g_musicFileFuncs.pfnGets = pfnGets;
    }
    if (pfnSeek != nullptr) {
        g_musicFileFuncs.pfnSeek = pfnSeek;
    }
    if (pfnClose != nullptr) {
        g_musicFileFuncs.pfnClose = pfnClose;
    }
}

void MusicFileFuncsReset()
{
    g_musicFileFuncs = { ReadAheadOpen, ReadAheadRead, ReadAheadGets, ReadAheadSeek, ReadAheadClose };
}

// Turns "music/a.acm" into "music/a.raw" and appends ".raw" to a name without a dot; FALSE then
// makes StreamFileOpen treat the file as raw.
BOOL StreamFileDefaultIsCompressed(CString& sName)
{
    const int nDot = sName.ReverseFind('.');
    sName = (nDot < 0 ? sName : sName.Left(nDot)) + ".raw";
    return FALSE;
}

// The write flag wins over read-write, and text wins over binary. Read-write with binary gives
// "w+b"; no flags give "r".
CString StreamFileMode(int nFlags)
{
    CString sMode;
    if ((nFlags & SOUND_OPEN_WRITE) != 0) {
        sMode = "w";
    } else if ((nFlags & SOUND_OPEN_READWRITE) != 0) {
        sMode = "w+";
    } else {
        sMode = "r";
    }
    if ((nFlags & SOUND_OPEN_TEXT) != 0) {
        sMode += "t";
    } else if ((nFlags & SOUND_OPEN_BINARY) != 0) {
        sMode += "b";
    }
    return sMode;
}

// Handles from before this call become invalid. A null argument keeps the current test for
// compressed names.
void StreamFilesInit(STREAM_COMPRESSED_FUNC pfnIsCompressed)
{
    for (CStreamFile& entry : g_aStreamFiles) {
        if ((entry.dwFlags & STREAMFILE_IN_USE) != 0) {
            CloseEntry(entry);
        }
    }
    g_aStreamFiles.clear();
    if (pfnIsCompressed != nullptr) {
        g_pfnIsCompressed = pfnIsCompressed;
    }
    SoundSetDefaultFileCallbacks(StreamFileOpen, StreamFileClose, StreamFileRead, StreamFileWrite, StreamFileSeek,
        StreamFileTell, StreamFileLength);
    ReadAheadDetach();
}

// Restores the default name test, so a later StreamFilesInit with null starts from that one. The
// callbacks registered with the sound library are left in place.
void StreamFilesFree()
{
    for (CStreamFile& entry : g_aStreamFiles) {
        if ((entry.dwFlags & STREAMFILE_IN_USE) != 0) {
            CloseEntry(entry);
        }
    }
    g_aStreamFiles.clear();
    g_aStreamFiles.shrink_to_fit();
    g_pfnIsCompressed = StreamFileDefaultIsCompressed;
}

int StreamFileOpen(const char* szName, int nFlags)
{
    if (szName == nullptr) {
        return -1;
    }
    CString sName(szName);
    const BOOL bCompressed = g_pfnIsCompressed(sName);
    const CString sMode = StreamFileMode(nFlags);
    FILE* pFile = g_musicFileFuncs.pfnOpen(sName, sMode);
    if (pFile == nullptr) {
        return -1;
    }

    // Takes the lowest free slot. The file is opened before this, so a failed open leaves the
    // table untouched.
    size_t nIndex = 0;
    while (nIndex < g_aStreamFiles.size() && (g_aStreamFiles[nIndex].dwFlags & STREAMFILE_IN_USE) != 0) {
        ++nIndex;
    }
    if (nIndex == g_aStreamFiles.size()) {
        g_aStreamFiles.emplace_back();
    }
    CStreamFile& entry = g_aStreamFiles[nIndex];
    entry = CStreamFile();
    entry.dwFlags = STREAMFILE_IN_USE;
    entry.pFile = pFile;
    if (bCompressed) {
        // CloseEntry also closes the file just opened and frees the slot again.
        if (!OpenCompressed(entry)) {
            CloseEntry(entry);
            return -1;
        }
        entry.dwFlags |= STREAMFILE_COMPRESSED;
    } else {
        // A failed length query counts as length 0.
        entry.nLength = std::max<LONGLONG>(FileLength(pFile), 0);
    }
    entry.nPosition = 0;
    return static_cast<int>(nIndex + 1);
}

// The number can be handed out again by a later open, so callers must drop a handle once it is
// closed.
int StreamFileClose(int nHandle)
{
    CStreamFile* pEntry = StreamFileEntry(nHandle);
    if (pEntry == nullptr) {
        return -1;
    }
    CloseEntry(*pEntry);
    return 0;
}

int StreamFileRead(int nHandle, void* pBuffer, unsigned int nBytes)
{
    CStreamFile* pEntry = StreamFileEntry(nHandle);
    if (pEntry == nullptr || pBuffer == nullptr) {
        return 0;
    }
    // The count is returned as an int, so a larger request is cut to what an int can express.
    nBytes = std::min<unsigned int>(nBytes, INT32_MAX);
    if ((pEntry->dwFlags & STREAMFILE_COMPRESSED) != 0) {
        if (pEntry->pDecoder == nullptr) {
            return 0;
        }
        return static_cast<int>(ReadCompressed(*pEntry, static_cast<BYTE*>(pBuffer), nBytes));
    }
    const size_t nGot = g_musicFileFuncs.pfnRead(pBuffer, 1, nBytes, pEntry->pFile);
    pEntry->nPosition += static_cast<LONGLONG>(nGot);
    return static_cast<int>(nGot);
}

int StreamFileWrite(int, const void*, unsigned int)
{
    return 0;
}

LONG StreamFileSeek(int nHandle, LONG nOffset, int nOrigin)
{
    CStreamFile* pEntry = StreamFileEntry(nHandle);
    if (pEntry == nullptr) {
        return -1;
    }
    LONGLONG nTarget = 0;
    switch (nOrigin) {
    case SEEK_SET:
        nTarget = nOffset;
        break;
    case SEEK_CUR:
        nTarget = pEntry->nPosition + nOffset;
        break;
    case SEEK_END:
        nTarget = pEntry->nLength + nOffset;
        break;
    default:
        return -1;
    }
    // Raw and compressed targets share this range check, but neither is compared with nLength
    // here.
    if (nTarget < 0 || nTarget > INT32_MAX) {
        return -1;
    }
    if ((pEntry->dwFlags & STREAMFILE_COMPRESSED) == 0) {
        if (g_musicFileFuncs.pfnSeek(pEntry->pFile, static_cast<LONG>(nTarget), SEEK_SET) != 0) {
            return -1;
        }
        pEntry->nPosition = nTarget;
        return static_cast<LONG>(nTarget);
    }
    // A target equal to the current position also comes here and decodes nothing. Past the end,
    // Discard stops early and the returned position is the one really reached.
    if (nTarget >= pEntry->nPosition && pEntry->pDecoder != nullptr) {
        Discard(*pEntry, nTarget - pEntry->nPosition, STREAMFILE_FORWARD_PIECE);
        return ClampToLong(pEntry->nPosition);
    }
    // Backward: decode again from the start of the section.
    if (pEntry->pDecoder != nullptr) {
        ACM_Close(pEntry->pDecoder);
        pEntry->pDecoder = nullptr;
    }
    // Cleared before the reopen, so that a failure leaves the entry at position 0 with no decoder.
    pEntry->nPosition = 0;
    pEntry->bHasSpare = FALSE;
    if (g_musicFileFuncs.pfnSeek(pEntry->pFile, 0, SEEK_SET) != 0 || !OpenCompressed(*pEntry)) {
        return -1;
    }
    // From position 0 the whole target is decoded again: going from 5000 back to 3000 costs 3000
    // bytes of decoding.
    Discard(*pEntry, nTarget, STREAMFILE_REWIND_PIECE);
    return ClampToLong(pEntry->nPosition);
}

LONG StreamFileTell(int nHandle)
{
    CStreamFile* pEntry = StreamFileEntry(nHandle);
    return pEntry == nullptr ? -1 : ClampToLong(pEntry->nPosition);
}

LONG StreamFileLength(int nHandle)
{
    CStreamFile* pEntry = StreamFileEntry(nHandle);
    return pEntry == nullptr ? -1 : ClampToLong(pEntry->nLength);
}
