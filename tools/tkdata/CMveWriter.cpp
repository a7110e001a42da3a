// The movie writer (see the header).
#include "CMveWriter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The 18 letters and spaces, the \x1A and the literal's own terminator fill the 20 bytes exactly,
// so the constructor copies all 20 and the terminator goes into the file too.
const char s_szSignature[20] = "Velquarin MVE File\x1A";

// Low byte first, whatever the host's byte order: 0x1133 is stored as 33 11.
void Put16(std::vector<BYTE>& a, WORD v)
{
    a.push_back(static_cast<BYTE>(v & 0xFF));
    a.push_back(static_cast<BYTE>(v >> 8));
}

// Low word first, so the four bytes end up in little-endian order as well.
void Put32(std::vector<BYTE>& a, DWORD v)
{
    Put16(a, static_cast<WORD>(v & 0xFFFF));
    Put16(a, static_cast<WORD>(v >> 16));
}

// Where pixel (r, c) of a block falls in a painted layout: its group (a colour set of its own) and
// its unit (the run of pixels one pattern entry paints) within the group.
void Locate(int nCoding, int nLayout, int r, int c, int& g, int& u)
{
    g = 0;
    switch (nCoding) {
    case 7:
        // Layout 2 paints squares of 2 × 2 pixels, 16 units in all; the other layouts give each
        // pixel its own unit. In layout 2, pixel (5, 3) belongs to unit 2 * 4 + 1 = 9.
        u = nLayout == 2 ? (r / 2) * 4 + c / 2 : r * 8 + c;
        return;
    case 8:
    case 10:
        // Four quadrants numbered down the columns: top-left 0, bottom-left 1, top-right 2,
        // bottom-right 3. Pixel (5, 2) is in group 1 as unit 1 * 4 + 2 = 6. The order matters
        // because Generate writes the groups' colours and patterns in this sequence.
        if (nLayout == 0) {
            g = (c / 4) * 2 + r / 4;
            u = (r % 4) * 4 + c % 4;
        } else if (nLayout == 1) {
            // Left and right halves, each 4 wide and 8 high, so 32 units to a group.
            g = c / 4;
            u = r * 4 + c % 4;
        } else {
            // Top and bottom halves, each 8 wide and 4 high, again with 32 units.
            g = r / 4;
            u = (r % 4) * 8 + c;
        }
        return;
    case 9:
        // By layout, a unit is one pixel, a 2 × 2 square, a pair side by side or a pair one above
        // the other, which makes 64, 16, 32 or 32 units.
        u = nLayout == 0 ? r * 8 + c : nLayout == 1 ? (r / 2) * 4 + c / 2 : nLayout == 2 ? r * 4 + c / 2 : (r / 2) * 8 + c;
        return;
    default:
        u = 0;
        return;
    }
}

} // namespace

// The file header goes into m_aFile at once, so every chunk closed later simply follows it. The 26
// written after the signature equals the header's full length: 20 bytes and three words.
CMveWriter::CMveWriter()
    : m_nSoundVersion(0)
    , m_nSoundFlags(0)
    , m_bEvenMotion(FALSE)
    , m_aCounts {}
    , m_nPlanMisses(0)
{
    m_aFile.assign(s_szSignature, s_szSignature + 20);
    Put16(m_aFile, 26);
    Put16(m_aFile, 0x0100);
    Put16(m_aFile, 0x1133);
}

// Appends one record to the open chunk: data length, opcode, version, then the data. The length
// leaves out these four header bytes. A refused record leaves the chunk as it was.
BOOL CMveWriter::AddRecord(BYTE nOpcode, BYTE nVersion, const std::vector<BYTE>& aData)
{
    // The first 4 is this record's header, the last 4 the end record that EndChunk adds without a
    // check of its own. EndChunk stores the chunk's size in 16 bits, so MAX_CHUNK must not exceed
    // 0xFFFF.
    if (aData.size() > 0xFFFF || m_aChunk.size() + 4 + aData.size() + 4 > MAX_CHUNK) {
        return FALSE;
    }
    Put16(m_aChunk, static_cast<WORD>(aData.size()));
    m_aChunk.push_back(nOpcode);
    m_aChunk.push_back(nVersion);
    m_aChunk.insert(m_aChunk.end(), aData.begin(), aData.end());
    return TRUE;
}

// Closes the open chunk with an end record (length 0, opcode 1) and moves it into m_aFile behind a
// four-byte chunk header. Nothing reaches the file before this call, and the next AddRecord starts
// a new chunk.
BOOL CMveWriter::EndChunk()
{
    // Every record added left room for this one.
    Put16(m_aChunk, 0);
    m_aChunk.push_back(1);
    m_aChunk.push_back(0);
    // The size counts the end record but not the chunk header: a single record with 6 data bytes
    // gives 4 + 6 + 4 = 14.
    Put16(m_aFile, static_cast<WORD>(m_aChunk.size()));
    Put16(m_aFile, 0);
    m_aFile.insert(m_aFile.end(), m_aChunk.begin(), m_aChunk.end());
    m_aChunk.clear();
    return TRUE;
}

// Closes a chunk still open, appends the closing chunk and hands out a copy of the bytes. The
// trailer stays in m_aFile, so this must be the last call on a writer and be made once.
BOOL CMveWriter::Finish(std::vector<BYTE>& aFile)
{
    // An empty chunk is skipped here, as EndChunk would otherwise write one holding nothing but
    // its end record.
    if (!m_aChunk.empty() && !EndChunk()) {
        return FALSE;
    }
    // The closing chunk declares 4 bytes, which are one record of length 0, opcode 0 and version
    // 0.
    Put16(m_aFile, 4);
    Put16(m_aFile, 0);
    Put16(m_aFile, 0);
    m_aFile.push_back(0);
    m_aFile.push_back(0);
    // These four zero bytes come after the 4 that the closing chunk declares.
    Put32(m_aFile, 0);
    aFile = m_aFile;
    return TRUE;
}

BOOL CMveWriter::AddTimer(DWORD nRate, WORD nSubdivision)
{
    std::vector<BYTE> a;
    Put32(a, nRate);
    Put16(a, nSubdivision);
    return AddRecord(2, 0, a);
}

// Must come before any AddAudio or AddSilence, which read the version and flags kept here to
// choose compression, channel count and the silent byte.
BOOL CMveWriter::AddSoundSetup(BYTE nVersion, WORD nFlags, WORD nRate, DWORD nMinimum)
{
    std::vector<BYTE> a;
    Put16(a, 0);
    Put16(a, nFlags);
    Put16(a, nRate);
    if (nVersion == 0) {
        // Version 0 has just 16 bits for the minimum, so a larger one is refused rather than cut;
        // later versions write 32 bits.
        if (nMinimum > 0xFFFF) {
            return FALSE;
        }
        Put16(a, static_cast<WORD>(nMinimum));
    } else {
        Put32(a, nMinimum);
    }
    m_nSoundVersion = nVersion;
    m_nSoundFlags = nFlags;
    return AddRecord(3, nVersion, a);
}

// Sets up the model's buffers as well as writing the record, so it must precede AddFrame and
// AddOlderFrame, which refuse to work while the model's width is 0. Width and height are in blocks
// of 8 pixels.
BOOL CMveWriter::AddVideoSetup(BYTE nVersion, WORD nWidth, WORD nHeight, WORD nCount, BOOL bTrueColour)
{
    // Each version adds a field: the count from 1, the colour depth from 2. A setting whose field
    // the version lacks is refused, since the record could not express it; a count of 2 therefore
    // needs at least version 1.
    if ((nCount != 1 && nVersion < 1) || (bTrueColour && nVersion < 2) || nVersion > 2) {
        return FALSE;
    }
    if (!m_model.Setup(nWidth, nHeight, nCount, bTrueColour)) {
        return FALSE;
    }
    std::vector<BYTE> a;
    Put16(a, nWidth);
    Put16(a, nHeight);
    if (nVersion >= 1) {
        Put16(a, nCount);
    }
    if (nVersion >= 2) {
        Put16(a, bTrueColour ? 1 : 0);
    }
    return AddRecord(5, nVersion, a);
}

