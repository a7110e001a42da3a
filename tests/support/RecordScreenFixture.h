// RecordScreenFixture: the character record screen on the interface test bed, with a party made
// by code.
//
// A layout of our own ("GUIREC" with all 25 panels: the side bar's nine buttons, six portraits,
// the record's buttons, labels and information text, every popup with the Done and Cancel the
// factory gives it, the message popups' two buttons and text, the export list and name, the
// level-up popup's text, the colours popup's doll and swatches), a button picture, a mosaic and
// a font, and the test's own loose files (Override, before Start); the record screen is the
// application's engine 3 and the active engine, with its layout loaded by its own game init.
// The character generation screen exists (its creature stands for the creation-mode character).
// The talk table holds the texts the test gives (Text, before Start) and no others.
//
//     RecordScreenFixture fx;
//     fx.Start();
//     CGameSprite* pHero = fx.AddMember(CreBuilder().Identity(2, 1, 1, 2, 0, 1, 17));
//     fx.Screen().SelectCharacter(0);
//     fx.Keys({ VK_ESCAPE });
//
// Threads: the test's thread plays the game loop; Frame() draws as the main thread does.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CUIControlTextDisplay.h"
#include "CScreenCharacter.h"
#include "CScreenCreateChar.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ChuBuilder.h"
#include "CreBuilder.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "UiTestBed.h"

class RecordScreenFixture {
public:
    // The record's own controls (panel 2).
    static constexpr DWORD LABEL_RACE = 0x1000000F;
    static constexpr DWORD LABEL_ALIGNMENT = 0x10000010;
    static constexpr DWORD LABEL_SEX = 0x10000011;
    static constexpr DWORD LABEL_TIPS[3] = { 0x10000028, 0x10000029, 0x1000002A };

    // The Done and Cancel control ids of each popup (0 when it has none).
    struct SPopupButtons {
        DWORD nPanel;
        LONG nDone;
        LONG nCancel;
    };
    static std::vector<SPopupButtons> PopupButtons()
    {
        return { { 3, 0, 125 }, { 4, 24, -1 }, { 5, 2, 1 }, { 6, 8, 7 }, { 7, 25, 24 }, { 8, 29, -1 },
            { 11, 5, 6 }, { 12, 2, -1 }, { 13, 4, 5 }, { 14, 11, 12 }, { 15, 76, 77 }, { 16, 10, 11 },
            { 17, 7, 8 }, { 18, 3, 4 }, { 19, 10, 11 }, { 20, 10, 11 }, { 21, 12, 13 }, { 22, -1, -1 },
            { 23, 1, 2 }, { 24, 2, -1 } };
    }

