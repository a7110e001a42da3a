// KeymapPageTest: the fixture of the Keyboard and Function List pages' tests. The game folder
// gets the key-map pages' own "language.txt", "keymap.ini" (KeymapTestFiles) and "import.ini",
// and a "tavrel.ini" with a chosen difficulty, so the tree can leave the Difficulty page.
#pragma once

#include <string>
#include <vector>

#include "KeymapTestFiles.h"
#include "SetupFormTest.h"

class KeymapPageTest : public SetupFormTest {
public:
    // The tables' steps reach the window through the fixture.
    using SetupFormTest::Form;

protected:
    void SetUp() override;

public:
    // Writes "keymap.ini" and makes the main window.
    TfrmMain* Open(const std::string& sKeymap = KeymapTestFiles::Keymap(),
        const std::vector<std::string>& lArguments = {});

    // The key button of a key name proper ("Q", "AltL" ...).
    TSpeedButton* Key(const std::string& sName) const;
    static int KeyIndex(const std::string& sName);
    // The plain and Ctrl bindings of a key.
    std::string Plain(const std::string& sName) const;
    std::string Ctrl(const std::string& sName) const;
    // The key names of the pressed key buttons, in keyboard order.
    std::vector<std::string> PressedKeys() const;
    // A user's choice of the item sText in a group list.
    static void Pick(TComboBox* pCombo, const std::string& sText);
    // A right mouse-up on a key.
    void RightClick(const std::string& sName);

    // The grid row showing sText in column 0 (-1 when none).
    int RowOf(const std::string& sText) const;
    // A user's click on that row.
    void SelectRow(const std::string& sText);
    // A key pressed on the grid.
    void PressOnGrid(unsigned short nKey, TShiftState nShift = 0);

    // The value of a function's line in a section of the settings record ("<none>" when the
    // section has no such line).
    std::string KeymapValue(const char* pszSection, const char* pszFunction) const;

    // The caption of the main window after relabelling.
    static constexpr const char* CAPTION = "Setup Tool";
};

std::string Str(const AnsiString& s);
