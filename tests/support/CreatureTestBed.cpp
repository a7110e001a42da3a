// CreatureTestBed (see the header).
#include "CreatureTestBed.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "CBitmapWriter.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessagePlaySound.h"
#include "COmnGame.h"
#include "COmnVRamPool.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "RecordSetBuilder.h"
#include "SearchMapBuilder.h"
#include "SessionFixture.h"
#include "stream/CWriteStream.h"

namespace {

std::vector<std::string> PlainRows()
{
    return std::vector<std::string>(CreatureTestBed::CELLS_Y, std::string(CreatureTestBed::CELLS_X, '1'));
}

} // namespace

CreatureTestBed::StepAnimation::StepAnimation()
{
    for (INT& n : m_aLengths) {
        n = 8;
    }
}

// A sequence of 32 or more has no entry in m_aLengths and counts as one frame, so it stays at
// frame 0, which is then its beginning and its end at once.
INT CreatureTestBed::StepAnimation::Length() const { return m_nSequence < 32 ? m_aLengths[m_nSequence] : 1; }

WORD CreatureTestBed::StepAnimation::SetSequence(WORD sequence)
{
    m_nSetSequenceCalls++;
    m_nSequence = sequence;
    m_nFrame = 0;
    return sequence;
}

// The length is the divisor here and in DecrementFrame, so a test that sets m_aLengths must keep
// each entry at 1 or more.
void CreatureTestBed::StepAnimation::IncrementFrame() { m_nFrame = (m_nFrame + 1) % Length(); }

// Adding the length before taking 1 away keeps the dividend from going negative: at frame 0 of 8,
// (0 + 8 - 1) % 8 gives 7, the last frame.
void CreatureTestBed::StepAnimation::DecrementFrame() { m_nFrame = (m_nFrame + Length() - 1) % Length(); }

char* CreatureTestBed::StepAnimation::GetMovingSound()
{
    if (m_sAmbient.empty()) {
        return CAnimationBase::GetMovingSound();
    }
    // Nine zeroed bytes hold a name of up to eight characters and its terminator; the loop cuts a
    // longer m_sAmbient at eight. The buffer comes from new[], so the caller frees it with
    // delete[].
    char* sz = new char[9]();
    for (size_t n = 0; n < m_sAmbient.size() && n < 8; n++) {
        sz[n] = m_sAmbient[n];
    }
    return sz;
}

CreatureTestBed::CreatureTestBed(const std::vector<std::string>& aSearchRows)
    : CreatureTestBed(AREA, TILES_X, TILES_Y, aSearchRows)
{
}

CreatureTestBed::CreatureTestBed(
    const std::string& sArea, int nTilesX, int nTilesY, const std::vector<std::string>& aSearchRows)
    : m_sArea(sArea)
    , m_world(sArea)
    , m_aSearchRows(aSearchRows.empty() ? PlainRows() : aSearchRows)
{
    // This only sets what the area fixture will write. The sizes take effect when Build writes and
    // loads the area.
    CAreaFixture& area = m_world.Session().Area();
    area.m_nTilesX = static_cast<WORD>(nTilesX);
    area.m_nTilesY = static_cast<WORD>(nTilesY);
    // The area fixture writes the tile map (one tile set of one tile) and its night map.
    area.m_bWithoutWED = FALSE;
}

// The display has to go here, while m_world still exists: members are destroyed after this body,
// and StopDisplay uses both the game and m_world.
CreatureTestBed::~CreatureTestBed() { StopDisplay(); }

RecordSetBuilder& CreatureTestBed::Set() { return m_world.Session().Set(); }

COmnGame& CreatureTestBed::Game() { return m_world.Game(); }

RGBQUAD CreatureTestBed::PaletteColour(int nRow, int nColumn)
{
    // Row c: a base colour spread over the three channels by c, darkening from column 0 to 11.
    const int r = 40 + (nRow * 53) % 216;
    const int g = 40 + (nRow * 97 + 71) % 216;
    const int b = 40 + (nRow * 151 + 13) % 216;
    // k falls from 16 at column 0 to 5 at column 11 and is divided by 16, so column 0 shows the
    // full base colour. In row 0 red is 40 at column 0 and 40 * 5 / 16 = 12 at column 11. Base
    // channels lie between 40 and 255, so the casts to BYTE lose nothing.
    const int k = PALETTE_COLUMNS + 4 - nColumn;
    RGBQUAD q {};
    q.rgbRed = static_cast<BYTE>(r * k / (PALETTE_COLUMNS + 4));
    q.rgbGreen = static_cast<BYTE>(g * k / (PALETTE_COLUMNS + 4));
    q.rgbBlue = static_cast<BYTE>(b * k / (PALETTE_COLUMNS + 4));
    return q;
}