// The two values are the range of palette entries changed for this frame, as WriteMovie collects
// it through AddPalette. From version 1 on the record has one more word, written as 0.
BOOL CMveWriter::AddShowFrame(BYTE nVersion, WORD nFirst, WORD nCount)
{
    std::vector<BYTE> a;
    Put16(a, nFirst);
    Put16(a, nCount);
    if (nVersion >= 1) {
        Put16(a, 0);
    }
    return AddRecord(7, nVersion, a);
}

BOOL CMveWriter::AddVideoMode(WORD nFlags)
{
    std::vector<BYTE> a;
    Put16(a, 0);
    Put16(a, 0);
    Put16(a, nFlags);
    return AddRecord(10, 0, a);
}

// Codes interleaved 16-bit samples as a raw first sample for each channel and then one table index
// per sample. aDecoded receives what a decoder rebuilds from that, which can differ from the
// input. nChannels must be 1 or 2, since aValue has two places. Four mono samples become 2 + 3 = 5
// bytes.
std::vector<BYTE> CMveWriter::DeltaCode(const std::vector<BYTE>& aPcm, DWORD nChannels, std::vector<BYTE>& aDecoded)
{
    std::vector<BYTE> aOut;
    const size_t nSamples = aPcm.size() / 2;
    WORD aValue[2] = { 0, 0 };
    for (size_t i = 0; i < nSamples; i++) {
        // Samples of the channels alternate, and each channel keeps a running value of its own.
        const DWORD ch = static_cast<DWORD>(i % nChannels);
        const WORD nWant = static_cast<WORD>(aPcm[2 * i] | (aPcm[2 * i + 1] << 8));
        if (i < nChannels) {
            aValue[ch] = nWant;
            Put16(aOut, nWant);
        } else {
            int nBest = 0;
            // Starts above the greatest possible error, 32768, so the first entry tried is
            // accepted. Later ones must be strictly nearer, so the lowest index wins a tie.
            int nBestError = 0x10000;
            for (int n = 0; n < 256; n++) {
                const WORD nGot = static_cast<WORD>(aValue[ch] + static_cast<WORD>(CMveFrameModel::DeltaTableEntry(static_cast<BYTE>(n))));
                const int nError = std::abs(static_cast<int>(static_cast<SHORT>(static_cast<WORD>(nWant - nGot))));
                if (nError < nBestError) {
                    nBest = n;
                    nBestError = nError;
                }
            }
            // The running value follows the decoded sample, not the wanted one. The next search
            // then starts from where the decoder really stands, and rounding errors are corrected
            // instead of adding up.
            aValue[ch] = static_cast<WORD>(aValue[ch] + static_cast<WORD>(CMveFrameModel::DeltaTableEntry(static_cast<BYTE>(nBest))));
            aOut.push_back(static_cast<BYTE>(nBest));
        }
        Put16(aDecoded, aValue[ch]);
    }
    return aOut;
}

// Writes one sound record and appends to aReference what a player should produce from it: the
// decoded samples when the sound is compressed, otherwise the input itself.
BOOL CMveWriter::AddAudio(WORD nSequence, WORD nMask, const std::vector<BYTE>& aPcm, std::vector<BYTE>& aReference)
{
    if (aPcm.size() > 0xFFFF) {
        return FALSE;
    }
    std::vector<BYTE> a;
    Put16(a, nSequence);
    Put16(a, nMask);
    // This is the length of the sound once decoded, even when compressed: 8 bytes of mono sound
    // are announced as 8 although 5 coded bytes follow.
    Put16(a, static_cast<WORD>(aPcm.size()));
    const BOOL bCompressed = m_nSoundVersion >= 1 && (m_nSoundFlags & 4) != 0;
    std::vector<BYTE> aDecoded;
    if (bCompressed) {
        // The delta coding works on 16-bit samples, so flag 2 must be set and the byte count even.
        if ((m_nSoundFlags & 2) == 0 || aPcm.size() % 2 != 0) {
            return FALSE;
        }
        std::vector<BYTE> aCoded = DeltaCode(aPcm, (m_nSoundFlags & 1) ? 2 : 1, aDecoded);
        a.insert(a.end(), aCoded.begin(), aCoded.end());
    } else {
        aDecoded = aPcm;
        a.insert(a.end(), aPcm.begin(), aPcm.end());
    }
    if (!AddRecord(8, 0, a)) {
        return FALSE;
    }
    // Done after the record has been accepted, so a refused one adds nothing to the reference.
    aReference.insert(aReference.end(), aDecoded.begin(), aDecoded.end());
    return TRUE;
}

// The record carries a length but no samples, and the reference gets that many silent bytes.
BOOL CMveWriter::AddSilence(WORD nSequence, WORD nMask, WORD nLength, std::vector<BYTE>& aReference)
{
    std::vector<BYTE> a;
    Put16(a, nSequence);
    Put16(a, nMask);
    Put16(a, nLength);
    if (!AddRecord(9, 0, a)) {
        return FALSE;
    }
    // Silence is 0 for signed 16-bit samples and the midpoint 0x80 for unsigned 8-bit ones.
    aReference.insert(aReference.end(), nLength, (m_nSoundFlags & 2) ? 0x00 : 0x80);
    return TRUE;
}

// Writes one palette record and widens nFirst..nLast to take in the entries it sets. The caller
// passes -1 in both for an empty range and can call repeatedly to gather several changes into one
// range.
BOOL CMveWriter::AddPalette(const SMvePaletteChange& change, int& nFirst, int& nLast)
{
    auto touch = [&](int e) {
        // A gradient or a run of colours may reach past the 256 entries; those beyond do not widen
        // the range.
        if (e > 255) {
            return;
        }
        // From -1, -1 entry 5 gives 5..5, and entry 2 after it gives 2..5.
        nFirst = nFirst < 0 ? e : std::min(nFirst, e);
        nLast = std::max(nLast, e);
    };
    std::vector<BYTE> a;
    switch (change.nOpcode) {
    case 11:
        a.assign(change.aGradient.begin(), change.aGradient.end());
        // Two gradients of three values each: the first entry and two counts whose product is the
        // number of entries. 16, 4, 8 touches 16 to 47, and a zero count touches none.
        for (int g = 0; g < 2; g++) {
            const int nBase = change.aGradient[3 * g];
            const int n = change.aGradient[3 * g + 1] * change.aGradient[3 * g + 2];
            for (int e = nBase; e < nBase + n; e++) {
                touch(e);
            }
        }
        break;
    case 12:
        // Three bytes make one entry, so a remainder would leave the count written below out of
        // step with the data.
        if (change.aRgb.size() % 3 != 0) {
            return FALSE;
        }
        Put16(a, change.nFirst);
        Put16(a, static_cast<WORD>(change.aRgb.size() / 3));
        a.insert(a.end(), change.aRgb.begin(), change.aRgb.end());
        for (size_t i = 0; i < change.aRgb.size() / 3; i++) {
            touch(static_cast<int>(change.nFirst + i));
        }
        break;
    case 13: {
        a.assign(change.aMask.begin(), change.aMask.end());
        size_t nSet = 0;
        for (int e = 0; e < 256; e++) {
            // Entry e is bit e % 8, from the lowest, of byte e / 8: entry 10 is bit 2 of byte 1.
            if (change.aMask[e / 8] & (1 << (e % 8))) {
                touch(e);
                nSet++;
            }
        }
        // The colours follow the mask without any count, so there must be exactly three bytes for
        // each bit set.
        if (change.aRgb.size() != 3 * nSet) {
            return FALSE;
        }
        a.insert(a.end(), change.aRgb.begin(), change.aRgb.end());
        break;
    }
    default:
        return FALSE;
    }
    return AddRecord(change.nOpcode, 0, a);
}

