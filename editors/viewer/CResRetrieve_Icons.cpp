// CResRetrieve: the icons of spells and items, from their sprite resources.
#include "CResRetrieve.h"

#include <memory>
#include <vector>

#include "TBAMData.h"
#include "vcl/Graphics.h"

// Turns a named sprite resource into a square icon: the picture at position 0 of cycle 0, scaled
// and laid on a background colour. LoadBamIcon gets that picture from LoadBamIconPicture and
// copies it pixel by pixel into a bitmap. A resource that is absent or does not load gives
// failure, while one that loads but has no drawable frame still succeeds, with plain background.
bool CResRetrieve::LoadBamIconPicture(const AnsiString& sName, DWORD clBackground, TBAMPicture& icon)
{
    icon = TBAMPicture();
    AnsiString sUpper = sName;
    sUpper.MakeUpper();
    std::unique_ptr<TMemoryStream> pResource(GetResource(sUpper, TYPE_BAM));
    if (!pResource) {
        return false;
    }
    const BYTE* pData = reinterpret_cast<const BYTE*>(pResource->Memory());
    const DWORD nSize = static_cast<DWORD>(pResource->Size());
    TBAMData bam;
    // The length test comes first so that a resource under four bytes is not indexed at byte 3.
    if (nSize >= 4 && pData[3] == 'C') {
        std::vector<BYTE> aInflated;
        if (!TBAMData::Uncompress(pData, nSize, aInflated, sUpper + ".BAM")) {
            return false;
        }
        if (!bam.LoadFromBytes(aInflated.data(), static_cast<DWORD>(aInflated.size()), sUpper + ".BAM")) {
            return false;
        }
    } else if (!bam.LoadFromBytes(pData, nSize, sUpper + ".BAM")) {
        return false;
    }
    TBAMPicture frame;
    bam.DrawFrame(0, clBackground, 0, 0, 0, frame);
    TBAMData::ScaleToIcon(frame, TBAMData::ICON_SIZE, clBackground, icon);
    return true;
}

// The caller owns the bitmap. FillSpellList takes null as the cue to try a second icon name.
TBitmap* CResRetrieve::LoadBamIcon(const AnsiString& sName)
{
    TBAMPicture icon;
    if (!LoadBamIconPicture(sName, clBtnFace, icon)) {
        return nullptr;
    }
    auto pBitmap = std::make_unique<TBitmap>();
    pBitmap->SetSize(icon.Width, icon.Height);
    for (int y = 0; y < icon.Height; y++) {
        for (int x = 0; x < icon.Width; x++) {
            pBitmap->SetPixel(x, y, icon.GetPixel(x, y));
        }
    }
    return pBitmap.release();
}
