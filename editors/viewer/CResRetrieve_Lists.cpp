// CResRetrieve: the spell and inventory lists of the character sheet.
//
// Records read from the character file (little-endian):
//   known spell, 12 bytes: 0 8 the spell's name; 8 u16 its level less one; 10 u16 its type
//   carried item, 20 bytes: 0 8 the item's name; 8 four u16 counts; 16 u32 flags (bit 0 identified)
// A record that is not wholly in the stream ends the list.
#include "CResRetrieve.h"

#include <cstring>
#include <memory>
#include <vector>

#include "TItemDerived.h"
#include "TSpellDerived.h"
#include "stream/ByteOrder.h"
#include "vcl/ComCtrls.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

namespace {

constexpr int KNOWN_SPELL_SIZE = 12;
constexpr int ITEM_SIZE = 20;
// The creature image starts at this byte of a character file.
constexpr int64_t IMAGE_OFFSET = 100;

// An 8-byte name up to its first zero byte.
AnsiString NameField(const BYTE* p)
{
    const char* pName = reinterpret_cast<const char*>(p);
    return AnsiString(pName, static_cast<int>(strnlen(pName, 8)));
}

// The index of a name in a list of names compared regardless of case; -1 when absent.
template <class TEntry> int FindName(const std::vector<TEntry>& aEntries, const AnsiString& sName)
{
    for (size_t i = 0; i < aEntries.size(); i++) {
        if (aEntries[i].sName.CompareNoCase(sName) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

void CResRetrieve::FillSpellList(TListView* pList, TImageList* pImages, int nCount, TMemoryStream* pSpells)
{
    for (int i = 0; i < nCount; i++) {
        BYTE aRecord[KNOWN_SPELL_SIZE];
        if (pSpells->Read(aRecord, KNOWN_SPELL_SIZE) != KNOWN_SPELL_SIZE) {
            FigviewLogBadData("known spells", "a record runs past the end of the list", pSpells->Position);
            break;
        }
        const AnsiString sName = NameField(aRecord);
        const int nLevel = ReadUint16LE(aRecord + 8);
        std::unique_ptr<TMemoryStream> pResource(GetResource(sName, TYPE_SPL));
        if (!pResource) {
            continue;
        }
        auto pSpell = std::make_unique<TSpellDerived>();
        if (!pSpell->ReadFromStream(pResource.get(), sName)) {
            continue; // the record's line is written; the spell shows no row
        }
        const AnsiString sText = GetTlkString(static_cast<int>(pSpell->GetNameRef()));
        int nImage = -1;
        const AnsiString sIcon = pSpell->GetIcon();
        if (!sIcon.IsEmpty()) {
            std::unique_ptr<TBitmap> pIcon(LoadBamIcon(sIcon.Left(sIcon.GetLength() - 1) + "B"));
            if (!pIcon) {
                pIcon.reset(LoadBamIcon(sIcon));
            }
            if (pIcon) {
                nImage = pImages->Add(pIcon.get());
            }
        }
        TListItem* pItem = pList->AddItem();
        pItem->SubItems()->Add(IntToStr(nLevel + 1));
        pItem->SubItems()->Add(sText);
        pItem->SetImageIndex(nImage);
    }
    pList->AlphaSort();
}

void CResRetrieve::FillInventoryList(
    TListView* pList, TImageList* pImages, TMemoryStream* pFile, DWORD nItemOffset, int nCount)
{
    if (nCount == 0) {
        return;
    }
    struct SNamed {
        AnsiString sName;
        int nCount;
        int nImage;
    };
    struct SIcon {
        AnsiString sName;
        int nImage;
    };
    std::vector<SNamed> aNames; // in the order the names are first met
    std::vector<SIcon> aIcons; // the icon cache
    pFile->Position = IMAGE_OFFSET + nItemOffset;
    bool bOutside = false;
    for (int i = 0; i < nCount; i++) {
        BYTE aRecord[ITEM_SIZE];
        if (pFile->Read(aRecord, ITEM_SIZE) != ITEM_SIZE) {
            FigviewLogBadData("items", "a record runs past the end of the file", pFile->Position);
            break;
        }
        const AnsiString sResource = NameField(aRecord);
        const bool bIdentified = (ReadUint32LE(aRecord + 16) & 1) != 0;
        std::unique_ptr<TMemoryStream> pResource(GetResource(sResource, TYPE_ITM));
        if (!pResource) {
            continue;
        }
        auto pItem = std::make_unique<TItemDerived>();
        if (!pItem->ReadFromStream(pResource.get(), sResource)) {
            continue; // the record's line is written; the item shows no row
        }
        const DWORD nIdentified = pItem->GetIdentifiedNameRef();
        const DWORD nRef
            = bIdentified && nIdentified != 0xFFFFFFFFu ? nIdentified : pItem->GetGenericNameRef();
        AnsiString sText;
        if (nRef < static_cast<DWORD>(GetTlkCount())) {
            sText = GetTlkString(static_cast<int>(nRef));
        } else {
            bOutside = true; // shown as the game shows -1: an empty name
        }
        const int nNamed = FindName(aNames, sText);
        if (nNamed >= 0) {
            aNames[nNamed].nCount++;
            continue;
        }
        AnsiString sIcon = pItem->GetIcon();
        sIcon.MakeUpper();
        int nIcon = FindName(aIcons, sIcon);
        if (nIcon < 0) {
            std::unique_ptr<TBitmap> pIcon(LoadBamIcon(sIcon));
            aIcons.push_back(SIcon { sIcon, pIcon ? pImages->Add(pIcon.get()) : -1 });
            nIcon = static_cast<int>(aIcons.size()) - 1;
        }
        aNames.push_back(SNamed { sText, 1, aIcons[nIcon].nImage });
    }
    if (bOutside) {
        FigviewLogBadData(
            TLK_FILE, "an item's name reference lies outside the talk table; named with the empty text", 0);
    }
    for (const SNamed& named : aNames) {
        TListItem* pItem = pList->AddItem();
        pItem->SubItems()->Add(named.sName);
        pItem->SubItems()->Add(IntToStr(named.nCount));
        pItem->SetImageIndex(named.nImage);
    }
    pList->AlphaSort();
}