// Returns how many blocks, or runs in the case of coding 6, were written with this coding and
// layout. Indices outside the table give 0.
DWORD CMveWriter::GetCodingCount(BOOL bTrueColour, int nCoding, int nLayout) const
{
    if (nCoding < 0 || nCoding > 15 || nLayout < 0 || nLayout > 3) {
        return 0;
    }
    return m_aCounts[bTrueColour ? 1 : 0][nCoding][nLayout];
}

// A colour takes two bytes in true colour and one in an 8-bit movie, so the size of most block
// data depends on the mode.
void CMveWriter::PutColour(std::vector<BYTE>& a, WORD v) const
{
    if (m_model.IsTrueColour()) {
        Put16(a, v);
    } else {
        a.push_back(static_cast<BYTE>(v));
    }
}

// Decodes the choice into the model's current buffer and compares the result with the target. On
// success the decoded block stays there, and later blocks of the frame can copy from it; on
// failure the old pixels are put back so that the next coding starts from the same state.
BOOL CMveWriter::Verify(const SBlockChoice& choice, const WORD* pTarget, DWORD bx, DWORD by)
{
    std::vector<WORD>& aCur = m_model.Current();
    const DWORD W = m_model.GetPixelWidth();
    // Index of the block's top-left pixel: in a buffer 320 wide, block (2, 1) starts at 8 * 320 +
    // 16 = 2576.
    const size_t nBase = static_cast<size_t>(by) * 8 * W + static_cast<size_t>(bx) * 8;
    WORD aSaved[64];
    for (DWORD r = 0; r < 8; r++) {
        memcpy(aSaved + 8 * r, &aCur[nBase + r * W], 8 * sizeof(WORD));
    }
    size_t nPos = 0, nMotionPos = 0;
    // Both streams must also be used up to the last byte. One left over would be read as the start
    // of the next block's data and shift everything after it.
    BOOL bOk = m_model.DecodeBlock(choice.nCoding, bx, by, choice.aData.data(), choice.aData.size(), nPos,
                   choice.aMotion.data(), choice.aMotion.size(), nMotionPos)
        && nPos == choice.aData.size() && nMotionPos == choice.aMotion.size();
    for (DWORD r = 0; bOk && r < 8; r++) {
        bOk = memcmp(&aCur[nBase + r * W], pTarget + 8 * r, 8 * sizeof(WORD)) == 0;
    }
    if (!bOk) {
        for (DWORD r = 0; r < 8; r++) {
            memcpy(&aCur[nBase + r * W], aSaved + 8 * r, 8 * sizeof(WORD));
        }
    }
    return bOk;
}

// Looks for a motion operand that makes codings 2 to 5 reproduce the block. It compares with the
// model's buffers but changes nothing in them; Verify does the real decoding. The reported layout
// is 1 for a source above, or to the left in the same rows, and 0 for the rest.
BOOL CMveWriter::FindMotion(int nCoding, int nLayout, const WORD* pTarget, DWORD bx, DWORD by, SBlockChoice& choice)
{
    const long long W = m_model.GetPixelWidth();
    const long long H = m_model.GetPixelHeight();
    const long long nBase = static_cast<long long>(by) * 8 * W + static_cast<long long>(bx) * 8;
    // Codings 4 and 5 copy from the previous frame, 2 and 3 from the one being built. In the
    // latter, blocks not yet coded still hold the buffer's old pixels, so the result depends on
    // blocks being handled in order.
    const std::vector<WORD>& aFrom = nCoding == 4 || nCoding == 5 ? m_model.Previous() : m_model.Current();
    const long long nSize = static_cast<long long>(aFrom.size());
    auto matches = [&](int x, int y) -> BOOL {
        const BOOL bBackward = y < 0 || (y == 0 && x < 0);
        if (nLayout != SMvePlan::AUTO && nLayout != (bBackward ? 1 : 0)) {
            return FALSE;
        }
        // With even motion the row offset must be even and the source block must lie wholly inside
        // the picture. Without it only the ends of the buffer count, so a source may run across a
        // row's edge: 320 wide, block (0, 1) and x = -4 start at 2556, with four pixels at the end
        // of one row and four at the start of the next.
        if (m_bEvenMotion) {
            const long long px = static_cast<long long>(bx) * 8 + x, py = static_cast<long long>(by) * 8 + y;
            if ((y & 1) != 0 || px < 0 || px + 8 > W || py < 0 || py + 8 > H) {
                return FALSE;
            }
        }
        const long long nSrc = nBase + static_cast<long long>(y) * W + x;
        // The last pixel read is nSrc + 7 * W + 7, so nSrc + 7 * W + 8 may equal the buffer size
        // but not pass it.
        if (nSrc < 0 || nSrc + 7 * W + 8 > nSize) {
            return FALSE;
        }
        // Plain loops (most candidates fail on their first pixel).
        for (long long r = 0; r < 8; r++) {
            const WORD* pFrom = &aFrom[static_cast<size_t>(nSrc + r * W)];
            for (int c = 0; c < 8; c++) {
                if (pFrom[c] != pTarget[8 * r + c]) {
                    return FALSE;
                }
            }
        }
        return TRUE;
    };
    choice.nCoding = static_cast<BYTE>(nCoding);
    choice.aData.clear();
    choice.aMotion.clear();
    // In true colour the one-byte operand goes to the separate motion stream. This concerns
    // codings 2 to 4; coding 5 puts its pair into aData in both modes.
    std::vector<BYTE>& aOperand = m_model.IsTrueColour() ? choice.aMotion : choice.aData;
    if (nCoding != 5) {
        // The operand is a single byte, so all 256 offsets can be tried; the first that matches is
        // taken.
        for (int b = 0; b < 256; b++) {
            int x, y;
            if (nCoding == 4) {
                CMveFrameModel::MotionB(static_cast<BYTE>(b), x, y);
            } else {
                CMveFrameModel::MotionA(static_cast<BYTE>(b), x, y);
                // Coding 3 uses coding 2's offsets with both signs turned round.
                if (nCoding == 3) {
                    x = -x;
                    y = -y;
                }
            }
            if (matches(x, y)) {
                choice.nLayout = (y < 0 || (y == 0 && x < 0)) ? 1 : 0;
                aOperand.assign(1, static_cast<BYTE>(b));
                return TRUE;
            }
        }
        return FALSE;
    }
    // Coding 5: any signed pair, searched over a window around the block (nearest rows first).
    const int R = 24;
    // Goes outwards in square rings, d being the larger of the two distances, so a nearer source
    // is found before a farther one. 24 fits easily in the signed byte each distance is stored in.
    for (int d = 0; d <= R; d++) {
        for (int y = -d; y <= d; y++) {
            for (int x = -d; x <= d; x++) {
                if (std::max(std::abs(x), std::abs(y)) != d || (x > -9 && x < 8 && y > -9 && y < 8)) {
                    continue; // the near window is coding 4's
                }
                if (matches(x, y)) {
                    choice.nLayout = (y < 0 || (y == 0 && x < 0)) ? 1 : 0;
                    choice.aData.push_back(static_cast<BYTE>(static_cast<signed char>(x)));
                    choice.aData.push_back(static_cast<BYTE>(static_cast<signed char>(y)));
                    return TRUE;
                }
            }
        }
    }
    // Then the near window, where a plan may ask for coding 5 although coding 4 would do.
    for (int y = -8; y < 8; y++) {
        for (int x = -8; x < 8; x++) {
            if (matches(x, y)) {
                choice.nLayout = (y < 0 || (y == 0 && x < 0)) ? 1 : 0;
                choice.aData.push_back(static_cast<BYTE>(static_cast<signed char>(x)));
                choice.aData.push_back(static_cast<BYTE>(static_cast<signed char>(y)));
                return TRUE;
            }
        }
    }
    return FALSE;
}

