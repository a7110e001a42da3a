// Fuzzes the character viewer's sprite reader: the bytes after the first as a sprite image
// (first byte even) or as a compressed "BAMC" resource inflated first (odd), then every cycle's
// frame lookups (its first 1,024 positions and the one past its end), every frame met drawn once,
// and the icon stretch.
//
// Checked on every input: a drawn picture has width × height pixels; nothing reads outside the
// image (AddressSanitizer); no picture is made from bytes that cannot describe it.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds built by the
// data-set writer: plain and run-length coded frames in two cycles, and their compressed form.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "CBamWriter.h"
#include "CResRetrieve.h"
#include "FigviewBoxes.h"
#include "FuzzSeeds.h"
#include "TBAMData.h"
#include "stream/CWriteStream.h"

namespace {

void AddSeeds(const std::string& sCorpus)
{
    CBamWriter bam;
    BYTE aPalette[CBamWriter::PALETTE_SIZE] = {};
    for (int i = 0; i < 256; i++) {
        aPalette[4 * i] = static_cast<BYTE>(i);
    }
    bam.SetPalette(aPalette);
    std::string sError;
    const BYTE aPixels[] = { 1, 2, 0, 0, 0, 3, 4, 5, 6, 7, 8, 9 };
    bam.AddRleFrame(4, 3, 0, 0, aPixels, nullptr, sError);
    bam.AddPlainFrame(3, 4, 0, 0, aPixels, nullptr, sError);
    bam.AddSequence({ 0, 1, CBamWriter::NO_FRAME }, sError);
    bam.AddSequence({ 1 }, sError);
    for (int bCompressed = 0; bCompressed < 2; bCompressed++) {
        CWriteStream out;
        out.WriteUint8(static_cast<BYTE>(bCompressed));
        CWriteStream image;
        if (bCompressed ? bam.WriteCompressed(image, sError) : bam.Write(image, sError)) {
            out.WriteBytes(image.Data(), image.Size());
            WriteFuzzSeed(sCorpus, bCompressed ? "compressed" : "plain", out.Buffer());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    SetFigviewLogQuiet(true);
    SetFigviewBoxHook([](const AnsiString&, bool) {});
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput == 0) {
        return 0;
    }
    std::vector<BYTE> aImage(pInput + 1, pInput + nInput);
    if (pInput[0] & 1) {
        std::vector<BYTE> aInflated;
        if (!TBAMData::Uncompress(aImage.data(), static_cast<DWORD>(aImage.size()), aInflated)) {
            return 0;
        }
        aImage.swap(aInflated);
    }
    TMemoryStream stream;
    stream.Write(aImage.data(), static_cast<int64_t>(aImage.size()));
    stream.Position = 0;
    TBAMData bam;
    if (!bam.LoadFromStream(&stream)) {
        return 0;
    }
    // Every cycle: the lookups of its first 1,024 positions and of the position past its last,
    // and each frame met drawn once (the lookup at a position is the frame's whole story).
    std::vector<bool> aDrawn(bam.FrameCount() + 1, false);
    for (int nCycle = 0; nCycle < bam.CycleCount(); nCycle++) {
        const BYTE* pCycle = bam.GetCycle(nCycle);
        const int nCount = pCycle[0] | (pCycle[1] << 8);
        if (bam.GetFrameIndex(nCycle, nCount) != -1) {
            abort();
        }
        for (int nPosition = 0; nPosition < std::min(nCount, 1024); nPosition++) {
            const int nFrame = bam.GetFrameIndex(nCycle, nPosition);
            const size_t nSlot
                = nFrame >= 0 && nFrame < bam.FrameCount() ? static_cast<size_t>(nFrame) : aDrawn.size() - 1;
            if (aDrawn[nSlot]) {
                continue;
            }
            aDrawn[nSlot] = true;
            TBAMPicture picture;
            bam.DrawFrame(nCycle, 0x00C0C0C0, 0, 0, nPosition, picture);
            if (picture.Pixels.size() != static_cast<size_t>(picture.Width) * picture.Height) {
                abort();
            }
            if (!picture.IsEmpty()
                && static_cast<ULONGLONG>(picture.Width) * picture.Height > 128ull * aImage.size()) {
                abort();
            }
            TBAMPicture icon;
            TBAMData::ScaleToIcon(picture, TBAMData::ICON_SIZE, 0x00C0C0C0, icon);
        }
    }
    return 0;
}
