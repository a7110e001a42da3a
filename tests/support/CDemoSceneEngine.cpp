// The demo scene (see the header).
#include "CDemoSceneEngine.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "CSoundMixer.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CVideo.h"

namespace {

const INT SCREEN_WIDTH = 640;
const INT SCREEN_HEIGHT = 480;
const RECT SCREEN = { 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT };
const size_t MAX_PARTICLES = 160;

CVidMode* Mode()
{
    return (g_pTessel != NULL) ? g_pTessel->GetCurrentVideoMode() : NULL;
}

} // namespace

CDemoSceneEngine::CDemoSceneEngine()
    : m_bLastChimePlayed(FALSE)
    , m_nFrames(0)
    , m_aKeyFlags {}
    , m_nTicks(0)
    , m_bReady(FALSE)
{
    m_aKeys[0] = CKeyInfo('S', 0, 0);
}

CDemoSceneEngine::~CDemoSceneEngine()
{
    ReleaseImages();
}

void CDemoSceneEngine::ReleaseImages()
{
    if (m_pChime != NULL && g_pTessel != NULL) {
        CSoundMixer& mixer = g_pTessel->cSoundMixer;
        if (mixer.GetCurrentArea() == this) {
            mixer.SetCurrentArea(NULL);
        }
    }
    m_pChime.reset();
    CVidMode* pMode = Mode();
    if (pMode != NULL && m_pPointer != NULL && pMode->GetPointer() == m_pPointer.get()) {
        pMode->SetPointer(NULL, FALSE, 0);
    }
    m_pWalker.reset();
    m_pRangeWalker.reset();
    m_pPointer.reset();
    m_pGradients.reset();
    m_pRangePalette.reset();
    m_bReady = FALSE;
}

void CDemoSceneEngine::EngineDestroyed()
{
    ReleaseImages();
}

void CDemoSceneEngine::EngineActivated()
{
    if (m_bReady) {
        return;
    }
    m_pWalker = std::make_unique<CVidCell>(CResRef("DMWALK"), FALSE);
    m_pWalker->SetLoop(TRUE);

    // The second figure wears a range palette: tunic and hair from two rows of the gradient
    // bitmap, the fixed colours (ranges 2-5) from the sprite's own palette; its tunic pulses red.
    m_pRangeWalker = std::make_unique<CVidCell>(CResRef("DMWALK"), FALSE);
    m_pGradients = std::make_unique<CVidBitmap>(CResRef("DEMOGRAD"), FALSE);
    m_pRangePalette = std::make_unique<CVidPalette>(CVidPalette::TYPE_RANGE);
    if (m_pRangeWalker->m_cResCell.GetRes() != NULL && m_pRangeWalker->m_cResCell.GetRes()->Demand() != NULL) {
        const RGBQUAD* pOwn = m_pRangeWalker->m_cResCell.GetRes()->GetPalette();
        for (INT i = CVidPalette::RANGE_FIRST; pOwn != NULL && i < CVidPalette::MIX_FIRST; i++) {
            m_pRangePalette->m_pPalette[i] = pOwn[i];
        }
        m_pRangeWalker->m_cResCell.GetRes()->Release();
    }
    if (m_pGradients->m_resBitmap.GetRes() != NULL) {
        m_pRangePalette->SetRange(0, 20, *m_pGradients);
        m_pRangePalette->SetRange(1, 30, *m_pGradients);
    }
    CVidPalette::MixRanges(m_pRangePalette->m_pPalette);
    m_pRangeWalker->SetPalette(*m_pRangePalette);
    m_pRangeWalker->SetColorEffect(CVIDIMG_EFFECT_TINT, 0, RGB(255, 60, 60), 24);

    m_pPointer = std::make_unique<CVidCell>();
    CVidMode* pMode = Mode();
    if (pMode != NULL) {
        pMode->SetPointer(m_pPointer.get(), CString("DMPTR"), FALSE, 7);
        pMode->m_bPointerVisible = TRUE;
        pMode->LoadVisibilityCells("DMVIS");
    }

    // Sound: the scene is the current area, heard from the window's centre; a pointer at the
    // window's edge pans half way. The song starts once (StartSong resumes nothing here).
    if (g_pTessel != NULL) {
        CSoundMixer& mixer = g_pTessel->cSoundMixer;
        mixer.SetCurrentArea(this);
        mixer.SetListenerPosition(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2, 0);
        mixer.SetPanScale(SCREEN_WIDTH);
        m_pChime = std::make_unique<CSound>(CResRef(CHIME), CHIME_RANGE, 0, FALSE, 0);
        m_pChime->SetChannel(0, this);
        mixer.StartSong(SONG, 1, FALSE);
        printf("demo: sound %s, music %s, song %d playing\n", mixer.m_bSoundOn ? "on" : "off (silent)",
            mixer.m_bMusicReady ? "ready" : "off", mixer.m_nCurrentSong);
        fflush(stdout);
    }
    m_bReady = TRUE;
}