    // "GUIREC" (see the file comment). bWithoutRecordLabels leaves out the record's three labels
    // and tooltip labels (a layout without a control the screen needs).
    static std::vector<BYTE> Layout(BOOL bWithoutRecordLabels = FALSE)
    {
        CHU_BUTTON_DESC button;
        button.sBam = "RECBTN";
        button.nFrameNormal = 0;
        button.nFramePressed = 1;
        button.nFrameDisabled = 3;
        CHU_TEXTDISPLAY_DESC text;
        text.sTextFont = UiFonts::MONO12;
        text.rgbText = 0xE0E0E0;
        CHU_LABEL_DESC label;
        label.sFont = UiFonts::MONO12;
        label.rgbText = 0xE0E0E0;
        CHU_EDIT_DESC edit;
        edit.sFont = UiFonts::MONO12;
        edit.nMaxLength = 32;

        ChuBuilder chu;
        chu.Panel(0, 0, 0, 60, 480);
        for (DWORD n = 0; n <= 8; n++) {
            chu.Button(n, 5, static_cast<WORD>(5 + 50 * n), 50, 40, button);
        }
        chu.Panel(1, 580, 0, 60, 480);
        for (DWORD n = 0; n < 6; n++) {
            chu.Button(n, 5, static_cast<WORD>(5 + 70 * n), 50, 60, button);
        }
        chu.Panel(2, 60, 0, 520, 480, "RECBACK");
        WORD y = 5;
        for (DWORD n : { 0u, 1u, 36u, 37u, 50u, 51u, 52u }) {
            chu.Button(n, 5, y, 100, 30, button);
            y = static_cast<WORD>(y + 35);
        }
        chu.TextDisplay(45, 120, 5, 380, 300, text);
        if (!bWithoutRecordLabels) {
            y = 320;
            for (DWORD n : { LABEL_RACE, LABEL_ALIGNMENT, LABEL_SEX, LABEL_TIPS[0], LABEL_TIPS[1], LABEL_TIPS[2] }) {
                chu.Label(n, 120, y, 200, 20, label);
                y = static_cast<WORD>(y + 25);
            }
        }
        for (DWORD nPanel = 3; nPanel <= 24; nPanel++) {
            chu.Panel(nPanel, 100, 60, 440, 360, "RECBACK");
            for (const SPopupButtons& b : PopupButtons()) {
                if (b.nPanel != nPanel) {
                    continue;
                }
                if (b.nDone >= 0) {
                    chu.Button(static_cast<DWORD>(b.nDone), 20, 300, 100, 30, button);
                }
                if (b.nCancel >= 0) {
                    chu.Button(static_cast<DWORD>(b.nCancel), 140, 300, 100, 30, button);
                }
            }
            switch (nPanel) {
            case 4:
                chu.Button(26, 260, 300, 100, 30, button);
                break;
            case 8:
                for (DWORD n = 0; n < 24; n++) {
                    chu.Button(n, static_cast<WORD>(10 + 17 * n), 20, 16, 16, button);
                }
                break;
            case 3:
                chu.TextDisplay(110, 20, 20, 400, 250, text);
                break;
            case 9:
            case 10:
                chu.Button(0, 20, 300, 100, 30, button);
                chu.Button(1, 140, 300, 100, 30, button);
                chu.TextDisplay(3, 20, 20, 400, 250, text);
                break;
            case 12:
            case 24:
                chu.TextDisplay(0, 20, 20, 400, 250, text);
                break;
            case 13:
                chu.TextDisplay(0, 20, 20, 200, 200, text);
                chu.TextDisplay(2, 240, 60, 180, 200, text);
                chu.Edit(6, 240, 20, 180, 30, edit);
                break;
            case 21:
                // The paper doll and the four swatches.
                chu.Button(0, 20, 20, 128, 160, button);
                for (DWORD n = 3; n <= 6; n++) {
                    chu.Button(n, static_cast<WORD>(160 + 50 * (n - 3)), 20, 42, 42, button);
                }
                break;
            case 22:
                for (DWORD n = 1; n <= 34; n++) {
                    chu.Button(n, static_cast<WORD>(10 + 12 * (n - 1)), 20, 10, 10, button);
                }
                break;
            default:
                break;
            }
        }
        return chu.Bytes();
    }

    // "GUICG" with the generation screen's main panel only (its step buttons, Accept, summary,
    // Back, portrait, Import, Cancel and Biography), for the way back from creation mode.
    static std::vector<BYTE> GenerationLayout()
    {
        CHU_BUTTON_DESC button;
        button.sBam = "RECBTN";
        CHU_TEXTDISPLAY_DESC text;
        text.sTextFont = UiFonts::MONO12;
        ChuBuilder chu;
        chu.Panel(0, 0, 0, 640, 480);
        for (DWORD n : { 0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 11u, 12u, 13u, 15u, 16u }) {
            chu.Button(n, 20, static_cast<WORD>(5 + 30 * (n % 16)), 100, 25, button);
        }
        chu.TextDisplay(9, 300, 20, 300, 400, text);
        return chu.Bytes();
    }

    RecordScreenFixture() = default;
    ~RecordScreenFixture() { Stop(); }
    RecordScreenFixture(const RecordScreenFixture&) = delete;
    RecordScreenFixture& operator=(const RecordScreenFixture&) = delete;

    // Talk-table texts for Start.
    void Text(DWORD nStrref, const std::string& sText) { m_aTexts.emplace_back(nStrref, sText); }
    // Loose resource files of the test's own for Start.
    void Override(const std::string& sFile, const std::vector<BYTE>& aBytes) { m_aFiles.emplace_back(sFile, aBytes); }

    // The bed, the screens and the loaded layout (see the file comment).
    void Start(BOOL bWithoutRecordLabels = FALSE)
    {
        m_pBed = std::make_unique<UiTestBed>();
        m_pBed->Override("GUIREC.CHU", Layout(bWithoutRecordLabels));
        m_pBed->Override("GUICG.CHU", GenerationLayout());
        m_pBed->Override("RECBTN.BAM", UiArt::Button(100, 30).Bam());
        m_pBed->Override("RECBACK.MOS", UiArt::Mos(520, 480, 0x203040).Bytes());
        m_pBed->Override(std::string(UiFonts::MONO12) + ".BAM", UiFonts::Mono12().Bam());
        for (const auto& text : m_aTexts) {
            m_pBed->Text(text.first, text.second);
        }
        for (const auto& file : m_aFiles) {
            m_pBed->Override(file.first, file.second);
        }
        m_pBed->Start(640);
        CTavrelTessel& app = *g_pTavrelTessel;
        m_pCreateChar = std::make_unique<CScreenCreateChar>();
        m_pScreen = std::make_unique<CScreenCharacter>();
        m_pScreen->SelectVideoMode(0);
        app.m_pEngineCreateChar = m_pCreateChar.get();
        app.m_pEngineCharacter = m_pScreen.get();
        m_pCreateChar->EngineInitialized();
        m_pScreen->EngineGameInit();
        app.m_pActiveEngine = m_pScreen.get();
    }

