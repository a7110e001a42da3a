// The main window's form resource: every component with its name, class, parent, geometry,
// caption, font and events, in resource order (the order in which the components are made is the
// form's component order, which the language file's relabelling walks).
//
// Positions are left, top within the parent; sizes width × height, in pixels. "MS Sans Serif" of
// height −11 or −12 is the form library's Liberation Sans at that pixel size.
#include "TfrmFrame.h"

#include <type_traits>

namespace {

// Each maker names the component and places it; captions as they stand in the resource.
template <class T> T* Make(TComponent* pOwner, TWinControl* pParent, const char* szName)
{
    // The name is set before the parent, so the control already carries it when it joins the
    // window.
    T* p = new T(pOwner);
    p->SetName(szName);
    // Actions, image lists, menus and dialogs are not controls and have no parent to set, so this
    // branch must be compiled out for them. A plain if would not build for those types.
    if constexpr (std::is_base_of_v<TControl, T>) {
        if (pParent)
            p->SetParent(pParent);
    }
    return p;
}

TLabel* MakeLabel(TComponent* pOwner, TWinControl* pParent, const char* szName, int nLeft, int nTop,
    const char* szCaption, bool bBold = false)
{
    // Sets a position but no size. Section headings pass bBold and get their own height of -12, so
    // they do not depend on the font of the page around them.
    TLabel* p = Make<TLabel>(pOwner, pParent, szName);
    if (bBold) {
        p->Font()->SetHeight(-12);
        p->Font()->SetStyle(fsBold);
    }
    p->SetCaption(szCaption);
    p->SetLeft(nLeft);
    p->SetTop(nTop);
    return p;
}

// A disabled value edit; all but three are also read-only.
TEdit* MakeEdit(TComponent* pOwner, TWinControl* pParent, const char* szName, int nLeft, int nTop, int nWidth,
    bool bReadOnly = true)
{
    // The field shows its own component name until a fill method replaces the text. It is disabled
    // whatever bReadOnly says, so the three fields that are not read-only cannot be typed into
    // either until something enables them.
    TEdit* p = Make<TEdit>(pOwner, pParent, szName);
    p->SetBounds(nLeft, nTop, nWidth, 21);
    p->SetReadOnly(bReadOnly);
    p->SetEnabled(false);
    p->SetText(szName);
    return p;
}

TPanel* MakePanel(TComponent* pOwner, TWinControl* pParent, const char* szName, int nLeft, int nTop,
    int nWidth, int nHeight, TPanelBevel nOuter = bvRaised, TPanelBevel nInner = bvNone)
{
    // Positions of controls placed in the panel count from the panel's corner, so moving a panel
    // takes its contents along.
    TPanel* p = Make<TPanel>(pOwner, pParent, szName);
    p->SetBounds(nLeft, nTop, nWidth, nHeight);
    p->SetBevelOuter(nOuter);
    p->SetBevelInner(nInner);
    // Cleared after Make has named the panel, since naming a control can also set its caption in
    // this kind of form library.
    p->SetCaption("");
    return p;
}

TMemo* MakeMemo(TComponent* pOwner, TWinControl* pParent, const char* szName)
{
    TMemo* p = Make<TMemo>(pOwner, pParent, szName);
    // The fixed place suits the 470 × 90 class panels: the memo ends at 457 across and 81 down,
    // with the four labels to its left.
    p->SetBounds(147, 8, 310, 73);
    p->SetReadOnly(true);
    p->SetScrollBars(ssVertical);
    p->SetText(szName);
    return p;
}

// nGlyph is an index into the action list's images, with -1 for none, and a shortcut of 0 means no
// key. In the hint, the part before the bar is the short text and the part after it the long one.
TAction* MakeAction(TComponent* pOwner, TActionList* pList, const char* szName, const char* szCaption,
    TShortCut nShortCut, int nGlyph, bool bEnabled, const char* szHint)
{
    TAction* p = Make<TAction>(pOwner, nullptr, szName);
    p->SetActionList(pList);
    p->SetCaption(szCaption);
    p->SetShortCut(nShortCut);
    p->SetImageIndex(nGlyph);
    p->SetEnabled(bEnabled);
    p->SetHint(szHint);
    return p;
}

// With an action the item takes its caption from there and szCaption is ignored. Items are added
// at the end, so the order of the calls is the order in the menu; the caption "-" makes a
// separator line.
TMenuItem* MakeItem(TComponent* pOwner, TMenuItem* pParent, const char* szName, TAction* pAction,
    const char* szCaption = "", bool bVisible = true)
{
    TMenuItem* p = Make<TMenuItem>(pOwner, nullptr, szName);
    if (pAction)
        p->SetAction(pAction);
    else
        p->SetCaption(szCaption);
    pParent->Add(p);
    // Done last and on the item alone, so the action keeps its own state and the item stays out of
    // the menu.
    if (!bVisible)
        p->SetVisible(false);
    return p;
}

// The nine 16 × 16 action glyphs, drawn in a few strokes: 0 copy, 1 cut, 2 paste, 3 new, 4 open,
// 5 save, 6 close, 7 print, 8 save as.
void DrawBox(TBitmap& bmp, int x1, int y1, int x2, int y2, TColor nEdge, TColor nFill)
{
    // Both corners are included: 1, 1 to 8, 10 covers 8 × 10 pixels. Each box paints over what is
    // there, so the glyphs are built from back to front.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            bmp.SetPixel(x, y, (x == x1 || x == x2 || y == y1 || y == y2) ? nEdge : nFill);
}

void DrawGlyph(TBitmap& bmp, int nGlyph)
{
    // The whole square is painted in the button colour first, so a glyph blends into a surface of
    // that colour without a transparent colour. An unknown number leaves just this background.
    bmp.SetSize(16, 16);
    const TColor nBack = clBtnFace;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            bmp.SetPixel(x, y, nBack);
    const TColor nInk = clBlack;
    const TColor nPaper = clWhite;
    switch (nGlyph) {
    case 0: // copy: two pages
        DrawBox(bmp, 1, 1, 8, 10, nInk, nPaper);
        DrawBox(bmp, 6, 5, 14, 14, nInk, nPaper);
        break;
    case 1: // cut: two crossing blades
        // The two strokes start at 3 and 12 and swap sides over ten rows, passing each other
        // between rows 5 and 6. The boxes below them form the handles.
        for (int i = 0; i < 10; ++i) {
            bmp.SetPixel(3 + i, 1 + i, nInk);
            bmp.SetPixel(12 - i, 1 + i, nInk);
        }
        DrawBox(bmp, 1, 11, 5, 14, nInk, nBack);
        DrawBox(bmp, 10, 11, 14, 14, nInk, nBack);
        break;
    case 2: // paste: a board with a page
        DrawBox(bmp, 1, 2, 11, 14, nInk, RGB(200, 160, 80));
        DrawBox(bmp, 4, 1, 8, 3, nInk, clGray);
        DrawBox(bmp, 7, 6, 14, 14, nInk, nPaper);
        break;
    case 3: // new: a blank page
        DrawBox(bmp, 3, 1, 12, 14, nInk, nPaper);
        break;
    case 4: // open: a folder
        DrawBox(bmp, 1, 4, 14, 13, nInk, RGB(230, 200, 80));
        DrawBox(bmp, 1, 2, 6, 4, nInk, RGB(230, 200, 80));
        break;
    case 5: // save: a disk
    case 8: // save as: a disk with a pen stroke
        DrawBox(bmp, 1, 1, 14, 14, nInk, RGB(60, 60, 160));
        DrawBox(bmp, 4, 1, 11, 6, nInk, nPaper);
        DrawBox(bmp, 4, 9, 11, 14, nInk, clSilver);
        // The two save glyphs share the disk; number 8 adds a red diagonal from 9, 14 up to 14, 9.
        if (nGlyph == 8)
            for (int i = 0; i < 6; ++i)
                bmp.SetPixel(9 + i, 14 - i, clRed);
        break;
    case 6: // close: a page with a cross
        DrawBox(bmp, 2, 1, 13, 14, nInk, nPaper);
        // Both diagonals span the 8 × 8 square from 4, 4 to 11, 11 and stay inside the page's
        // edge.
        for (int i = 0; i < 8; ++i) {
            bmp.SetPixel(4 + i, 4 + i, clRed);
            bmp.SetPixel(11 - i, 4 + i, clRed);
        }
        break;
    case 7: // print: a printer with its page
        // The sheet goes first so that the body covers its lower edge, and the printed page comes
        // last, over the body.
        DrawBox(bmp, 4, 1, 11, 6, nInk, nPaper);
        DrawBox(bmp, 1, 6, 14, 12, nInk, clSilver);
        DrawBox(bmp, 4, 10, 11, 14, nInk, nPaper);
        break;
    default:
        break;
    }
}

} // namespace