void CDemoSceneEngine::SpawnParticle(INT nKind)
{
    // Area coordinates in 1/1024 pixel: a drawn row is (3 y / 4 - z) / 1024.
    const INT x = static_cast<INT>((m_nTicks * 97 + m_aParticles.size() * 53) % SCREEN_WIDTH) * 1024;
    const INT y = (300 + static_cast<INT>(m_nTicks * 31 % 300)) * 1024;
    const INT z = (200 + static_cast<INT>(m_nTicks * 17 % 150)) * 1024;
    static const COLORREF COLOURS[3] = { RGB(180, 200, 255), RGB(255, 220, 120), RGB(255, 120, 60) };
    const INT nDrift = static_cast<INT>(m_nTicks % 5) * 256 - 512;
    m_aParticles.emplace_back(x, y, z, nDrift, 0, -1024, COLOURS[nKind], static_cast<WORD>(3 + nKind), 256, 0);
    m_aParticleKinds.push_back(nKind);
}

void CDemoSceneEngine::TimerAsynchronousUpdate()
{
    m_nTicks++;
    if (!m_bReady) {
        return;
    }
    for (const POINT& pt : m_aScriptedClicks) {
        OnLButtonDown(pt.x, pt.y);
    }
    m_aScriptedClicks.clear();
    if (m_nTicks % 4 == 0) {
        m_pWalker->FrameAdvance();
        m_pRangeWalker->FrameAdvance();
    }
    for (size_t i = 0; i < m_aParticles.size();) {
        if (m_aParticles[i].Update() == CPARTICLE_STATE_DEAD) {
            m_aParticles.erase(m_aParticles.begin() + static_cast<ptrdiff_t>(i));
            m_aParticleKinds.erase(m_aParticleKinds.begin() + static_cast<ptrdiff_t>(i));
        } else {
            i++;
        }
    }
    if (m_aParticles.size() < MAX_PARTICLES) {
        SpawnParticle(static_cast<INT>(m_nTicks % 3));
    }
}

void CDemoSceneEngine::DrawBackground()
{
    CVidMode* pMode = Mode();
    // Bands from a dusk blue at the top to a dark green ground.
    for (INT nBand = 0; nBand < 24; nBand++) {
        const RECT r = { 0, nBand * 20, SCREEN_WIDTH, nBand * 20 + 20 };
        const COLORREF rgb = nBand < 14 ? RGB(20 + nBand * 4, 30 + nBand * 5, 90 + nBand * 6)
                                        : RGB(30 + (nBand - 14) * 3, 70 + (nBand - 14) * 5, 30);
        pMode->FillRect(CVIDOMN_SURFACE_BACK, rgb, 0, r);
    }
}

void CDemoSceneEngine::DrawFigures()
{
    // Selection ellipses under two figures, then the four figures.
    CVidMode* pMode = Mode();
    const POINT aFeet[4] = { { 120, 330 }, { 250, 330 }, { 380, 330 }, { 510, 330 } };
    pMode->DrawEllipse(aFeet[0], SIZE { 18, 6 }, SCREEN, RGB(80, 255, 80));
    pMode->DrawEllipse(aFeet[3], SIZE { 18, 6 }, SCREEN, RGB(255, 255, 80));
    m_pWalker->SetSequence(0);
    m_pWalker->Render(CVIDOMN_SURFACE_BACK, aFeet[0].x, aFeet[0].y, SCREEN, NULL, 0, 0, -1);
    m_pWalker->Render(CVIDOMN_SURFACE_BACK, aFeet[1].x, aFeet[1].y, SCREEN, NULL, 0,
        CVIDIMG_TRANSLUCENT | CVIDCELL_TRANSLUCENT_SHADOW, 128);
    m_pWalker->Render(CVIDOMN_SURFACE_BACK, aFeet[2].x, aFeet[2].y, SCREEN, NULL, 0,
        CVIDIMG_MIRROR_X | CVIDCELL_TRANSLUCENT_SHADOW, -1);
    m_pRangeWalker->Render(CVIDOMN_SURFACE_BACK, aFeet[3].x, aFeet[3].y, SCREEN, NULL, 0, CVIDCELL_TRANSLUCENT_SHADOW, -1);
}