    void Stop()
    {
        if (m_pBed == nullptr) {
            return;
        }
        CTavrelTessel& app = *g_pTavrelTessel;
        if (app.m_pActiveEngine == m_pScreen.get() || app.m_pActiveEngine == m_pCreateChar.get()) {
            app.m_pActiveEngine = NULL;
        }
        m_pScreen->CleanUp();
        m_pScreen->m_lPopupStack.RemoveAll();
        m_pScreen->EngineGameUninit();
        m_pCreateChar->m_lPopupStack.RemoveAll();
        m_pCreateChar->m_cUIManager.UnInit();
        app.m_pEngineCharacter = NULL;
        app.m_pEngineCreateChar = NULL;
        m_pScreen.reset();
        m_pCreateChar.reset();
        m_pBed.reset();
    }

    // A creature of the bytes in the object table, not in the party (NULL when refused).
    CGameSprite* MakeCreature(const std::vector<BYTE>& aBytes)
    {
        CGameSprite* pSprite = new CGameSprite(aBytes.data(), static_cast<DWORD>(aBytes.size()), 0,
            CGameSprite::EXPIRY_NEVER, 0, 0, CGameSprite::SCHEDULE_ALWAYS, -1, -1, 0);
        if (pSprite->m_id == CGameObjectArray::INVALID_INDEX) {
            delete pSprite;
            ADD_FAILURE() << "the object table refused the creature";
            return nullptr;
        }
        return pSprite;
    }

    // A new party member at the next portrait.
    CGameSprite* AddMember(CreBuilder cre = CreBuilder().Identity(2, 1, 1, 2, 0, 1, 17))
    {
        CGameSprite* pSprite = MakeCreature(cre.Bytes());
        if (pSprite == nullptr) {
            return nullptr;
        }
        COmnGame& game = Game();
        const SHORT n = game.m_nCharacters++;
        game.m_characterPortraits[n] = pSprite->m_id;
        game.m_characters[n] = pSprite->m_id;
        return pSprite;
    }

    // The keys, as the application hands them to the screen in one frame.
    void Keys(std::initializer_list<BYTE> keys)
    {
        SHORT n = 0;
        for (BYTE nKey : keys) {
            Screen().m_pVirtualKeysFlags[n++] = nKey;
        }
        Screen().OnKeyDown(n);
    }

    // The ids of the popups on the stack, bottom first.
    std::vector<DWORD> Stack()
    {
        std::vector<DWORD> aIds;
        POSITION pos = Screen().m_lPopupStack.GetHeadPosition();
        while (pos != NULL) {
            aIds.push_back(static_cast<CUIPanel*>(Screen().m_lPopupStack.GetNext(pos))->m_nID);
        }
        return aIds;
    }

    // The lines of a text display, top first.
    std::vector<std::string> Lines(DWORD nPanel, DWORD nControl)
    {
        std::vector<std::string> aLines;
        CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(Control(nPanel, nControl));
        if (pText == nullptr) {
            return aLines;
        }
        CString sName;
        CString sText;
        for (int n = 0; pText->GetItemStrings(n, sName, sText); n++) {
            aLines.push_back(static_cast<const char*>(sText));
        }
        return aLines;
    }

    // One frame as the main thread draws it.
    void Frame() { Screen().TimerSynchronousUpdate(); }

    UiTestBed& Bed() { return *m_pBed; }
    COmnGame& Game() { return m_pBed->Game(); }
    CScreenCharacter& Screen() { return *m_pScreen; }
    CScreenCreateChar& CreateChar() { return *m_pCreateChar; }
    CUIPanel* Panel(DWORD nId) { return Screen().m_cUIManager.GetPanel(nId); }
    CUIControlBase* Control(DWORD nPanel, DWORD nControl)
    {
        CUIPanel* pPanel = Panel(nPanel);
        return pPanel != nullptr ? pPanel->GetControl(nControl) : nullptr;
    }

private:
    std::vector<std::pair<DWORD, std::string>> m_aTexts;
    std::vector<std::pair<std::string, std::vector<BYTE>>> m_aFiles;
    std::unique_ptr<UiTestBed> m_pBed;
    std::unique_ptr<CScreenCreateChar> m_pCreateChar;
    std::unique_ptr<CScreenCharacter> m_pScreen;
};
