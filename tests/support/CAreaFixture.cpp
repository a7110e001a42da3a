/*
 * Builds the records of a one-area test game and hands them to the record set that owns the game
 * object. Build reads the name, the tile counts, the flags, the area record and the replacement
 * bitmaps in one go, so a test settles them before that call. Load and Game go through the game of
 * the same set and come after it. JoinLists uses no fixture state and works on an area that is
 * already loaded.
 */
#include "CAreaFixture.h"

#include <gtest/gtest.h>

#include "CBitmapWriter.h"
#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CWedWriter.h"
#include "TisBuilder.h"
#include "stream/CWriteStream.h"

CAreaFixture::CAreaFixture(const std::string& sName, WORD nTilesX, WORD nTilesY)
    : m_sName(sName)
    , m_nTilesX(nTilesX)
    , m_nTilesY(nTilesY)
    , m_record(sName)
{
}

CAreaFixture::~CAreaFixture() = default;

std::vector<BYTE> CAreaFixture::FlatBitmap(DWORD nWidth, DWORD nHeight, BYTE nIndex)
{
    std::vector<BYTE> palette(768);
    for (int i = 0; i < 256; i++) {
        // The three channels are equal, so index 0xA0 shows as the grey (160, 160, 160) whatever
        // the channel order.
        palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = static_cast<BYTE>(i);
    }
    std::vector<BYTE> pixels(static_cast<size_t>(nWidth) * nHeight, nIndex);
    CWriteStream out;
    std::string sError;
    // EXPECT_TRUE does not stop the test: a failed write is reported with the writer's message,
    // and whatever the stream holds is still returned.
    EXPECT_TRUE(CBitmapWriter::Write8(nWidth, nHeight, palette.data(), pixels.data(), out, sError)) << sError;
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

std::vector<BYTE> CAreaFixture::Wed(WORD nTilesX, WORD nTilesY, const std::string& sTileSet)
{
    WED_DESC desc;
    WED_OVERLAY overlay;
    overlay.nWidth = nTilesX;
    overlay.nHeight = nTilesY;
    overlay.sTileSet = sTileSet;
    overlay.aTiles.resize(static_cast<size_t>(nTilesX) * nTilesY);
    // Every cell points at entry 0, so a 20 × 15 map has 300 zeros and the tile set's single tile
    // covers it all.
    overlay.aTileIndices.assign(static_cast<size_t>(nTilesX) * nTilesY, 0);
    desc.aOverlays.push_back(overlay);
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CWedWriter::Write(desc, out, sError)) << sError;
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

COmnGame& CAreaFixture::Build()
{
    m_are = m_record.Build();
    m_set.Record(m_sName, "ARE", m_are);
    if (!m_bWithoutWED) {
        // The WED's overlay 0 names a tile set of one tile, which the viewport needs to attach it.
        TisBuilder tis;
        tis.Add(TisBuilder::Seeded(1));
        m_set.Record(m_sName, "WED", Wed(m_nTilesX, m_nTilesY, m_sName));
        m_set.Record(m_sName, "TIS", tis.File());
        // The night records need room for the "N" within eight characters: "ZZAR01" gives
        // "ZZAR01N", while a name of eight gets no night pair.
        if (m_bNightWED && m_sName.size() < 8) {
            m_set.Record(m_sName + "N", "WED", Wed(m_nTilesX, m_nTilesY, m_sName + "N"));
            m_set.Record(m_sName + "N", "TIS", tis.File());
        }
    }
    const DWORD nWidth = static_cast<DWORD>(m_nTilesX) * 64;
    const DWORD nHeight = static_cast<DWORD>(m_nTilesY) * 64;
    auto cut = [](const std::string& s) { return s.size() > 8 ? s.substr(0, 8) : s; };
    std::map<std::string, std::vector<BYTE>> maps;
    if (!m_bWithoutLM) {
        // At 64 pixels a tile, 20 × 15 tiles make 1280 × 960 pixels: the light maps come out 40 ×
        // 30, the height and search maps 80 × 80.
        maps[cut(m_sName + "LM")] = FlatBitmap(nWidth / 32, nHeight / 32, 0xA0);
        maps[cut(m_sName + "LN")] = FlatBitmap(nWidth / 32, nHeight / 32, 0x40);
    }
    if (!m_bWithoutHT) {
        maps[cut(m_sName + "HT")] = FlatBitmap(nWidth / 16, nHeight / 12, 0x80);
    }
    maps[cut(m_sName + "SR")] = FlatBitmap(nWidth / 16, nHeight / 12, 1);
    // Runs after the defaults so that a test's bitmap overwrites the entry of the same name; it
    // also adds maps that a flag left out.
    for (const auto& b : m_bitmaps) {
        maps[b.first] = b.second;
    }
    for (const auto& b : maps) {
        m_set.Record(b.first, "BMP", b.second);
    }
    return m_set.Build();
}

CGameArea* CAreaFixture::Load() { return Game().LoadArea(m_sName.c_str()); }

COmnGame& CAreaFixture::Game() { return m_set.Game(); }

void CAreaFixture::JoinLists(CGameArea& area, COmnGame& game)
{
    area.UpdateVertLists();
    CPtrList* apLists[] = { &area.m_lVertSort, &area.m_lVertSortBack, &area.m_lVertSortTop, &area.m_lVertSortAdd,
        &area.m_lVertSortBackAdd, &area.m_lVertSortTopAdd };
    auto listed = [&](LONG id) {
        for (CPtrList* pList : apLists) {
            // The lists hold object ids stored as pointers, so the search has to cast an id just
            // as AddHead does below.
            if (pList->Find(reinterpret_cast<void*>(static_cast<intptr_t>(id))) != nullptr) {
                return true;
            }
        }
        return false;
    };
    CGameObjectArray& table = game.m_cObjectArray;
    for (SHORT i = 0; i <= table.m_nArrayLast; i++) {
        const CGameObjectArrayEntry& entry = table.m_pArray[i];
        if (entry.m_nCheckId == -1 || entry.m_pObject == nullptr) {
            continue;
        }
        CGameObject* pObject = entry.m_pObject;
        // Skipping ids found on one of the six lists keeps an object from being listed twice, also
        // when JoinLists runs again.
        if (pObject->GetArea() != &area || listed(pObject->GetId())) {
            continue;
        }
        CPtrList& list = pObject->m_listType == CGameObject::LIST_BACK ? area.m_lVertSortBack
            : pObject->m_listType == CGameObject::LIST_TOP             ? area.m_lVertSortTop
                                                                       : area.m_lVertSort;
        // At the head: the writer walks each list from its tail, so objects come out in the order
        // they joined (as the area's own list update keeps objects of equal depth).
        list.AddHead(reinterpret_cast<void*>(static_cast<intptr_t>(pObject->GetId())));
    }
}
