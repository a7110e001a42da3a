// The multiplayer lobby's main-panel refresh, which its tick runs nine ticks in ten, beside a
// reference in the same run. The ratio is printed at the end.
//
//   BM_LobbyRefreshMainPanel   CScreenMultiPlayer::RefreshMainPanel with six filled slots (each
//                              under a creature id, controlled by the host or its one client)
//   BM_LobbyRowsDirect         the same six rows' texts and control states set straight from the
//                              settings: the same text lookups and control calls, without the
//                              lobby's rules
//
// The lobby runs on the interface test bed with a session network double; nothing is drawn.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchRatios.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenMultiPlayer.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlLabel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ChuBuilder.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "UiTestBed.h"
#include "UIControlsMultiPlayer.h"
#include "afx/CSingleLock.h"

namespace {

std::vector<BYTE> MainPanelLayout()
{
    CHU_BUTTON_DESC button;
    button.sBam = "MPBTN";
    button.nFrameNormal = 0;
    button.nFramePressed = 1;
    button.nFrameDisabled = 3;
    CHU_TEXTDISPLAY_DESC text;
    text.sTextFont = UiFonts::MONO12;
    CHU_EDIT_DESC edit;
    edit.sFont = UiFonts::MONO12;
    edit.nMaxLength = 64;
    CHU_LABEL_DESC label;
    label.sFont = UiFonts::MONO12;
    ChuBuilder chu;
    chu.Panel(0, 0, 0, 640, 480);
    for (DWORD n = 0; n < 24; n++) {
        chu.Button(n, static_cast<WORD>(10 + 100 * (n / 6)), static_cast<WORD>(10 + 40 * (n % 6)), 90, 30, button);
    }
    for (DWORD n : { 28, 29, 30, 43 }) {
        chu.Button(n, 520, static_cast<WORD>(n * 8), 100, 26, button);
    }
    chu.TextDisplay(25, 20, 300, 460, 110, text);
    chu.Edit(27, 20, 416, 476, 24, edit);
    for (DWORD n = 0; n < 12; n++) {
        chu.Label(0x1000001E + n, static_cast<WORD>(210 + 100 * (n / 6)), static_cast<WORD>(10 + 40 * (n % 6)), 90,
            30, label);
    }
    // The permissions popup with the kick buttons, the grid and its headers (the lobby gives them
    // their tooltips at start-up) and its chat display; the other popups empty.
    chu.Panel(1, 20, 20, 600, 440);
    for (DWORD n = 0; n <= 70; n++) {
        if (n < 6 || (n >= 13 && n <= 42) || n >= 49) {
            chu.Button(n, static_cast<WORD>(8 * (n % 60)), static_cast<WORD>(6 * (n / 10)), 8, 6, button);
        }
    }
    chu.TextDisplay(72, 300, 300, 280, 100, text);
    for (DWORD nPanel = 2; nPanel <= 8; nPanel++) {
        chu.Panel(nPanel, 100, 100, 440, 280);
    }
    return chu.Bytes();
}

struct Fixture {
    Fixture()
    {
        m_bed.Override("GUIMP.CHU", MainPanelLayout());
        m_bed.Override("MPBTN.BAM", UiArt::Button(100, 30).Bam());
        m_bed.Override(std::string(UiFonts::MONO12) + ".BAM", UiFonts::Mono12().Bam());
        for (DWORD n = 10262; n <= 10267; n++) {
            m_bed.Text(n, "T" + std::to_string(n));
        }
        m_bed.Start(640);
        m_pLobby = std::make_unique<CScreenMultiPlayer>();
        g_pTavrelTessel->m_pEngineMultiPlayer = m_pLobby.get();
        m_net.Install();
        m_net.Host(101, "Ann");
        m_net.SetPlayer(1, 202, "Bob");
        m_pLobby->EngineInitialized();
        m_pLobby->m_nEngineState = 1;
        COmnGame& game = *g_pTavrelTessel->GetObjectGame();
        CMultiplayerSettings& settings = game.GetMultiplayerSettings();
        settings.m_bGameLoaded = 1;
        for (INT n = 0; n < 6; n++) {
            game.m_characters[n] = 900 + n;
            settings.m_pnCharacterStatus[n] = 1;
            settings.m_pnCharacterControlledByPlayer[n] = n % 2 == 0 ? 101 : 202;
            settings.m_pbCharacterReady[n] = 1;
        }
        settings.m_pnPlayerReady[0] = 101;
        settings.m_pnPlayerReady[1] = 202;
    }
    ~Fixture()
    {
        g_pTavrelTessel->m_pEngineMultiPlayer = NULL;
        m_pLobby->m_cUIManager.UnInit();
    }

    UiTestBed m_bed;
    CSessionNetworkDouble m_net;
    std::unique_ptr<CScreenMultiPlayer> m_pLobby;
};

Fixture& Shared()
{
    static Fixture s_fixture;
    return s_fixture;
}

void BM_LobbyRefreshMainPanel(benchmark::State& state)
{
    Fixture& f = Shared();
    CSingleLock lock(&f.m_pLobby->m_cUIManager.m_csRender, TRUE);
    for (auto _ : state) {
        f.m_pLobby->RefreshMainPanel();
    }
}
BENCHMARK(BM_LobbyRefreshMainPanel);

void BM_LobbyRowsDirect(benchmark::State& state)
{
    Fixture& f = Shared();
    CSingleLock lock(&f.m_pLobby->m_cUIManager.m_csRender, TRUE);
    CUIPanel* pPanel = f.m_pLobby->m_cUIManager.GetPanel(0);
    COmnGame& game = *g_pTavrelTessel->GetObjectGame();
    CMultiplayerSettings& settings = game.GetMultiplayerSettings();
    for (auto _ : state) {
        for (INT s = 0; s < 6; s++) {
            const DWORD n = static_cast<DWORD>(s);
            const CString sCharacter = CTavrelEngine::FetchString(10262);
            CString sPlayer;
            f.m_net.GetPlayerName(settings.GetCharacterControlledByPlayer(s), sPlayer);
            auto* pReady = static_cast<CUIControlButton3State*>(pPanel->GetControl(n));
            pReady->SetActive(TRUE);
            pReady->SetSelected(settings.GetCharacterReady(s));
            auto* pPlayer = static_cast<CUIControlButtonMultiPlayerPlayer*>(pPanel->GetControl(12 + n));
            if (pPlayer->GetText() != sPlayer) {
                pPlayer->SetText(sPlayer);
            }
            auto* pCharacter = static_cast<CUIControlButtonMultiPlayerCharacter*>(pPanel->GetControl(18 + n));
            if (pCharacter->GetText() != sCharacter) {
                pCharacter->SetText(sCharacter);
            }
            static_cast<CUIControlButtonMultiPlayerPortrait*>(pPanel->GetControl(6 + n))->SetPortrait(CResRef(""));
        }
        benchmark::DoNotOptimize(pPanel);
    }
}
BENCHMARK(BM_LobbyRowsDirect);

const CBenchRatio s_ratio("BM_LobbyRefreshMainPanel", "BM_LobbyRowsDirect");

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, RegisteredBenchRatios());
}