// Builds the data of one coding and layout for a target block, or returns FALSE if the block's
// colours do not suit it. It never writes to the model, so a TRUE is a proposal that Verify still
// has to confirm.
BOOL CMveWriter::Generate(int nCoding, int nLayout, const WORD* pTarget, DWORD bx, DWORD by, SBlockChoice& choice)
{
    const BOOL bTrue = m_model.IsTrueColour();
    choice.nCoding = static_cast<BYTE>(nCoding);
    choice.nLayout = static_cast<BYTE>(nLayout < 0 ? 0 : nLayout);
    choice.aData.clear();
    choice.aMotion.clear();
    auto px = [&](int r, int c) { return pTarget[r * 8 + c]; };
    switch (nCoding) {
    // These two carry no data and are not compared here; Verify alone decides whether they give
    // the target.
    case 0:
    case 1:
        return TRUE;
    case 2:
    case 3:
    case 4:
    case 5:
        return FindMotion(nCoding, nLayout, pTarget, bx, by, choice);
    case 11:
        // The pixels themselves, 64 bytes or 128 in true colour, so this coding can describe any
        // block.
        for (int i = 0; i < 64; i++) {
            PutColour(choice.aData, pTarget[i]);
        }
        return TRUE;
    case 12:
    case 13:
    case 14: {
        // Side of the solid squares, which makes 16, 4 or 1 colours for the block. With coding 12,
        // square 5 starts at row 2, column 2.
        const int nGroup = nCoding == 12 ? 2 : nCoding == 13 ? 4 : 8;
        const int nPer = 8 / nGroup;
        // 13 names its quadrants top-left, top-right, bottom-left, bottom-right: row by row too.
        for (int g = 0; g < nPer * nPer; g++) {
            const int r0 = (g / nPer) * nGroup, c0 = (g % nPer) * nGroup;
            const WORD v = px(r0, c0);
            for (int r = 0; r < nGroup; r++) {
                for (int c = 0; c < nGroup; c++) {
                    if (px(r0 + r, c0 + c) != v) {
                        return FALSE;
                    }
                }
            }
            PutColour(choice.aData, v);
        }
        return TRUE;
    }
    case 15: {
        if (bTrue) {
            return TRUE; // true colour: leaves the block as it is
        }
        for (int r = 0; r < 8; r++) {
            for (int c = 0; c < 8; c++) {
                // A chequerboard: pixels with an even r + c must equal (0, 0), the odd ones (1,
                // 0). Those two are the colours stored.
                if (px(r, c) != px((r + c) & 1, 0)) {
                    return FALSE;
                }
            }
        }
        choice.aData.push_back(static_cast<BYTE>(px(0, 0)));
        choice.aData.push_back(static_cast<BYTE>(px(1, 0)));
        return TRUE;
    }
    case 7:
    case 8:
    case 9:
    case 10:
        break;
    default:
        return FALSE;
    }

    // Painted layouts: group the pixels, check each unit is one colour, pick the colours that
    // select the layout, then the patterns.
    const int nColours = nCoding == 7 || nCoding == 8 ? 2 : 4;
    // A pattern entry names one of the colours, so two need 1 bit and four need 2.
    const int nBits = nColours == 2 ? 1 : 2;
    int nGroups = 1;
    if (nCoding == 8 || nCoding == 10) {
        nGroups = nLayout == 0 ? 4 : 2;
    }
    WORD aUnit[4][64];
    BOOL aSet[4][64] = {};
    int nUnits = 0;
    for (int r = 0; r < 8; r++) {
        for (int c = 0; c < 8; c++) {
            int g, u;
            Locate(nCoding, nLayout, r, c, g, u);
            // Every group of a layout has the same number of units, so one count serves them all.
            nUnits = std::max(nUnits, u + 1);
            // The first pixel met sets its unit's colour; a second one that differs means this
            // layout cannot paint the block.
            if (aSet[g][u] && aUnit[g][u] != px(r, c)) {
                return FALSE;
            }
            aSet[g][u] = TRUE;
            aUnit[g][u] = px(r, c);
        }
    }
    for (int g = 0; g < nGroups; g++) {
        // The layout tests: -1 free, 0 first colour not above the second, 1 above (bit 15 set).
        int nRelA = -1, nRelB = -1;
        // The layout is not stored in the stream: a decoder tells it from how the colours of a
        // pair compare. Coding 7 needs one pair. Coding 9 uses two, the first separating layouts 0
        // and 1 from 2 and 3, the second the members of each half.
        if (nCoding == 7) {
            nRelA = nLayout == 2 ? 1 : 0;
        } else if (nCoding == 9) {
            nRelA = nLayout >= 2 ? 1 : 0;
            nRelB = (nLayout == 1 || nLayout == 3) ? 1 : 0;
        } else if (g == 0) {
            // In codings 8 and 10 the first group tells layout 0 from the other two, and the
            // second group tells 2 from 1. The remaining groups are free of any test.
            nRelA = nLayout == 0 ? 0 : 1;
        } else if (g == 1 && nLayout != 0) {
            nRelA = nLayout == 2 ? 1 : 0;
        }
        std::vector<WORD> aDistinct;
        for (int u = 0; u < nUnits; u++) {
            if (std::find(aDistinct.begin(), aDistinct.end(), aUnit[g][u]) == aDistinct.end()) {
                aDistinct.push_back(aUnit[g][u]);
            }
        }
        if (static_cast<int>(aDistinct.size()) > nColours) {
            return FALSE;
        }
        std::sort(aDistinct.begin(), aDistinct.end());
        WORD p[4] = { 0, 0, 0, 0 };
        if (bTrue) {
            for (int i = 0; i < nColours; i++) {
                // Unused places repeat the smallest colour, so a block with fewer colours still
                // fills all of them.
                p[i] = i < static_cast<int>(aDistinct.size()) ? aDistinct[i] : aDistinct[0];
            }
            if (nCoding == 7 && nLayout == 1 && aDistinct.size() != 1) {
                return FALSE;
            }
            // True colours use 15 bits (AddFrame refuses more), which leaves bit 15 of a pair's
            // first colour to mark the layout without changing the colour.
            if (nRelA == 1) {
                p[0] |= 0x8000;
            }
            if (nRelB == 1) {
                p[2] |= 0x8000;
            }
        } else {
            // Values to try: the colours, then the smallest and largest index not among them.
            std::vector<WORD> aTry = aDistinct;
            for (int v = 0; v < 256; v++) {
                if (std::find(aDistinct.begin(), aDistinct.end(), v) == aDistinct.end()) {
                    aTry.push_back(static_cast<WORD>(v));
                    break;
                }
            }
            for (int v = 255; v >= 0; v--) {
                if (std::find(aTry.begin(), aTry.end(), v) == aTry.end()) {
                    aTry.push_back(static_cast<WORD>(v));
                    break;
                }
            }
            auto relOk = [](int nRel, WORD a, WORD b, BOOL bStrictBelow) {
                return nRel < 0 || (nRel == 1 ? a > b : (bStrictBelow ? a < b : a <= b));
            };
            // Coding 7's layouts 0 and 1 tell a first colour below the second from an equal one.
            const BOOL bStrict = nCoding == 7 && nLayout == 0;
            const BOOL bEqual = nCoding == 7 && nLayout == 1;
            const size_t n = aTry.size();
            // At most 4 colours and 2 fillers give 6 * 6 * 6 * 6 = 1296 combinations, few enough
            // to try one by one.
            const size_t nTotal = nColours == 2 ? n * n : n * n * n * n;
            BOOL bFound = FALSE;
            for (size_t k = 0; k < nTotal && !bFound; k++) {
                // The digits of k in base n choose the value for each place, with p[0] changing
                // fastest.
                size_t kk = k;
                for (int i = 0; i < nColours; i++) {
                    p[i] = aTry[kk % n];
                    kk /= n;
                }
                if (!relOk(nRelA, p[0], p[1], bStrict) || (nColours == 4 && !relOk(nRelB, p[2], p[3], FALSE))
                    || (bEqual && p[0] != p[1])) {
                    continue;
                }
                bFound = TRUE;
                // The order alone is not enough: each colour of the block must have a place, or
                // its units could not be painted.
                for (WORD v : aDistinct) {
                    if (std::find(p, p + nColours, v) == p + nColours) {
                        bFound = FALSE;
                    }
                }
            }
            if (!bFound) {
                return FALSE;
            }
        }
        // Each group writes its colours and then its pattern before the next group begins.
        for (int i = 0; i < nColours; i++) {
            PutColour(choice.aData, p[i]);
        }
        // Coding 7's layout is worked out again from the colours chosen, so the count matches the
        // stream and TryCoding can compare it with the layout asked for.
        if (nCoding == 7) {
            choice.nLayout = static_cast<BYTE>(bTrue ? (nRelA == 1 ? 2 : (p[0] == p[1] ? 1 : 0))
                                                     : (p[0] < p[1] ? 0 : p[0] == p[1] ? 1 : 2));
        }
        // Coding 7 takes 64 / 8 = 8 bytes of pattern for single pixels and 2 for squares; coding 9
        // takes 16 for single pixels and 4 for squares.
        std::vector<BYTE> aPattern(static_cast<size_t>(nUnits) * nBits / 8, 0);
        for (int u = 0; u < nUnits; u++) {
            int v = 0;
            // The layout mark is masked off before comparing, because the target's pixels never
            // have bit 15 set.
            while (v < nColours && (bTrue ? (p[v] & 0x7FFF) : p[v]) != aUnit[g][u]) {
                v++;
            }
            if (v == nColours) {
                return FALSE;
            }
            // Entries are packed from the lowest bit up: with 2 bits each, unit 5 starts at bit
            // 10, which is bit 2 of byte 1.
            aPattern[u * nBits / 8] = static_cast<BYTE>(aPattern[u * nBits / 8] | (v << ((u * nBits) % 8)));
        }
        choice.aData.insert(choice.aData.end(), aPattern.begin(), aPattern.end());
    }
    return TRUE;
}