void CDemoSceneEngine::DrawPrimitives()
{
    CVidMode* pMode = Mode();
    const RECT rPanel = { 20, 380, 620, 460 };
    pMode->DrawRect(rPanel, CVIDOMN_SURFACE_BACK, SCREEN, RGB(230, 200, 120));
    pMode->DrawLine(30, 420, 610, 400, CVIDOMN_SURFACE_BACK, SCREEN, RGB(255, 255, 255));
    pMode->DrawThickLine(30, 440, 610, 450, CVIDOMN_SURFACE_BACK, SCREEN, 3, RGB(255, 140, 40));
    CVidMode::RECTICLEDESC reticle = {};
    reticle.x = 250;
    reticle.y = 330;
    reticle.xAxis = 20;
    reticle.yAxis = 8;
    reticle.xTick = 3;
    reticle.yTick = 3;
    reticle.xOffset = 2;
    reticle.yOffset = 2;
    reticle.xTrim = 2;
    reticle.yTrim = 2;
    pMode->DrawRecticle(reticle, SCREEN, RGB(120, 220, 255));
    // A warm light where the mouse is not: over the second figure, and the visibility cells in a
    // corner.
    if (pMode->BKLock(SCREEN)) {
        pMode->DrawLightingEffect(&pMode->m_SurfaceDesc, POINT { 250, 300 }, SIZE { 60, 40 }, RGB(200, 160, 90),
            RGB(128, 128, 128));
        pMode->BKUnlock();
    }
    RECT rCell;
    for (INT nCell = 0; nCell < 8; nCell++) {
        CVidMode::GetVisibilityCellRect(nCell, &rCell);
        const INT nSource = nCell < 4 ? CVIDOMN_SURFACE_VISIBILITY0 : CVIDOMN_SURFACE_VISIBILITY1;
        g_pTessel->cVideo.cSoftBlt.BltFast(pMode->pSurfaces[CVIDOMN_SURFACE_BACK], static_cast<DWORD>(560 - nCell * 36),
            10, pMode->pSurfaces[nSource], &rCell, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    }
}

void CDemoSceneEngine::DrawParticles()
{
    CVidMode* pMode = Mode();
    if (!pMode->BKLock(SCREEN)) {
        return;
    }
    for (size_t i = 0; i < m_aParticles.size(); i++) {
        const INT nKind = m_aParticleKinds[i];
        pMode->BKRenderParticle(&m_aParticles[i], SCREEN,
            nKind == 0 ? CPARTICLE_DRAW_LINES : nKind == 1 ? CPARTICLE_DRAW_DOTS : CPARTICLE_DRAW_BLOBS, 5);
    }
    pMode->BKUnlock();
}

void CDemoSceneEngine::TimerSynchronousUpdate()
{
    CVidMode* pMode = Mode();
    if (pMode == NULL || pMode->pSurfaces == NULL || pMode->pSurfaces[CVIDOMN_SURFACE_BACK] == NULL) {
        return;
    }
    if (!m_bReady) {
        EngineActivated();
    }
    DrawBackground();
    DrawFigures();
    DrawPrimitives();
    DrawParticles();
    pMode->Flip(TRUE);
    m_nFrames++;
}

SHORT CDemoSceneEngine::GetNumVirtualKeys()
{
    return 1;
}

CKeyInfo* CDemoSceneEngine::GetVirtualKeys()
{
    return m_aKeys;
}

BYTE* CDemoSceneEngine::GetVirtualKeysFlags()
{
    return m_aKeyFlags;
}

void CDemoSceneEngine::OnKeyDown(SHORT nKeys)
{
    for (SHORT i = 0; i < nKeys && i < 1; i++) {
        if (m_aKeyFlags[i] == 'S' && Mode() != NULL) {
            Mode()->RequestPrintScreen();
            printf("demo: a screenshot is written into ScrnShot at the next frame\n");
            fflush(stdout);
        }
    }
}

BOOL CDemoSceneEngine::CheckMouseMove()
{
    return TRUE;
}

BOOL CDemoSceneEngine::CheckMouseLButton()
{
    return TRUE;
}

void CDemoSceneEngine::OnLButtonDown(LONG x, LONG y)
{
    if (m_pChime == NULL) {
        return;
    }
    m_bLastChimePlayed = m_pChime->PlayAt(static_cast<INT>(x), static_cast<INT>(y), 0, TRUE);
    printf("demo: chime at (%d, %d), pan %d%s\n", static_cast<int>(x), static_cast<int>(y), m_pChime->GetPan(),
        m_bLastChimePlayed ? "" : " (not played)");
    fflush(stdout);
}

INT CDemoSceneEngine::LoadSongList(CSoundMixer& mixer, const char* szFolder)
{
    std::ifstream list(std::string(szFolder) + "/songs.txt");
    std::vector<std::string> aNames;
    std::string sLine;
    while (std::getline(list, sLine)) {
        std::istringstream words(sLine);
        std::string sName;
        if ((words >> sName) && sName[0] != '#') {
            aNames.push_back(sName);
        }
    }
    if (aNames.empty() || aNames.size() > static_cast<size_t>(CSOUNDMIXER_MAX_SONGS)) {
        return 0;
    }
    std::vector<const char*> apszNames;
    for (const std::string& sName : aNames) {
        apszNames.push_back(sName.c_str());
    }
    mixer.SetMusicDirectory(szFolder);
    mixer.LoadSongList(static_cast<INT>(apszNames.size()), apszNames.data());
    return static_cast<INT>(apszNames.size());
}