std::vector<BYTE> CreatureTestBed::PaletteBitmap(int nRows)
{
    std::vector<BYTE> aPixels;
    for (int y = 0; y < nRows; y++) {
        for (int x = 0; x < PALETTE_COLUMNS; x++) {
            const RGBQUAD q = PaletteColour(y, x);
            aPixels.push_back(q.rgbRed);
            aPixels.push_back(q.rgbGreen);
            aPixels.push_back(q.rgbBlue);
        }
    }
    CWriteStream out;
    std::string sError;
    // EXPECT_TRUE records the failure and goes on, since the ASSERT macros cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(CBitmapWriter::Write24(PALETTE_COLUMNS, static_cast<DWORD>(nRows), aPixels.data(), out, sError))
        << sError;
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

void CreatureTestBed::Build()
{
    // The search map and the palette go into the data set first, because m_world.Build writes that
    // set out.
    const SearchMapBuilder search = SearchMapBuilder::FromRows(m_aSearchRows);
    m_world.Session().Area().Bitmap(m_sArea + "SR", search.Bytes());
    Set().Record("MPALETTE", "BMP", PaletteBitmap());
    m_world.Build();
    // The layout with the party's portraits, which a game with a party needs (same name as the
    // fixture's, so the resource manager already knows it).
    Set().Record("GUIW", "CHU", CWorldFixture::WorldLayout(TRUE));
    Game().InitGame();
    m_pArea = m_world.Session().Area().Load();
    // A failed assertion leaves only Build, not the test that called it. m_pArea is then NULL, and
    // Area, Tick and the Add methods must not be used.
    ASSERT_NE(m_pArea, nullptr) << "the test bed's area did not load";
    Game().SetVisibleArea(m_pArea->m_nAreaId);
    Game().m_pGameAreaMaster = m_pArea;
    m_pArea->m_nStartDelay = 0;
    ExploreAll(TRUE);
    SetClock(TRUE);
}

CCreWriter::SCreature CreatureTestBed::Creature(WORD nAnimationId)
{
    CCreWriter::SCreature cre;
    cre.nHitPoints = 10;
    cre.nMaxHitPoints = 10;
    cre.nAnimationId = nAnimationId;
    for (BYTE n = 0; n < 7; n++) {
        cre.aColors[n] = static_cast<BYTE>(10 + n);
    }
    cre.aLevels[0] = 1;
    const BYTE aAbilities[7] = { 12, 0, 12, 12, 12, 12, 12 };
    for (int n = 0; n < 7; n++) {
        cre.aAbilities[n] = aAbilities[n];
    }
    cre.nEnemyAlly = 128;
    cre.nRace = 1;
    cre.nClass = 2;
    cre.nGender = 1;
    return cre;
}

std::vector<BYTE> CreatureTestBed::CreatureFile(const CCreWriter::SCreature& cre)
{
    std::vector<BYTE> aBytes;
    std::string sError;
    EXPECT_TRUE(CCreWriter::WriteToBuffer(cre, aBytes, sError)) << sError;
    return aBytes;
}

CGameSprite* CreatureTestBed::NewCreature(const CCreWriter::SCreature& cre, const CPoint& pos, WORD nFacing)
{
    // The bytes live only until this function returns, so the pointer given to the constructor is
    // good only that long.
    std::vector<BYTE> aBytes = CreatureFile(cre);
    auto* pSprite = new CGameSprite(aBytes.data(), static_cast<LONG>(aBytes.size()), 0, 0xFFFFFFFFu, 0, 0,
        0x7FFFFFFF, pos.x, pos.y, nFacing);
    if (pSprite->m_id == CGameObjectArray::INVALID_INDEX) {
        // Refused: the creature took itself out of the table; its creator deletes it.
        delete pSprite;
        return nullptr;
    }
    return pSprite;
}

CGameSprite* CreatureTestBed::AddCreature(const CCreWriter::SCreature& cre, const CPoint& pos, WORD nFacing, BYTE nListType)
{
    CGameSprite* pSprite = NewCreature(cre, pos, nFacing);
    if (pSprite == nullptr) {
        return nullptr;
    }
    pSprite->AddToArea(m_pArea, pos, 0, nListType);
    m_pArea->UpdateVertLists();
    return pSprite;
}

CGameSprite* CreatureTestBed::AddPartyMember(const CCreWriter::SCreature& creIn, const CPoint& pos, WORD nFacing)
{
    // The caller's record is const and stays as it was; only this copy gets the party's EA value.
    CCreWriter::SCreature cre = creIn;
    cre.nEnemyAlly = 2;
    CGameSprite* pSprite = NewCreature(cre, pos, nFacing);
    if (pSprite == nullptr) {
        return nullptr;
    }
    pSprite->m_bGlobal = TRUE;
    const LONG id = pSprite->m_id;
    // A refused join fails the test but does not stop here: the creature is still entered into the
    // area and returned.
    EXPECT_TRUE(Game().AddCharacterToParty(id, -1));
    pSprite->AddToArea(m_pArea, pos, 0, 0);
    m_pArea->UpdateVertLists();
    return pSprite;
}

CGameSprite* CreatureTestBed::Find(LONG id)
{
    CGameObject* pObject = nullptr;
    if (Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1) != CGameObjectArray::SUCCESS
        || pObject == nullptr || pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        return nullptr;
    }
    // The share is given back before the pointer is returned, so the pointer does not hold the
    // creature in the table. After updates that may remove it, look it up by id again.
    Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
    return static_cast<CGameSprite*>(pObject);
}