// Generates and verifies one coding. Codings 7 to 10 without a given layout go through their
// layouts until one passes; everything else gets a single attempt. On TRUE the model already holds
// the block.
BOOL CMveWriter::TryCoding(int nCoding, int nLayout, const WORD* pTarget, DWORD bx, DWORD by, SBlockChoice& choice)
{
    if (nLayout != SMvePlan::AUTO || nCoding < 7 || nCoding > 10) {
        if (!Generate(nCoding, nLayout, pTarget, bx, by, choice)) {
            return FALSE;
        }
        if (nCoding == 7 && nLayout != SMvePlan::AUTO && choice.nLayout != nLayout) {
            return FALSE;
        }
        return Verify(choice, pTarget, bx, by);
    }
    // The shorter layouts first.
    static const int s_aOrder[4][4] = { { 2, 0, 1, -1 }, { 1, 2, 0, -1 }, { 1, 2, 3, 0 }, { 1, 2, 0, -1 } };
    for (int l : s_aOrder[nCoding - 7]) {
        if (l >= 0 && Generate(nCoding, l, pTarget, bx, by, choice) && Verify(choice, pTarget, bx, by)) {
            return TRUE;
        }
    }
    return FALSE;
}

// Tries the planned coding first. If it cannot give the block, that is counted as a miss and the
// automatic order takes over, so a plan is a wish and does not make the frame fail. Coding 6
// covers several blocks and is dealt with in AddFrame.
BOOL CMveWriter::ChooseBlock(const WORD* pTarget, DWORD bx, DWORD by, const SMvePlan& plan, SBlockChoice& choice)
{
    if (plan.nCoding != SMvePlan::AUTO && plan.nCoding != 6) {
        if (TryCoding(plan.nCoding, plan.nLayout, pTarget, bx, by, choice)) {
            return TRUE;
        }
        m_nPlanMisses++;
    }
    // The first that fits wins, with no comparison of sizes. 1 and 0 lead because they need no
    // data; 11 closes the list because raw pixels suit any block.
    static const int s_aOrder[] = { 1, 0, 14, 15, 13, 12, 7, 8, 9, 10, 2, 3, 4, 5, 11 };
    for (int nCoding : s_aOrder) {
        if (nCoding == 15 && m_model.IsTrueColour()) {
            continue; // the same as coding 1 there
        }
        if (TryCoding(nCoding, SMvePlan::AUTO, pTarget, bx, by, choice)) {
            return TRUE;
        }
    }
    return FALSE;
}