// Assigns the component pointers that FillClassPanel, FillHitPoints and the text export use
// without a null test, so it must run before them.
void TfrmFrame::CreateComponents()
{
    // The window.
    SetName("frmFrame");
    SetBounds(329, 252, 640, 480);
    SetCaption("Editor");
    SetColor(clBtnFace);
    SetConstraints(640, 480);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    ShowHint = true;
    // The handlers capture the form itself, so they are valid just as long as the form lives.
    // CanClose goes through by reference, which lets FormCloseQuery refuse the closing.
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnCloseQuery = [this](TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };

    // A two-pixel strip along the top of which just the upper line is drawn, as a divider above
    // the pages.
    Bevel1 = Make<TBevel>(this, this, "Bevel1");
    Bevel1->SetHeight(2);
    Bevel1->SetAlign(alTop);
    Bevel1->SetShape(bsTopLine);

    PageControl1 = Make<TPageControl>(this, this, "PageControl1");
    // Takes the space left by the strip at the top and the status bar at the bottom, so the pages
    // grow with the window.
    PageControl1->SetAlign(alClient);
    PageControl1->Font()->SetName("MS Sans Serif");
    PageControl1->Font()->SetHeight(-12);

    // ---- page "Character Info" ------------------------------------------------------------------
    tsCharacterInfo = Make<TTabSheet>(this, nullptr, "tsCharacterInfo");
    tsCharacterInfo->SetPageControl(PageControl1);
    tsCharacterInfo->SetCaption("Character Info");
    lName = MakeLabel(this, tsCharacterInfo, "lName", 8, 12, "Name");
    eName = MakeEdit(this, tsCharacterInfo, "eName", 88, 8, 121);
    lAlign = MakeLabel(this, tsCharacterInfo, "lAlign", 8, 32, "Align");
    // One of the three fields made without the read-only mark; the others are the two hit point
    // fields on the next page.
    eAlign = MakeEdit(this, tsCharacterInfo, "eAlign", 88, 32, 121, false);
    lRace = MakeLabel(this, tsCharacterInfo, "lRace", 224, 8, "Race");
    eRace = MakeEdit(this, tsCharacterInfo, "eRace", 304, 8, 121);
    lGender = MakeLabel(this, tsCharacterInfo, "lGender", 224, 32, "Gender");
    eGender = MakeEdit(this, tsCharacterInfo, "eGender", 304, 32, 121);
    // The design text is a placeholder. The class setters replace it, and from then on the caption
    // tells single, multi and dual class apart.
    lClassType = MakeLabel(this, tsCharacterInfo, "lClassType", 8, 68, "Class Type");

    // Addresses of the member pointers, so that one loop can make the three alike panels and still
    // fill the separate members.
    TPanel** apPanels[3] = { &pClass1, &pClass2, &pClass3 };
    TLabel** apClass[3] = { &lClass1, &lClass2, &lClass3 };
    TLabel** apLevel[3] = { &lLevel1, &lLevel2, &lLevel3 };
    TLabel** apExperience[3] = { &lExperience1, &lExperience2, &lExperience3 };
    TLabel** apNextLevel[3] = { &lNextLevel1, &lNextLevel2, &lNextLevel3 };
    TMemo** apMemo[3] = { &mAbilities1, &mAbilities2, &mAbilities3 };
    for (int k = 0; k < 3; ++k) {
        // The components are numbered from 1, as in FillClassPanel, while k counts from 0. The
        // panels' tops are 88, 188 and 288, which leaves 10 pixels between them at a height of 90.
        const AnsiString sK = IntToStr(k + 1);
        TPanel* pPanel
            = MakePanel(this, tsCharacterInfo, "pClass" + sK, 8, 88 + 100 * k, 470, 90, bvSpace, bvLowered);
        pPanel->SetBorderStyle(bsSingle);
        // Hidden until FillClassPanel shows it, so a single-class character has one panel in view.
        pPanel->SetVisible(false);
        *apPanels[k] = pPanel;
        *apClass[k] = MakeLabel(this, pPanel, "lClass" + sK, 8, 8, "lClass" + sK);
        *apLevel[k] = MakeLabel(this, pPanel, "lLevel" + sK, 8, 24, "lLevel" + sK);
        *apExperience[k] = MakeLabel(this, pPanel, "lExperience" + sK, 8, 40, "lExperience" + sK);
        *apNextLevel[k] = MakeLabel(this, pPanel, "lNextLevel" + sK, 8, 56, "lNextLevel" + sK);
        *apMemo[k] = MakeMemo(this, pPanel, "mAbilities" + sK);
    }

    // The border leaves 8 pixels around the 110 × 170 picture: 8 + 110 + 8 = 126 across and 8 +
    // 170 + 8 = 186 down.
    pPortraitBorder = MakePanel(this, tsCharacterInfo, "pPortraitBorder", 488, 8, 126, 186, bvLowered);
    iPortrait = Make<TImage>(this, pPortraitBorder, "iPortrait");
    iPortrait->SetBounds(8, 8, 110, 170);
    iPortrait->SetAutoSize(true);
    iPortrait->SetStretch(true);

    // ---- page "Abilities" -----------------------------------------------------------------------
    tsAbilities = Make<TTabSheet>(this, nullptr, "tsAbilities");
    tsAbilities->SetPageControl(PageControl1);
    tsAbilities->SetCaption("Abilities");
    // A panel without a bevel cannot be seen; it groups the score rows and gives them a common
    // origin.
    Panel2 = MakePanel(this, tsAbilities, "Panel2", 16, 8, 177, 241, bvNone);
    lAbilityScores = MakeLabel(this, Panel2, "lAbilityScores", 8, 8, "Ability Scores", true);
    // One table of tops for labels and edits, so a row moves as a whole. The steps of 28 and 29
    // leave 7 or 8 pixels between edits 21 high.
    const int aAbilityRows[6] = { 36, 65, 93, 122, 150, 179 };
    lSTR = MakeLabel(this, Panel2, "lSTR", 8, aAbilityRows[0], "STR");
    lDEX = MakeLabel(this, Panel2, "lDEX", 8, aAbilityRows[1], "DEX");
    lCON = MakeLabel(this, Panel2, "lCON", 8, aAbilityRows[2], "CON");
    lINT = MakeLabel(this, Panel2, "lINT", 8, aAbilityRows[3], "INT");
    lWIS = MakeLabel(this, Panel2, "lWIS", 8, aAbilityRows[4], "WIS");
    lCHR = MakeLabel(this, Panel2, "lCHR", 8, aAbilityRows[5], "CHR");
    eSTR = MakeEdit(this, Panel2, "eSTR", 86, aAbilityRows[0], 75);
    eDEX = MakeEdit(this, Panel2, "eDEX", 86, aAbilityRows[1], 75);
    eCON = MakeEdit(this, Panel2, "eCON", 86, aAbilityRows[2], 75);
    eINT = MakeEdit(this, Panel2, "eINT", 86, aAbilityRows[3], 75);
    eWIS = MakeEdit(this, Panel2, "eWIS", 86, aAbilityRows[4], 75);
    eCHR = MakeEdit(this, Panel2, "eCHR", 86, aAbilityRows[5], 75);

    Panel4 = MakePanel(this, tsAbilities, "Panel4", 264, 8, 297, 249, bvNone);
    lAbilityScoreBonuses
        = MakeLabel(this, Panel4, "lAbilityScoreBonuses", 87, 8, "Ability Score Bonuses", true);
    lHit = MakeLabel(this, Panel4, "lHit", 8, 36, "To Hit");
    lDamage = MakeLabel(this, Panel4, "lDamage", 8, 64, "Damage");
    lOpenDoors = MakeLabel(this, Panel4, "lOpenDoors", 8, 92, "Open Doors");
    lWeightAllowance = MakeLabel(this, Panel4, "lWeightAllowance", 8, 120, "Weight Allowance");
    // The step to this row is 34 instead of 28, which gives room to a caption that may be broken
    // over two lines; the text export takes that break out.
    lMissile = MakeLabel(this, Panel4, "lMissile", 8, 154, "Missile Adjust");
    lReactionAdjust = MakeLabel(this, Panel4, "lReactionAdjust", 8, 186, "Reaction Adjust");
    lReaction = MakeLabel(this, Panel4, "lReaction", 8, 218, "Reaction");
    eHit = MakeEdit(this, Panel4, "eHit", 168, 36, 121);
    eDamage = MakeEdit(this, Panel4, "eDamage", 168, 64, 121);
    eOpenDoors = MakeEdit(this, Panel4, "eOpenDoors", 168, 92, 121);
    eWeightAllowance = MakeEdit(this, Panel4, "eWeightAllowance", 168, 120, 121);
    eMissile = MakeEdit(this, Panel4, "eMissile", 168, 154, 121);
    eReactionAdjust = MakeEdit(this, Panel4, "eReactionAdjust", 168, 186, 121);
    eReaction = MakeEdit(this, Panel4, "eReaction", 168, 220, 121);

    // A frame around armour, hit points and THACO. It is a sibling of those controls, not their
    // parent, so their positions count from the page.
    Bevel2 = Make<TBevel>(this, tsAbilities, "Bevel2");
    Bevel2->SetBounds(16, 272, 593, 97);
    Bevel3 = Make<TBevel>(this, tsAbilities, "Bevel3");
    // A thin rule between current and maximum hit points: the upper edit ends at 324, the rule
    // covers 326 and 327, and the lower edit starts at 330.
    Bevel3->SetBounds(269, 326, 85, 2);
    lArmor = MakeLabel(this, tsAbilities, "lArmor", 100, 283, "AC");
    lArmor->SetAlignment(taRightJustify);
    eArmor = MakeEdit(this, tsAbilities, "eArmor", 70, 317, 75);
    lHitPoints = MakeLabel(this, tsAbilities, "lHitPoints", 289, 283, "Hit Points");
    lHitPoints->SetAlignment(taCenter);
    // FillHitPoints writes these two fields with the constitution bonus added, and the export
    // prints the second one as the total.
    eHitPoints = MakeEdit(this, tsAbilities, "eHitPoints", 274, 303, 75, false);
    eHitPointsMax = MakeEdit(this, tsAbilities, "eHitPointsMax", 274, 330, 75, false);
    lTHACO = MakeLabel(this, tsAbilities, "lTHACO", 499, 283, "THACO");
    lTHACO->SetAlignment(taRightJustify);
    eTHACO = MakeEdit(this, tsAbilities, "eTHACO", 480, 317, 75);

    // ---- page "Saving Throws & Statistics" -------------------------------------------------------
    tsSavingThrows = Make<TTabSheet>(this, nullptr, "tsSavingThrows");
    tsSavingThrows->SetPageControl(PageControl1);
    // A doubled ampersand shows as one; a single one would mark the next character as an access
    // key.
    tsSavingThrows->SetCaption("Saving Throws && Statistics");
    // Keeps the default raised bevel, unlike the grouping panels of the previous page. The rows
    // are 24 apart, which leaves 3 pixels between the edits.
    Panel1 = MakePanel(this, tsSavingThrows, "Panel1", 16, 8, 313, 172);
    lSavingThrows = MakeLabel(this, Panel1, "lSavingThrows", 114, 8, "Saving Throws", true);
    lDeath = MakeLabel(this, Panel1, "lDeath", 8, 36, "Paralyze/Poison/Death");
    lWand = MakeLabel(this, Panel1, "lWand", 8, 60, "Rod/Staff/Wand");
    lPoly = MakeLabel(this, Panel1, "lPoly", 8, 84, "Petrify/Polymorph");
    lBreath = MakeLabel(this, Panel1, "lBreath", 8, 108, "Breath Weapon");
    lSpells = MakeLabel(this, Panel1, "lSpells", 8, 132, "Spells");
    eDeath = MakeEdit(this, Panel1, "eDeath", 176, 36, 121);
    eWand = MakeEdit(this, Panel1, "eWand", 176, 60, 121);
    ePoly = MakeEdit(this, Panel1, "ePoly", 176, 84, 121);
    eBreath = MakeEdit(this, Panel1, "eBreath", 176, 108, 121);
    eSpells = MakeEdit(this, Panel1, "eSpells", 176, 132, 121);

    // Eight rows from 24 to 192 fill the panel: the last edit ends at 213 of 217, so a further row
    // needs a taller panel.
    pProficiencies = MakePanel(this, tsSavingThrows, "pProficiencies", 352, 8, 257, 217);
    lThiefSkills = MakeLabel(this, pProficiencies, "lThiefSkills", 97, 8, "Thief Skills", true);
    lOpenLocks = MakeLabel(this, pProficiencies, "lOpenLocks", 8, 24, "Open Locks");
    lFindTraps = MakeLabel(this, pProficiencies, "lFindTraps", 8, 48, "Find Traps");
    lPickPockets = MakeLabel(this, pProficiencies, "lPickPockets", 8, 72, "Pick Pockets");
    lMoveSilently = MakeLabel(this, pProficiencies, "lMoveSilently", 8, 96, "Move Silently");
    lHideInShadows = MakeLabel(this, pProficiencies, "lHideInShadows", 8, 120, "Hide In Shadows");
    lDetectIllusions = MakeLabel(this, pProficiencies, "lDetectIllusions", 8, 145, "Detect Illusions");
    lSetTraps = MakeLabel(this, pProficiencies, "lSetTraps", 8, 168, "Set Traps");
    lBackstab = MakeLabel(this, pProficiencies, "lBackstab", 8, 192, "Backstab Damage");
    eOpenLocks = MakeEdit(this, pProficiencies, "eOpenLocks", 168, 24, 75);
    eFindTraps = MakeEdit(this, pProficiencies, "eFindTraps", 168, 48, 75);
    ePickPockets = MakeEdit(this, pProficiencies, "ePickPockets", 168, 72, 75);
    eMoveSilently = MakeEdit(this, pProficiencies, "eMoveSilently", 168, 96, 75);
    eHideInShadows = MakeEdit(this, pProficiencies, "eHideInShadows", 168, 120, 75);
    eDetectIllusions = MakeEdit(this, pProficiencies, "eDetectIllusions", 168, 144, 75);
    eSetTraps = MakeEdit(this, pProficiencies, "eSetTraps", 168, 168, 75);
    eBackstab = MakeEdit(this, pProficiencies, "eBackstab", 168, 192, 75);

    // Sits 20 pixels below the saving throws, whose panel ends at 180; if that one grows, this one
    // must move down.
    Panel3 = MakePanel(this, tsSavingThrows, "Panel3", 16, 200, 313, 113);
    lStats = MakeLabel(this, Panel3, "lStats", 130, 8, "Statistics", true);
    lNumberAttacks = MakeLabel(this, Panel3, "lNumberAttacks", 8, 32, "Number of Attacks");
    lLore = MakeLabel(this, Panel3, "lLore", 8, 56, "Lore");
    lMagicResistance = MakeLabel(this, Panel3, "lMagicResistance", 8, 80, "Magic Resistance");
    eNumberAttacks = MakeEdit(this, Panel3, "eNumberAttacks", 176, 32, 75);
    eLore = MakeEdit(this, Panel3, "eLore", 176, 56, 75);
    eMagicResistance = MakeEdit(this, Panel3, "eMagicResistance", 176, 80, 75);

    // ---- page "Spells & Items" ------------------------------------------------------------------
    tsSpells = Make<TTabSheet>(this, nullptr, "tsSpells");
    tsSpells->SetPageControl(PageControl1);
    tsSpells->SetCaption("Spells && Items");
    lSpellBook = MakeLabel(this, tsSpells, "lSpellBook", 16, 24, "Spell Book", true);
    lInventory = MakeLabel(this, tsSpells, "lInventory", 328, 24, "Inventory", true);
    // Each list has its own set of 32 × 32 icons. Both sets must exist before the loop below,
    // which hands them to the lists.
    ilSpells = Make<TImageList>(this, nullptr, "ilSpells");
    ilSpells->SetSize(32, 32);
    ilInventory = Make<TImageList>(this, nullptr, "ilInventory");
    ilInventory->SetSize(32, 32);
    TListView** apLists[2] = { &lvSpells, &lvInventory };
    const char* aszLists[2] = { "lvSpells", "lvInventory" };
    for (int i = 0; i < 2; ++i) {
        TListView* pList = Make<TListView>(this, tsSpells, aszLists[i]);
        // The lists stand side by side, from 16 to 297 and from 328 to 609, under headings with
        // the same left edges.
        pList->SetBounds(i == 0 ? 16 : 328, 48, 281, 297);
        pList->SetColor(clBtnFace);
        pList->ViewStyle = vsReport;
        pList->GridLines = true;
        pList->RowSelect = true;
        // Sorting goes by item data and text and asks OnCompare for the order. Both lists share
        // one handler, which can tell them apart by Sender.
        pList->SortType = stBoth;
        pList->SetSmallImages(i == 0 ? ilSpells : ilInventory);
        pList->OnCompare = [this](TObject* Sender, TListItem* Item1, TListItem* Item2, int Data,
                               int& Compare) { ListViewCompare(Sender, Item1, Item2, Data, Compare); };
        *apLists[i] = pList;
    }
    // lvSpells: icon, level (centred, default width), name. lvInventory: icon, name, quantity.
    lvSpells->AddColumn()->SetWidth(33);
    lvSpells->AddColumn()->SetAlignment(taCenter);
    lvSpells->AddColumn()->SetWidth(140);
    lvInventory->AddColumn()->SetWidth(33);
    lvInventory->AddColumn()->SetWidth(140);
    TListColumn* pQuantity = lvInventory->AddColumn();
    pQuantity->SetAlignment(taCenter);
    pQuantity->SetWidth(60);
    // Comes after the four pages are attached, so the window opens on the character page.
    PageControl1->SetActivePage(tsCharacterInfo);

    sbFrame = Make<TStatusBar>(this, this, "sbFrame");
    sbFrame->SetHeight(19);
    sbFrame->SetAlign(alBottom);
    // The bar shows one plain text instead of separate panels.
    sbFrame->SimplePanel = true;

    // ---- glyphs, actions and the menu -----------------------------------------------------------
    ilFrame = Make<TImageList>(this, nullptr, "ilFrame");
    ilFrame->SetSize(16, 16);
    // Images are added in number order, so the image index equals the glyph number that the
    // actions below pass. A new glyph needs a higher limit here as well as a case in DrawGlyph.
    for (int i = 0; i < 9; ++i) {
        TBitmap glyph;
        DrawGlyph(glyph, i);
        ilFrame->Add(&glyph);
    }

    alFrame = Make<TActionList>(this, nullptr, "alFrame");
    // The actions' image numbers refer to this list; the menu gets the same list below, so a
    // number means the same picture in both.
    alFrame->SetImages(ilFrame);
    // Created disabled, like the save actions: neither the key nor a menu item can run it until
    // something enables it.
    actNew = MakeAction(
        this, alFrame, "actNew", "&New", ShortCut('N', scCtrl), 3, false, "New|Create a new file.");
    actOpen = MakeAction(
        this, alFrame, "actOpen", "&Open", ShortCut('O', scCtrl), 4, true, "Open|Open an existing file.");
    actSave = MakeAction(
        this, alFrame, "actSave", "&Save", ShortCut('S', scCtrl), 5, false, "Save|Save the current file.");
    actSaveAs = MakeAction(this, alFrame, "actSaveAs", "Save &As", 0, 8, false,
        "Save As|Save the current file under a new name.");
    actClose = MakeAction(this, alFrame, "actClose", "&Close", 0, 6, true, "Close|Close the current file.");
    actCopy = MakeAction(this, alFrame, "actCopy", "&Copy", 0, 0, true,
        "Copy|Copy the selected region and place it on the clipboard.");
    actCut = MakeAction(this, alFrame, "actCut", "Cu&t", 0, 1, true,
        "Cut|Remove the selected region and place it on the clipboard.");
    actPaste = MakeAction(this, alFrame, "actPaste", "&Paste", 0, 2, true,
        "Paste|Paste the contents of the clipboard to the insertion point.");
    // No image, hence -1. The Alt+X key belongs to this action.
    actExit = MakeAction(this, alFrame, "actExit", "E&xit", ShortCut('X', scAlt), -1, true,
        "Exit|Close any open files and exit the application.");
    actOptions = MakeAction(this, alFrame, "actOptions", "Op&tions", 0, -1, true, "Application Options");
    actPrint = MakeAction(
        this, alFrame, "actPrint", "&Print", ShortCut('P', scCtrl), 7, true, "Print|Prints this file.");
    // Shares glyph 8 with actSaveAs, and both end in actSaveAsTextExecute; this one goes there
    // directly, without setting the dialog's folder and filter.
    actSaveAsText = MakeAction(this, alFrame, "actSaveAsText", "actSaveAsText", 0, 8, false,
        "Save As Text|Save Character's Info to a Text File");
    // The actions carry the handlers, so a menu item and a shortcut reach the same method, and
    // disabling the action stops both.
    actNew->OnExecute = [this](TObject* Sender) { actNewExecute(Sender); };
    actOpen->OnExecute = [this](TObject* Sender) { actOpenExecute(Sender); };
    actSave->OnExecute = [this](TObject* Sender) { actSaveExecute(Sender); };
    actSaveAs->OnExecute = [this](TObject* Sender) { actSaveAsExecute(Sender); };
    actClose->OnExecute = [this](TObject* Sender) { actCloseExecute(Sender); };
    actExit->OnExecute = [this](TObject* Sender) { actExitExecute(Sender); };
    actOptions->OnExecute = [this](TObject* Sender) { actOptionsExecute(Sender); };
    actPrint->OnExecute = [this](TObject* Sender) { actPrintExecute(Sender); };
    actSaveAsText->OnExecute = [this](TObject* Sender) { actSaveAsTextExecute(Sender); };

    mmFrame = Make<TMainMenu>(this, nullptr, "mmFrame");
    mmFrame->SetImages(ilFrame);
    miFile = MakeItem(this, mmFrame->Items(), "miFile", nullptr, "&File");
    // Made but hidden, so the component keeps its place in the form's order while the menu starts
    // with Open.
    miFileNew = MakeItem(this, miFile, "miFileNew", actNew, "", false);
    miFileOpen = MakeItem(this, miFile, "miFileOpen", actOpen);
    miFileSeparator1 = MakeItem(this, miFile, "miFileSeparator1", nullptr, "-");
    miFileSave = MakeItem(this, miFile, "miFileSave", actSave, "", false);
    miFileSaveAs = MakeItem(this, miFile, "miFileSaveAs", actSaveAs);
    miFileSeparator2 = MakeItem(this, miFile, "miFileSeparator2", nullptr, "-");
    miFilePrint = MakeItem(this, miFile, "miFilePrint", actPrint);
    miFileSeparator3 = MakeItem(this, miFile, "miFileSeparator3", nullptr, "-");
    miFileClose = MakeItem(this, miFile, "miFileClose", actClose);
    // Hidden together with the options item below it; left visible, it would stand next to the
    // following separator and draw two lines in a row between Close and Exit.
    miFileSeparator4 = MakeItem(this, miFile, "miFileSeparator4", nullptr, "-", false);
    miFileOptions = MakeItem(this, miFile, "miFileOptions", actOptions, "", false);
    miFileSeparator5 = MakeItem(this, miFile, "miFileSeparator5", nullptr, "-");
    miFileExit = MakeItem(this, miFile, "miFileExit", actExit);
    // The resource gives the File menu Alt+X too; a submenu's own shortcut is not bound, so
    // Alt+X stays actExit's alone.
    miFile->SetShortCut(ShortCut('X', scAlt));
    // The menu is attached once it is complete.
    SetMenu(mmFrame);

    dlgOpen = Make<TOpenDialog>(this, nullptr, "dlgOpen");
    // A name that does not exist is turned down in the dialog, before the program tries to open
    // it.
    dlgOpen->Options = ofHideReadOnly | ofFileMustExist | ofEnableSizing;
    dlgSaveAs = Make<TSaveDialog>(this, nullptr, "dlgSaveAs");
    // The dialog asks before an existing file is replaced. The export relies on this, since it
    // renames its temporary file over the target without a question of its own.
    dlgSaveAs->Options = ofOverwritePrompt | ofHideReadOnly | ofEnableSizing;
    PrintDialog = Make<TPrintDialog>(this, nullptr, "PrintDialog");
}
