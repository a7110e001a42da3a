// CResRetrieve: the icons of spells and items, from their sprite resources.
#include "CResRetrieve.h"

#include <memory>
#include <vector>

#include "TBAMData.h"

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
    if (nSize >= 4 && pData[3] == 'C') {
        std::vector<BYTE> aInflated;
        if (!TBAMData::Uncompress(pData, nSize, aInflated)) {
            return false;
        }
        if (!bam.LoadFromBytes(aInflated.data(), static_cast<DWORD>(aInflated.size()))) {
            return false;
        }
    } else if (!bam.LoadFromBytes(pData, nSize)) {
        return false;
    }
    TBAMPicture frame;
    bam.DrawFrame(0, clBackground, 0, 0, 0, frame);
    TBAMData::ScaleToIcon(frame, TBAMData::ICON_SIZE, clBackground, icon);
    return true;
}