// Codes a frame as a map record of 4-bit codings and a data record. Blocks are chosen in order
// against the model, which thereby becomes the decoded frame; then the records are decoded again
// as a whole and only added if they agree. The area is in blocks, and a width of 0 means the whole
// frame. A failure puts the model and the counts back.
BOOL CMveWriter::AddFrame(const std::vector<WORD>& aPixels, const std::vector<SMvePlan>& aPlan, WORD x, WORD y,
    WORD w, WORD h, std::string& sError)
{
    const DWORD W = m_model.GetPixelWidth();
    const DWORD H = m_model.GetPixelHeight();
    if (W == 0) {
        sError = "a frame before the video set-up";
        return FALSE;
    }
    if (aPixels.size() != static_cast<size_t>(W) * H) {
        sError = "the frame is not the size of the video buffers";
        return FALSE;
    }
    // PutColour would cut a larger value to 8 bits, and in true colour bit 15 is needed as the
    // layout mark.
    const WORD nLimit = m_model.IsTrueColour() ? 0x7FFF : 0xFF;
    for (WORD v : aPixels) {
        if (v > nLimit) {
            sError = "a pixel value outside the movie's colours";
            return FALSE;
        }
    }
    if (w == 0) {
        x = 0;
        y = 0;
        w = static_cast<WORD>(W / 8);
        h = static_cast<WORD>(H / 8);
    }
    // The sums are made in 32 bits, so a large x + w cannot wrap round and pass.
    if (h == 0 || static_cast<DWORD>(x) + w > W / 8 || static_cast<DWORD>(y) + h > H / 8) {
        sError = "the area leaves the frame";
        return FALSE;
    }
    const DWORD nTotal = static_cast<DWORD>(w) * h;
    if (!aPlan.empty() && aPlan.size() != nTotal) {
        sError = "the plan does not cover the area";
        return FALSE;
    }
    // Kept in members so that their buffers are reused from frame to frame.
    m_saved = m_model;
    const CMveFrameModel& saved = m_saved;
    DWORD aCounts[2][16][4];
    memcpy(aCounts, m_aCounts, sizeof(aCounts));
    const DWORD nMisses = m_nPlanMisses;
    // From here on every refusal must go through this, as the model and counts change while blocks
    // are being chosen.
    auto fail = [&](const std::string& s) {
        m_model = saved;
        memcpy(m_aCounts, aCounts, sizeof(aCounts));
        m_nPlanMisses = nMisses;
        sError = s;
        return FALSE;
    };

    // The snapshot is taken before the swap because the final check decodes the whole record from
    // that earlier state.
    m_model.Swap();
    const std::vector<WORD>& aCur = m_model.Current();
    for (DWORD py = 0; py < H; py++) {
        for (DWORD px = 0; px < W; px++) {
            // No block is written for pixels outside the area, so they must already be right in
            // the buffer. With x = 2 and w = 3 the area covers pixel columns 16 to 39.
            const BOOL bInside = px / 8 >= x && px / 8 < static_cast<DWORD>(x) + w && py / 8 >= y && py / 8 < static_cast<DWORD>(y) + h;
            if (!bInside && aCur[static_cast<size_t>(py) * W + px] != aPixels[static_cast<size_t>(py) * W + px]) {
                return fail("pixels outside the area differ from the buffer the record decodes into");
            }
        }
    }
    const int t = m_model.IsTrueColour() ? 1 : 0;
    std::vector<BYTE> aMap, aMain, aMotion;
    DWORD nNibbles = 0;
    // Two blocks share a map byte, the first in the low half: codings 1 and then 11 give 0xB1.
    auto putNibble = [&](BYTE v) {
        if (nNibbles % 2 == 0) {
            aMap.push_back(v);
        } else {
            aMap.back() = static_cast<BYTE>(aMap.back() | (v << 4));
        }
        nNibbles++;
    };
    auto targetOf = [&](DWORD k, WORD* pTarget) {
        // Blocks are numbered row by row within the area, not the frame: with x = 2, y = 1 and w =
        // 10, k = 13 is block (5, 2).
        const DWORD bx = x + k % w, by = y + k / w;
        for (DWORD r = 0; r < 8; r++) {
            memcpy(pTarget + 8 * r, &aPixels[(static_cast<size_t>(by) * 8 + r) * W + bx * 8], 8 * sizeof(WORD));
        }
    };
    auto unchanged = [&](DWORD k) {
        WORD aTarget[64];
        targetOf(k, aTarget);
        const DWORD bx = x + k % w, by = y + k / w;
        for (DWORD r = 0; r < 8; r++) {
            if (memcmp(&aCur[(static_cast<size_t>(by) * 8 + r) * W + bx * 8], aTarget + 8 * r, 8 * sizeof(WORD)) != 0) {
                return FALSE;
            }
        }
        return TRUE;
    };
    DWORD k = 0;
    while (k < nTotal) {
        const SMvePlan plan = aPlan.empty() ? SMvePlan() : aPlan[k];
        // A run fills a whole map byte, with 6 in the low half and n in the high half, so it can
        // start only where no half byte is pending.
        if (nNibbles % 2 == 0 && (plan.nCoding == SMvePlan::AUTO || plan.nCoding == 6)) {
            // A run of unchanged blocks: one map byte covers 2 × (n + 2) of them.
            DWORD nRun = 0;
            // 34 is the longest run a byte can hold: 2 * (15 + 2).
            while (k + nRun < nTotal && nRun < 34 && unchanged(k + nRun)) {
                nRun++;
            }
            const BOOL bToEnd = k + nRun == nTotal;
            if (nRun >= 4 || (bToEnd && nRun > 0 && plan.nCoding == 6)) {
                // In mid-frame the run is rounded down so that it covers unchanged blocks alone: 5
                // give n = 0, which covers 4. At the end of the area it may claim more than is
                // left: 5 give n = 1, which claims 6 and is cut to 5 below.
                DWORD n = bToEnd ? std::max<DWORD>((nRun + 1) / 2, 2) - 2 : nRun / 2 - 2;
                n = std::min<DWORD>(n, 15);
                const DWORD nCovered = std::min(2 * (n + 2), nTotal - k);
                // A run that goes on into the next row of the area counts as layout 1, one within
                // a row as layout 0.
                const BOOL bCrossing = (k / w) != ((k + nCovered - 1) / w);
                // The layout matters only where the plan asks for coding 6 itself; an automatic
                // block takes either kind.
                if (plan.nLayout == SMvePlan::AUTO || plan.nLayout == (bCrossing ? 1 : 0) || plan.nCoding != 6) {
                    aMap.push_back(static_cast<BYTE>(n << 4 | 6));
                    nNibbles += 2;
                    m_aCounts[t][6][bCrossing ? 1 : 0]++;
                    k += nCovered;
                    continue;
                }
            }
            if (plan.nCoding == 6) {
                m_nPlanMisses++;
            }
        }
        WORD aTarget[64];
        targetOf(k, aTarget);
        SBlockChoice choice;
        SMvePlan blockPlan = plan;
        // No run was written, so the block is coded by itself with a free choice; 6 is no coding
        // for a single block.
        if (blockPlan.nCoding == 6) {
            blockPlan = SMvePlan();
        }
        // On success this has also written the block into the model, which the next blocks are
        // compared against.
        if (!ChooseBlock(aTarget, x + k % w, y + k / w, blockPlan, choice)) {
            return fail("no coding reproduces block " + std::to_string(k));
        }
        putNibble(choice.nCoding);
        aMain.insert(aMain.end(), choice.aData.begin(), choice.aData.end());
        aMotion.insert(aMotion.end(), choice.aMotion.begin(), choice.aMotion.end());
        m_aCounts[t][choice.nCoding][choice.nLayout]++;
        k++;
    }
    std::vector<BYTE> aRecord;
    // Seven words precede the block data: two zeros, the area's corner and size in blocks, and a
    // 1.
    Put16(aRecord, 0);
    Put16(aRecord, 0);
    Put16(aRecord, x);
    Put16(aRecord, y);
    Put16(aRecord, w);
    Put16(aRecord, h);
    Put16(aRecord, 1);
    if (t == 1) {
        if (2 + aMain.size() > 0xFFFF) {
            return fail("the frame's video record would not fit its chunk");
        }
        // Tells where the motion stream starts, counted from this word itself: 100 bytes of block
        // data give 102.
        Put16(aRecord, static_cast<WORD>(2 + aMain.size()));
    }
    aRecord.insert(aRecord.end(), aMain.begin(), aMain.end());
    aRecord.insert(aRecord.end(), aMotion.begin(), aMotion.end());
    // Both records, their headers and the end record are counted together before either is added,
    // so the map cannot go in without its data.
    if (m_aChunk.size() + 4 + aMap.size() + 4 + aRecord.size() + 4 > MAX_CHUNK) {
        return fail("the frame's records would not fit its chunk");
    }
    // The whole record once more, through a fresh copy of the model.
    m_check = saved;
    std::string sCheck;
    // The fresh copy must give the frame, and so must the model built block by block, because the
    // next frame starts from the latter.
    if (!m_check.DecodeBlocks(aRecord, aMap, sCheck) || m_check.Current() != aPixels || m_model.Current() != aPixels) {
        return fail("the model does not reproduce the frame: " + sCheck);
    }
    AddRecord(15, 0, aMap);
    AddRecord(17, 3, aRecord);
    return TRUE;
}