void CreatureTestBed::Tick(int n)
{
    for (int i = 0; i < n; i++) {
        g_pTessel->m_nUpdateCount++;
        g_pTessel->m_nFrameCount++;
        // Messages run before the area's update, so one that AIUpdate queues waits for the next
        // round of this loop, and a test may need one more tick to see its effect.
        g_pTavrelTessel->m_cMessageHandler.AsynchronousUpdate();
        Game().m_worldTime.UpdateTime(FALSE);
        m_pArea->AIUpdate();
    }
}

void CreatureTestBed::SetClock(BOOL bRunning) { Game().m_worldTime.m_active = bRunning ? 1 : 0; }

void CreatureTestBed::ExploreAll(BOOL bSeen)
{
    CVisibilityMap& map = m_pArea->m_visibility;
    if (map.m_pMap == nullptr) {
        return;
    }
    for (int n = 0; n < map.m_nWidth * map.m_nHeight; n++) {
        // The whole word is replaced, not just bit 0: 0x8001 for a tile seen now, 0x8000 for one
        // that is only explored.
        map.m_pMap[n].store(static_cast<WORD>(0x8000 | (bSeen ? 1 : 0)));
    }
}

BOOL CreatureTestBed::StartDisplay(EVidFormat eFormat)
{
    // A display that is already running is ended first, so a test can switch formats by calling
    // this again.
    StopDisplay();
    if (!m_world.StartDisplay(eFormat)) {
        return FALSE;
    }
    // Set before the steps that can still fail, so that StopDisplay, called by the test or the
    // destructor, takes down a display whose tile pool did not start.
    m_bDisplay = TRUE;
    Mode()->LoadVisibilityCells(CString("FOGOWAR"));
    if (!Game().m_cVRamPool.Init(Mode())) {
        ADD_FAILURE() << "the tile pool did not start";
        return FALSE;
    }
    m_pArea->m_cOmnara.bForceRedraw = TRUE;
    m_pArea->m_cOmnara.SetViewPosition(0, 0, TRUE);
    return TRUE;
}

void CreatureTestBed::StopDisplay()
{
    if (!m_bDisplay) {
        return;
    }
    // The reverse of the order in StartDisplay: the area's view gives up its tiles while the pool
    // exists, and the pool goes before the display it was started on.
    m_pArea->m_cOmnara.ReleaseVRamTiles();
    Game().m_cVRamPool.Destroy();
    m_world.StopDisplay();
    m_bDisplay = FALSE;
}

void CreatureTestBed::Frame()
{
    ASSERT_TRUE(m_bDisplay) << "Frame needs StartDisplay";
    m_pArea->Render(Mode(), CVIDOMN_SURFACE_BACK);
}

int CreatureTestBed::SoundsSent(LONG target, const char* szSound)
{
    int n = 0;
    // The list is only read, so a second call counts the same messages again. To count new sounds,
    // compare with an earlier result.
    for (const auto& p : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
        const auto* pSound = dynamic_cast<const CMessagePlaySound*>(p.get());
        n += pSound != nullptr && pSound->m_targetId == target && pSound->m_sound == CResRef(szSound) ? 1 : 0;
    }
    return n;
}

std::vector<int> CreatureTestBed::SeededDraw(unsigned nSeed, int nCount)
{
    std::srand(nSeed);
    std::vector<int> aValues;
    for (int n = 0; n < nCount; n++) {
        aValues.push_back(std::rand());
    }
    // Seeding again rewinds the generator: after SeededDraw(7, 3) the next three calls of rand()
    // give the three values returned. Any other call of rand() in between uses one up and shifts
    // the rest.
    std::srand(nSeed);
    return aValues;
}

std::vector<BYTE> CreatureTestBed::SilentWave()
{
    const DWORD nSamples = 64;
    std::vector<BYTE> a;
    // Copies exactly four characters, which is why the "fmt " tag carries a trailing blank.
    auto text = [&](const char* sz) { a.insert(a.end(), sz, sz + 4); };
    auto dword = [&](DWORD v) {
        // Lowest byte first, as RIFF files store numbers: 22050 (0x5622) becomes 22 56 00 00.
        for (int n = 0; n < 4; n++) {
            a.push_back(static_cast<BYTE>(v >> (8 * n)));
        }
    };
    auto word = [&](WORD v) {
        a.push_back(static_cast<BYTE>(v));
        a.push_back(static_cast<BYTE>(v >> 8));
    };
    text("RIFF");
    // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
    // the data chunk's header, then the samples. With 64 samples that is 100, in a file of 108
    // bytes.
    dword(36 + nSamples);
    text("WAVE");
    text("fmt ");
    dword(16);
    word(1); // PCM
    word(1); // mono
    dword(22050);
    // Bytes per second, equal to the sample rate because a mono 8-bit sample takes one byte.
    // Changing the channels or the sample width means changing this and the block size below.
    dword(22050);
    word(1);
    word(8);
    text("data");
    dword(nSamples);
    // 8-bit PCM samples are unsigned with their midpoint at 0x80, so silence is 0x80 and not 0.
    a.insert(a.end(), nSamples, 0x80);
    return a;
}