// Codes an 8-bit frame with one word for each block: 0 for raw pixels, otherwise a copy offset.
// Without a skip map it makes a single record of opcode 6; with one, the map, the words and the
// pixels go into records 14, 15 and 16. The words are chosen by comparing pixels, and the model
// then decodes the records as proof.
BOOL CMveWriter::AddOlderFrame(const std::vector<WORD>& aPixels, BOOL bSkipMap, std::string& sError)
{
    const DWORD W = m_model.GetPixelWidth();
    const DWORD H = m_model.GetPixelHeight();
    if (W == 0 || m_model.IsTrueColour()) {
        sError = "the older codings need an 8-bit movie's buffers";
        return FALSE;
    }
    if (aPixels.size() != static_cast<size_t>(W) * H) {
        sError = "the frame is not the size of the video buffers";
        return FALSE;
    }
    for (WORD v : aPixels) {
        if (v > 0xFF) {
            sError = "a pixel value outside the movie's colours";
            return FALSE;
        }
    }
    m_saved = m_model;
    const CMveFrameModel& saved = m_saved;
    m_model.Swap();
    const DWORD nCount = m_model.GetCount(), bw = m_model.GetBlocksWide(), bh = m_model.GetBlocksHigh();
    // The rows of one block lie nCount buffer rows apart: with a count of 2 a block takes every
    // second row.
    const DWORD nRowStep = W * nCount;
    // Tests whether the block shifted by nOffset in aFrom equals the target. Each row is checked
    // against the buffer's ends before it is read, and a source outside simply does not match.
    auto sameAs = [&](const std::vector<WORD>& aFrom, size_t nDest, long long nOffset) {
        for (DWORD r = 0; r < 8; r++) {
            const long long nSrc = static_cast<long long>(nDest) + static_cast<long long>(r) * nRowStep + nOffset;
            if (nSrc < 0 || nSrc + 8 > static_cast<long long>(aFrom.size())) {
                return FALSE;
            }
            for (DWORD c = 0; c < 8; c++) {
                if (aFrom[static_cast<size_t>(nSrc) + c] != aPixels[nDest + static_cast<size_t>(r) * nRowStep + c]) {
                    return FALSE;
                }
            }
        }
        return TRUE;
    };
    // What is decided for a block: the index of its first pixel, its word, and whether a word is
    // written for it at all. bCoded is FALSE only for unchanged blocks under a skip map.
    struct SBlock {
        size_t nDest;
        WORD nWord;
        BOOL bCoded;
    };
    std::vector<SBlock> aBlocks;
    std::vector<size_t> aRawBlocks;
    for (DWORD f = 0; f < nCount; f++) {
        for (DWORD by = 0; by < bh; by++) {
            for (DWORD bx = 0; bx < bw; bx++) {
                SBlock b { m_model.PixelIndex(f, bx, by, 0, 0), 0, TRUE };
                if (sameAs(m_model.Current(), b.nDest, 0)) {
                    // Unchanged: a copy of itself, or no flag at all.
                    b.nWord = 0x4000;
                    b.bCoded = !bSkipMap;
                } else if (sameAs(m_model.Previous(), b.nDest, 0)) {
                    // An offset of 0 in the previous frame. Words from 0x8000 up refer to that
                    // frame with 49152 as their zero, the lower ones to the current frame with
                    // 16384.
                    b.nWord = 0xC000;
                } else {
                    BOOL bFound = FALSE;
                    // A copy of a raw block of this frame (written before any copy), or of the previous frame.
                    for (size_t nRaw : aRawBlocks) {
                        const long long nOffset = static_cast<long long>(nRaw) - static_cast<long long>(b.nDest);
                        // -16383 is the lowest offset allowed because -16384 would give the word
                        // 0, which means raw. The range becomes 1 to 32767.
                        if (nOffset >= -16383 && nOffset <= 16383) {
                            BOOL bSame = TRUE;
                            for (DWORD r = 0; r < 8 && bSame; r++) {
                                bSame = memcmp(&aPixels[nRaw + r * nRowStep], &aPixels[b.nDest + r * nRowStep], 8 * sizeof(WORD)) == 0;
                            }
                            if (bSame) {
                                b.nWord = static_cast<WORD>(nOffset + 16384);
                                bFound = TRUE;
                                break;
                            }
                        }
                    }
                    // Searches 16 block rows' steps and 16 pixels each way. In a buffer 320 wide
                    // with a count of 1, one row up and two pixels right is -318, stored as 48834.
                    for (long long dy = -16; dy <= 16 && !bFound; dy++) {
                        for (long long dx = -16; dx <= 16 && !bFound; dx++) {
                            const long long nOffset = dy * nRowStep + dx;
                            if (nOffset >= -16384 && nOffset <= 16383 && nOffset != 0 && sameAs(m_model.Previous(), b.nDest, nOffset)) {
                                b.nWord = static_cast<WORD>(nOffset + 49152);
                                bFound = TRUE;
                            }
                        }
                    }
                    if (!bFound) {
                        b.nWord = 0;
                        // Remembered so that later blocks with the same pixels can copy this one.
                        aRawBlocks.push_back(b.nDest);
                    }
                }
                aBlocks.push_back(b);
            }
        }
    }
    std::vector<BYTE> aRecord;
    Put16(aRecord, 0);
    Put16(aRecord, 0);
    Put16(aRecord, 0);
    Put16(aRecord, 0);
    Put16(aRecord, static_cast<WORD>(bw));
    Put16(aRecord, static_cast<WORD>(bh));
    Put16(aRecord, 1);
    std::vector<BYTE> aSkip, aWords;
    if (bSkipMap) {
        // Sixteen blocks without a word become a zero word. Any other word holds up to 15 flags
        // from the top bit down, then a 1 that marks their end, so it can never be zero itself.
        size_t i = 0;
        while (i < aBlocks.size()) {
            BOOL bAllZero = i + 16 <= aBlocks.size();
            for (size_t j = i; bAllZero && j < i + 16; j++) {
                bAllZero = !aBlocks[j].bCoded;
            }
            if (bAllZero) {
                Put16(aSkip, 0);
                i += 16;
                continue;
            }
            const size_t n = std::min<size_t>(15, aBlocks.size() - i);
            // With three blocks left, the mark is 0x1000; if the first and third are coded, 0x8000
            // and 0x2000 join it to make 0xB000.
            WORD nWord = static_cast<WORD>(1u << (15 - n));
            for (size_t j = 0; j < n; j++) {
                if (aBlocks[i + j].bCoded) {
                    nWord = static_cast<WORD>(nWord | (1u << (15 - j)));
                }
            }
            Put16(aSkip, nWord);
            i += n;
        }
    }
    for (const SBlock& b : aBlocks) {
        if (b.bCoded) {
            // Without a skip map the words go in front of the pixels in the same record; with one
            // they have a record of their own.
            Put16(bSkipMap ? aWords : aRecord, b.nWord);
        }
    }
    // Raw pixels follow in block order, as nothing else in the record says which block they belong
    // to.
    for (const SBlock& b : aBlocks) {
        if (b.bCoded && b.nWord == 0) {
            for (DWORD r = 0; r < 8; r++) {
                for (DWORD c = 0; c < 8; c++) {
                    aRecord.push_back(static_cast<BYTE>(aPixels[b.nDest + r * nRowStep + c]));
                }
            }
        }
    }
    // Each 4 is a record header. The sum covers all the records, so a frame is added whole or not
    // at all.
    const size_t nNeed = bSkipMap ? 4 + aSkip.size() + 4 + aWords.size() + 4 + aRecord.size() : 4 + aRecord.size();
    if (m_aChunk.size() + nNeed + 4 > MAX_CHUNK) {
        m_model = saved;
        sError = "the frame's records would not fit its chunk";
        return FALSE;
    }
    // Decoding starts from the state before the swap and leaves the finished frame in the model,
    // ready for the next one.
    m_model = saved;
    std::string sCheck;
    BOOL bOk = bSkipMap ? m_model.DecodeSkipped(aRecord, aSkip, aWords, sCheck) : m_model.DecodeWords(aRecord, sCheck);
    if (!bOk || m_model.Current() != aPixels) {
        m_model = saved;
        sError = "the model does not reproduce the frame: " + sCheck;
        return FALSE;
    }
    if (bSkipMap) {
        AddRecord(14, 0, aSkip);
        AddRecord(15, 0, aWords);
        AddRecord(16, 0, aRecord);
    } else {
        AddRecord(6, 0, aRecord);
    }
    return TRUE;
}

// Writes a whole movie: a set-up chunk, then for each frame its sound, palette, video and show
// records. aReference gets the expected sound of each of the 16 tracks. A caller that wants the
// coding counts afterwards passes its own writer, which must be a new one since its file is
// continued.
BOOL CMveWriter::WriteMovie(const SMveMovie& movie, std::vector<BYTE>& aFile, std::array<std::vector<BYTE>, 16>& aReference,
    std::string& sError, CMveWriter* pWriter)
{
    CMveWriter local;
    CMveWriter& w = pWriter != nullptr ? *pWriter : local;
    for (std::vector<BYTE>& a : aReference) {
        a.clear();
    }
    w.SetEvenMotion(movie.bEvenMotion);
    const BOOL bSound = !movie.aTracks.empty();
    if (bSound && movie.nRecordBytes == 0) {
        sError = "sound needs a record length";
        return FALSE;
    }
    BYTE nVideoVersion = movie.nVideoVersion;
    // 0xFF asks for the lowest version that can express the movie.
    if (nVideoVersion == 0xFF) {
        nVideoVersion = movie.bTrueColour ? 2 : movie.nCount != 1 ? 1 : 0;
    }
    // Entries set by the start palette are carried into the first frame's range.
    int nFirst = -1, nLast = -1;
    if (!w.AddTimer(movie.nTimerRate, movie.nSubdivision)
        || (bSound && !w.AddSoundSetup(movie.nSoundVersion, movie.nSoundFlags, movie.nSoundRate, 4 * movie.nRecordBytes))
        || !w.AddVideoSetup(nVideoVersion, movie.nBlocksWide, movie.nBlocksHigh, movie.nCount, movie.bTrueColour)
        || (movie.bModeRecord && !w.AddVideoMode(0))) {
        sError = "the set-up records are refused";
        return FALSE;
    }
    for (const SMvePaletteChange& change : movie.aStartPalette) {
        if (!w.AddPalette(change, nFirst, nLast)) {
            sError = "a start palette record is refused";
            return FALSE;
        }
    }
    if (!w.EndChunk()) {
        sError = "the first chunk is too long";
        return FALSE;
    }
    size_t nRecords = 0;
    for (const SMveTrack& track : movie.aTracks) {
        // Rounded up, so a short last piece gets a record: 1000 bytes at 400 make 3. The longest
        // track decides. Without tracks the loop does not run, so a record length of 0 is never
        // divided by.
        nRecords = std::max(nRecords, (track.aPcm.size() + movie.nRecordBytes - 1) / movie.nRecordBytes);
    }
    const size_t nFrames = movie.aFrames.size();
    for (size_t i = 0; i < nFrames; i++) {
        const SMveMovieFrame& frame = movie.aFrames[i];
        const std::string sWhere = "frame " + std::to_string(i) + ": ";
        // Sound runs one record ahead of the picture: the first frame carries records 0 and 1,
        // each later one the next, and the last all that remain. Three frames and six records give
        // 0 to 1, 2, and 3 to 5.
        const size_t nFrom = i == 0 ? 0 : i + 1;
        const size_t nTo = i + 1 == nFrames ? nRecords : std::min(nRecords, i + 2);
        for (size_t r = nFrom; r < nTo; r++) {
            for (const SMveTrack& track : movie.aTracks) {
                const size_t nAt = r * movie.nRecordBytes;
                // A track shorter than the longest one just stops having records.
                if (nAt >= track.aPcm.size()) {
                    continue;
                }
                const size_t nLen = std::min<size_t>(movie.nRecordBytes, track.aPcm.size() - nAt);
                std::vector<BYTE> aRef;
                BOOL bOk;
                if (r < track.aSilent.size() && track.aSilent[r] != 0) {
                    bOk = w.AddSilence(static_cast<WORD>(r), track.nMask, static_cast<WORD>(nLen), aRef);
                } else {
                    std::vector<BYTE> aPcm(track.aPcm.begin() + nAt, track.aPcm.begin() + nAt + nLen);
                    bOk = w.AddAudio(static_cast<WORD>(r), track.nMask, aPcm, aRef);
                }
                if (!bOk) {
                    sError = sWhere + "an audio record is refused";
                    return FALSE;
                }
                // One record can serve several tracks; each one named in the mask gets the same
                // reference sound.
                for (int t = 0; t < 16; t++) {
                    if (track.nMask & (1 << t)) {
                        aReference[t].insert(aReference[t].end(), aRef.begin(), aRef.end());
                    }
                }
            }
        }
        // The player paces each frame at its start-audio record (and keeps its sound in step there),
        // so every chunk that shows a frame has one, with sound or without.
        if (!w.AddStartAudio()) {
            sError = sWhere + "the start-audio record is refused";
            return FALSE;
        }
        // The start palette's entries reach the palette callback with the first shown frame (the
        // player calls it for a show-frame record's entries only).
        if (i > 0) {
            nFirst = -1;
            nLast = -1;
        }
        for (const SMvePaletteChange& change : frame.aPalette) {
            if (!w.AddPalette(change, nFirst, nLast)) {
                sError = sWhere + "a palette record is refused";
                return FALSE;
            }
        }
        BOOL bOk = TRUE;
        // A frame without video still gets its sound, palette and show records.
        if (!frame.bNoVideo) {
            if (frame.nVideoOpcode == 17) {
                bOk = w.AddFrame(frame.aPixels, frame.aPlan, frame.nAreaX, frame.nAreaY, frame.nAreaWidth, frame.nAreaHeight, sError);
            } else if (frame.nVideoOpcode == 6 || frame.nVideoOpcode == 16) {
                bOk = w.AddOlderFrame(frame.aPixels, frame.nVideoOpcode == 16, sError);
            } else {
                sError = "unknown video opcode";
                bOk = FALSE;
            }
        }
        if (!bOk) {
            sError = sWhere + sError;
            return FALSE;
        }
        // No entry touched, or a true-colour movie, gives an empty range; otherwise both ends
        // count, so 2..5 is first 2, count 4.
        const WORD nShowFirst = movie.bTrueColour || nFirst < 0 ? 0 : static_cast<WORD>(nFirst);
        const WORD nShowCount = movie.bTrueColour || nFirst < 0 ? 0 : static_cast<WORD>(nLast - nFirst + 1);
        if (!w.AddShowFrame(movie.nShowVersion, nShowFirst, nShowCount) || !w.EndChunk()) {
            sError = sWhere + "the chunk is too long";
            return FALSE;
        }
        if (!frame.bNoVideo && frame.nVideoOpcode == 16) {
            // The skip map's chunk shows nothing; the frame is shown by a chunk of its own.
            if (!w.AddStartAudio() || !w.AddShowFrame(movie.nShowVersion, 0, 0) || !w.EndChunk()) {
                sError = sWhere + "the show chunk is refused";
                return FALSE;
            }
        }
    }
    return w.Finish(aFile);
}
