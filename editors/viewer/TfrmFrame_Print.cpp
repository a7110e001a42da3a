// The printout of the character sheet: the first page (identity, classes, armour class, hit
// points, scores, bonuses, statistics, saving throws, thief skills, portrait), the inventory
// pages, then the class texts and the spell list.
//
// Positions are millimetres from the top left of the printable area, turned into device pixels
// per axis (x_px = trunc(x_mm × HORZRES / HORZSIZE)); every text is "Arial" 12 points (two
// captions 10), its top at y; rows are 5 mm apart. The printout reads only what the window shows
// and changes nothing in it.
#include <cmath>

#include "TfrmFrame.h"

namespace {

// The label and value lists of a block.
struct SBlock {
    // The two lists run in parallel: Add puts one entry in each, so index i pairs a label with its
    // value. PrintLabelledBlock empties both lists, which is why a new block is built for each
    // printed group.
    TStringList labels;
    TStringList values;
    void Add(const AnsiString& sLabel, const AnsiString& sValue)
    {
        labels.Add(sLabel);
        values.Add(sValue);
    }
};

// Only '\n' is dropped, so a caption that the window breaks over several lines is printed and
// measured as a single row.
AnsiString WithoutLineFeeds(const AnsiString& s)
{
    AnsiString sOut;
    for (int i = 0; i < s.GetLength(); ++i)
        if (s[i] != '\n')
            sOut += s[i];
    return sOut;
}

} // namespace

// Must run before Px, Py or any use of m_nWidthMM and m_nHeightMM, because it sets the values they
// rest on. With HORZRES 4700 and HORZSIZE 200 the scale is 23.5 pixels per millimetre; without the
// cast the integer division would give 23. A size that isn't positive gives a scale of 1.0 instead
// of a division by zero.
void TfrmFrame::ReadDeviceCaps(TPrinter* pPrinter)
{
    TCanvas* hDC = pPrinter->Handle();
    m_nWidthMM = GetDeviceCaps(hDC, HORZSIZE);
    m_nHeightMM = GetDeviceCaps(hDC, VERTSIZE);
    m_dScaleX = m_nWidthMM > 0 ? static_cast<double>(GetDeviceCaps(hDC, HORZRES)) / m_nWidthMM : 1.0;
    m_dScaleY = m_nHeightMM > 0 ? static_cast<double>(GetDeviceCaps(hDC, VERTRES)) / m_nHeightMM : 1.0;
}

// The fraction is cut off, not rounded: at 23.5 pixels per millimetre, 77.5 mm is 1821.25 and
// becomes 1821.
int TfrmFrame::Px(double dMM) const
{
    return static_cast<int>(std::trunc(dMM * m_dScaleX));
}

int TfrmFrame::Py(double dMM) const
{
    return static_cast<int>(std::trunc(dMM * m_dScaleY));
}

// Draws on the current page, so it is called again after every NewPage. Rectangle also fills its
// inside with the canvas's brush, so the frame has to come before the page's text.
void TfrmFrame::PageFrame(TPrinter* pPrinter)
{
    pPrinter->Canvas()->Rectangle(1, 1, pPrinter->PageWidth() - 1, pPrinter->PageHeight() - 1);
}

// Takes device pixels, not millimetres; callers convert with Px and Py. The alignment is set on
// every call, so a text never inherits that of the one before. It decides what x means: the left
// edge, the centre or the right edge of the text.
void TfrmFrame::TextAt(TPrinter* pPrinter, int x, int y, unsigned nAlign, const AnsiString& sText)
{
    SetTextAlign(pPrinter->Handle(), nAlign | TA_TOP);
    pPrinter->Canvas()->TextOut(x, y, sText);
}

void TfrmFrame::LineMM(TPrinter* pPrinter, double x1, double y1, double x2, double y2)
{
    pPrinter->Canvas()->MoveTo(Px(x1), Py(y1));
    pPrinter->Canvas()->LineTo(Px(x2), Py(y2));
}

// On success the job is closed at the end of PrintClassTextsAndSpells, not here, so that call has
// to stay last. The first page uses the page that BeginDoc opens, while the two later steps each
// start with NewPage.
void TfrmFrame::actPrintExecute(TObject*)
{
    if (!PrintDialog->Execute())
        return;
    TPrinter* pPrinter = Printer();
    TFont* pFont = pPrinter->Canvas()->Font();
    pFont->SetName("Arial");
    pFont->SetSize(12);
    pFont->SetStyle(0);
    pFont->SetColor(clBlack);
    pPrinter->BeginDoc();
    try {
        ReadDeviceCaps(pPrinter);
        PageFrame(pPrinter);
        PrintFirstPage(pPrinter);
        PrintInventory(pPrinter);
        PrintClassTextsAndSpells(pPrinter);
    } catch (...) {
        // The job ends with what was drawn; the error is reported by the caller.
        if (pPrinter->Printing())
            pPrinter->EndDoc();
        throw;
    }
}

// Labels are left-aligned at x, and values are right-aligned on a common edge 10 mm plus the
// widest value beyond the widest label. At 24 pixels per millimetre, x = 10, a widest label of 400
// pixels and a widest value of 300 give 240 + 400 + 240 + 300 = 1180. Both lists are empty on
// return.
void TfrmFrame::PrintLabelledBlock(
    TPrinter* pPrinter, TStringList* pLabels, TStringList* pValues, int x, int y)
{
    ReadDeviceCaps(pPrinter);
    TCanvas* pCanvas = pPrinter->Canvas();
    int nWidestLabel = 0;
    // The head of the list is deleted after each row, so entry 0 is the next label and i counts
    // rows only.
    for (int i = 0; pLabels->Count() > 0; ++i) {
        const AnsiString sLabel = WithoutLineFeeds(pLabels->Strings(0));
        TextAt(pPrinter, Px(x), Py(y + 5 * i), TA_LEFT, sLabel);
        const int nWidth = pCanvas->TextWidth(sLabel);
        if (nWidth > nWidestLabel)
            nWidestLabel = nWidth;
        pLabels->Delete(0);
    }
    // All values are measured before the first is drawn, since the right edge depends on the
    // widest one and the drawing loop deletes them.
    int nWidestValue = 0;
    for (int i = 0; i < pValues->Count(); ++i) {
        const int nWidth = pCanvas->TextWidth(pValues->Strings(i));
        if (nWidth > nWidestValue)
            nWidestValue = nWidth;
    }
    const int nRight
        = static_cast<int>(std::trunc(x * m_dScaleX + nWidestLabel + 10 * m_dScaleX + nWidestValue));
    for (int i = 0; pValues->Count() > 0; ++i) {
        TextAt(pPrinter, nRight, Py(y + 5 * i), TA_RIGHT, pValues->Strings(0));
        pValues->Delete(0);
        SetTextAlign(pPrinter->Handle(), TA_LEFT | TA_TOP);
    }
}

// Every position is fixed, so blocks do not push each other down: a block with more rows needs the
// positions below it moved by hand. The right-hand column starts at W / 2 in whole millimetres,
// for example 101 for a width of 203.
void TfrmFrame::PrintFirstPage(TPrinter* pPrinter)
{
    TCanvas* pCanvas = pPrinter->Canvas();
    const int W = m_nWidthMM;
    {
        SBlock block;
        block.Add(lName->Caption() + ":", eName->Text());
        block.Add(lAlign->Caption() + ":", eAlign->Text());
        PrintLabelledBlock(pPrinter, &block.labels, &block.values, 10, 10);
    }
    {
        SBlock block;
        block.Add(lRace->Caption() + ":", eRace->Text());
        block.Add(lGender->Caption() + ":", eGender->Text());
        PrintLabelledBlock(pPrinter, &block.labels, &block.values, 110, 10);
    }
    TextAt(pPrinter, Px(10), Py(25), TA_LEFT, lClassType->Caption());
    TPanel* apPanels[3] = { pClass1, pClass2, pClass3 };
    TLabel* apClass[3] = { lClass1, lClass2, lClass3 };
    // Rows lie at 30, 35 and 40 mm. A class whose panel is hidden leaves its row empty; the later
    // ones do not move up.
    for (int k = 0; k < 3; ++k) {
        if (!apPanels[k]->Visible())
            continue;
        const int y = Py(25 + 5 * (k + 1));
        TextAt(pPrinter, Px(15), y, TA_LEFT, Lang("Class") + ":");
        TextAt(pPrinter, Px(90), y, TA_LEFT, Lang("Level") + ":");
        TextAt(pPrinter, Px(125), y, TA_LEFT, Lang("XP") + ":");
        TextAt(pPrinter, Px(30), y, TA_LEFT, apClass[k]->Caption());
        TextAt(pPrinter, Px(110), y, TA_LEFT, ClassLevel[k]);
        TextAt(pPrinter, Px(135), y, TA_LEFT, ClassXP[k]);
        if (k == 1)
            LineMM(pPrinter, 10, 30, 135, 30);
    }

    // Armour class: a shield with the value over a divider and the caption under it.
    TextAt(pPrinter, Px(30), Py(66), TA_CENTER, lArmor->Caption());
    // The outline is a triangle with its point at (30, 75), so x = 30 is the centre line for both
    // the caption and the value.
    pCanvas->MoveTo(Px(15), Py(55));
    pCanvas->LineTo(Px(45), Py(55));
    pCanvas->LineTo(Px(30), Py(75));
    pCanvas->LineTo(Px(15), Py(55));
    TextAt(pPrinter, Px(30), Py(57.5), TA_CENTER, eArmor->Text());
    // At y = 65, halfway between 55 and 75, the sloping sides stand at 22.5 and 37.5, so the
    // divider ends on the outline.
    LineMM(pPrinter, 22.5, 65, 37.5, 65);

    // Hit points in their box.
    pCanvas->Rectangle(Px(62), Py(55), Px(93), Py(75));
    pCanvas->Font()->SetSize(10);
    // 77.5 is the middle of the box, which runs from 62 to 93. Size 10 holds for these two
    // captions only; it must go back to 12 before the value, because the later pages print with
    // whatever size is left on the canvas.
    TextAt(pPrinter, Px(77.5), Py(56), TA_CENTER, Lang("Total"));
    TextAt(pPrinter, Px(77.5), Py(60), TA_CENTER, lHitPoints->Caption());
    pCanvas->Font()->SetSize(12);
    TextAt(pPrinter, Px(77.5), Py(65), TA_CENTER, eHitPointsMax->Text());
    TextAt(pPrinter, Px(105), Py(65), TA_LEFT, lTHACO->Caption() + "   " + eTHACO->Text());

    {
        SBlock block;
        TLabel* apLabels[6] = { lSTR, lDEX, lCON, lINT, lWIS, lCHR };
        TEdit* apEdits[6] = { eSTR, eDEX, eCON, eINT, eWIS, eCHR };
        for (int i = 0; i < 6; ++i)
            block.Add(apLabels[i]->Caption(), apEdits[i]->Text());
        PrintLabelledBlock(pPrinter, &block.labels, &block.values, 15, 85);
    }
    TextAt(pPrinter, Px(15), Py(80), TA_LEFT, lAbilityScores->Caption());
    {
        SBlock block;
        // The ability's caption is added to each bonus it governs: with captions "Hit" and "STR"
        // the label reads "Hit (STR)".
        const AnsiString sSTR = " (" + lSTR->Caption() + ")";
        const AnsiString sDEX = " (" + lDEX->Caption() + ")";
        block.Add(lHit->Caption() + sSTR, eHit->Text());
        block.Add(lDamage->Caption() + sSTR, eDamage->Text());
        block.Add(lOpenDoors->Caption() + sSTR, eOpenDoors->Text());
        block.Add(lWeightAllowance->Caption() + sSTR, eWeightAllowance->Text());
        block.Add(lMissile->Caption() + sDEX, eMissile->Text());
        block.Add(lReactionAdjust->Caption() + sDEX, eReactionAdjust->Text());
        block.Add(lReaction->Caption() + " (" + lCHR->Caption() + ")", eReaction->Text());
        PrintLabelledBlock(pPrinter, &block.labels, &block.values, W / 2, 85);
    }
    TextAt(pPrinter, Px(W / 2), Py(80), TA_LEFT, lAbilityScoreBonuses->Caption());
    LineMM(pPrinter, 15, 85, W - 15, 85);

    TextAt(pPrinter, Px(15), Py(125), TA_LEFT, lStats->Caption());
    {
        SBlock block;
        block.Add(lNumberAttacks->Caption(), eNumberAttacks->Text());
        block.Add(lLore->Caption(), eLore->Text());
        block.Add(lMagicResistance->Caption(), eMagicResistance->Text());
        PrintLabelledBlock(pPrinter, &block.labels, &block.values, 15, 130);
    }
    TextAt(pPrinter, Px(W / 2), Py(125), TA_LEFT, lSavingThrows->Caption());
    {
        SBlock block;
        block.Add(lDeath->Caption(), eDeath->Text());
        block.Add(lWand->Caption(), eWand->Text());
        block.Add(lPoly->Caption(), ePoly->Text());
        block.Add(lBreath->Caption(), eBreath->Text());
        block.Add(lSpells->Caption(), eSpells->Text());
        PrintLabelledBlock(pPrinter, &block.labels, &block.values, W / 2, 130);
    }
    LineMM(pPrinter, 15, 130, W - 15, 130);
    {
        SBlock block;
        block.Add(lOpenLocks->Caption(), eOpenLocks->Text());
        block.Add(lFindTraps->Caption(), eFindTraps->Text());
        block.Add(lPickPockets->Caption(), ePickPockets->Text());
        block.Add(lMoveSilently->Caption(), eMoveSilently->Text());
        block.Add(lHideInShadows->Caption(), eHideInShadows->Text());
        block.Add(lDetectIllusions->Caption(), eDetectIllusions->Text());
        block.Add(lSetTraps->Caption(), eSetTraps->Text());
        block.Add(lBackstab->Caption(), eBackstab->Text());
        PrintLabelledBlock(pPrinter, &block.labels, &block.values, 15, 165);
    }
    TextAt(pPrinter, Px(15), Py(160), TA_LEFT, lThiefSkills->Caption());
    LineMM(pPrinter, 15, 165, 100, 165);

    // The portrait, 50 mm high in its proportions, in a one-pixel frame.
    const TGraphic* pGraphic = iPortrait->Picture()->Graphic();
    // The checks also guard the division by the picture's height below.
    if (iPortrait->Visible() && pGraphic && !pGraphic->Empty()) {
        // The width follows from the fixed height: a picture of 110 by 170 pixels becomes 50 × 110
        // / 170, about 32.4 mm wide.
        const double dWidthMM = 50.0 * pGraphic->Width() / pGraphic->Height();
        const int nLeft = Px(160);
        const int nTop = Py(25);
        const int nRight = static_cast<int>(std::trunc(dWidthMM * m_dScaleX + nLeft));
        const int nBottom = static_cast<int>(std::trunc(50.0 * m_dScaleY + nTop));
        // The frame is drawn before the picture, since Rectangle fills its inside and would
        // otherwise cover it.
        pCanvas->Rectangle(nLeft - 1, nTop - 1, nRight + 2, nBottom + 2);
        pCanvas->StretchDraw(Rect(nLeft, nTop, nRight, nBottom), pGraphic);
    }
}

// The columns are placed from the printed width of the "Quantity" heading, turned from pixels back
// into millimetres. A heading of 240 pixels at 24 pixels per millimetre is 10 mm wide, which
// centres the quantities on 20 and starts the items at 40.
void TfrmFrame::PrintInventory(TPrinter* pPrinter)
{
    TCanvas* pCanvas = pPrinter->Canvas();
    const double dQuantityWidth = pCanvas->TextWidth(Lang("Quantity"));
    const double dQuantityCentre = 15 + dQuantityWidth / (2 * m_dScaleX);
    const double dItemX = 15 + dQuantityWidth / m_dScaleX + 15;
    auto headings = [&](const AnsiString& sTitle) {
        TextAt(pPrinter, Px(10), Py(10), TA_LEFT, sTitle);
        TextAt(pPrinter, Px(15), Py(20), TA_LEFT, Lang("Quantity"));
        TextAt(pPrinter, Px(dItemX), Py(20), TA_LEFT, Lang("Item"));
        LineMM(pPrinter, 10, 15, m_nWidthMM, 15);
        LineMM(pPrinter, 15, 25, dItemX + 100, 25);
    };
    pPrinter->NewPage();
    PageFrame(pPrinter);
    headings(Lang("Inventory"));
    int nOffset = 0;
    for (int i = 0; i < lvInventory->ItemCount(); ++i) {
        // Subitem 0 is printed as the item and subitem 1 as its quantity, the reverse of their
        // order on paper. A row with fewer subitems gets blanks.
        const TStringList* pSub = lvInventory->Item(i)->SubItems();
        TextAt(pPrinter, Px(dQuantityCentre), Py(30 + nOffset), TA_CENTER,
            pSub->Count() > 1 ? (*pSub)[1] : AnsiString());
        TextAt(
            pPrinter, Px(dItemX), Py(30 + nOffset), TA_LEFT, pSub->Count() > 0 ? (*pSub)[0] : AnsiString());
        nOffset += 5;
        // Tests the position of the next row. On a page 280 mm high the last row stands at 270:
        // the offset then becomes 245, and 270 < 275 starts a new page.
        if (m_nHeightMM - 10 < 30 + nOffset) {
            pPrinter->NewPage();
            PageFrame(pPrinter);
            headings(Lang("InventoryCont"));
            nOffset = 0;
        }
    }
}

void TfrmFrame::PrintClassTextsAndSpells(TPrinter* pPrinter)
{
    pPrinter->NewPage();
    PageFrame(pPrinter);
    const int nWidth = static_cast<int>(std::trunc(185 * m_dScaleX));
    double y = 10;
    // PrintWrappedText returns the y of the row below its last line, so adding 5 leaves one blank
    // row before the next text.
    y = PrintWrappedText(mAbilities1->Text(), pPrinter, 10, y, nWidth) + 5;
    if (pClass2->Visible()) {
        y = PrintWrappedText(mAbilities2->Text(), pPrinter, 10, y, nWidth) + 5;
        if (pClass3->Visible())
            y = PrintWrappedText(mAbilities3->Text(), pPrinter, 10, y, nWidth) + 5;
    }
    y += 5;
    PrintSpellList(pPrinter, 10, y);
    pPrinter->EndDoc();
}

// Fills lines greedily. sRest is the text not yet split, sWord the word waiting to be placed and
// sLine the line being built. The result is the y below the last line, or y unchanged when the
// text is blank.
double TfrmFrame::PrintWrappedText(
    const AnsiString& sText, TPrinter* pPrinter, double x, double y, int nWidth)
{
    TCanvas* pCanvas = pPrinter->Canvas();
    AnsiString sRest;
    {
        const AnsiString sTrimmed = Trim(sText);
        for (int i = 0; i < sTrimmed.GetLength(); ++i)
            if (sTrimmed[i] != '\r')
                sRest += sTrimmed[i];
    }
    AnsiString sLine;
    AnsiString sWord;
    bool bDone = false;
    for (;;) {
        // a. A line is printed when the text is done, when it ends in a line feed, or when the
        // next word would reach the width. A word that reaches the width alone goes on a line of
        // its own.
        if (bDone || sLine.Find('\n') >= 0 || pCanvas->TextWidth(sLine + sWord) >= nWidth) {
            if (!sLine.IsEmpty()) {
                const int nFeed = sLine.Find('\n');
                if (nFeed >= 0)
                    sLine.Delete(nFeed, 1);
                TextAt(pPrinter, Px(x), Py(y), TA_LEFT, sLine);
                sLine = "";
                y += 5;
                if (bDone)
                    return y;
                // The word that did not fit is still in sWord and is now tested against an empty
                // line.
                continue;
            }
            if (bDone)
                return y;
        }
        // b. The word joins the line.
        sLine += sWord;
        sWord = "";
        // c.-e. The next word, with the blank or line feed that ends it.
        if (sRest.IsEmpty()) {
            // No word is pending at this point, since the last one has just joined the line; the
            // next pass prints that line and returns.
            bDone = true;
            continue;
        }
        const int nBlank = sRest.Find(' ');
        const int nFeed = sRest.Find('\n');
        if (nBlank < 0 && nFeed < 0) {
            sWord = sRest;
            sRest = "";
            continue;
        }
        // The nearer of the two separators ends the word and stays attached to it. In "ab\ncd ef"
        // the feed is at 2 and the blank at 5, so the word is "ab\n" and "cd ef" remains. Two
        // feeds in a row make a word of just "\n", which prints as an empty line.
        int nEnd = nBlank < 0 ? nFeed : (nFeed < 0 ? nBlank : (nBlank < nFeed ? nBlank : nFeed));
        sWord = sRest.Left(nEnd + 1);
        sRest = sRest.Mid(nEnd + 1);
    }
}

// Columns are spaced by heading widths. With x = 10 and headings 10 and 20 mm wide, the levels are
// centred on 20, "Memorized" starts at 40 and the spells at 75.
void TfrmFrame::PrintSpellList(TPrinter* pPrinter, double x, double y)
{
    TCanvas* pCanvas = pPrinter->Canvas();
    const double dLevelWidth = pCanvas->TextWidth(Lang("Level"));
    const double dMemorizedWidth = pCanvas->TextWidth(Lang("Memorized"));
    const double dLevelX = x + 5;
    const double dLevelCentre = dLevelX + dLevelWidth / (2 * m_dScaleX);
    const int nMemorizedX = static_cast<int>(std::trunc(dLevelWidth / m_dScaleX + dLevelX + 15));
    const int nSpellX = static_cast<int>(std::trunc(dMemorizedWidth / m_dScaleX + nMemorizedX + 15));
    auto headings = [&](double dY) {
        TextAt(pPrinter, Px(dLevelX), Py(dY), TA_LEFT, Lang("Level"));
        TextAt(pPrinter, Px(nMemorizedX), Py(dY), TA_LEFT, Lang("Memorized"));
        TextAt(pPrinter, Px(nSpellX), Py(dY), TA_LEFT, Lang("Spell"));
    };

    TextAt(pPrinter, Px(x), Py(y), TA_LEFT, Lang("SpellsList"));
    LineMM(pPrinter, x, y + 5, m_nWidthMM, y + 5);
    headings(y + 10);
    LineMM(pPrinter, dLevelX, y + 15, nSpellX + 100, y + 15);

    double dBase = y + 22.5;
    double dOffset = 0.0;
    const int nCount = lvSpells->ItemCount();
    auto sub = [this](int nRow, int n) {
        const TStringList* pSub = lvSpells->Item(nRow)->SubItems();
        return pSub->Count() > n ? (*pSub)[n] : AnsiString();
    };
    for (int i = 0; i < nCount; ++i) {
        TextAt(pPrinter, Px(dLevelCentre), Py(dBase + dOffset), TA_CENTER, IntToStr(StrToInt(sub(i, 0))));
        TextAt(pPrinter, Px(nSpellX), Py(dBase + dOffset), TA_LEFT, sub(i, 1));
        // A line to write on, as wide as the "Memorized" heading: nSpellX lies 15 mm beyond that
        // heading's end.
        LineMM(pPrinter, nMemorizedX, dBase + dOffset + 5, nSpellX - 15, dBase + dOffset + 5);
        dOffset += 7.5;
        // A change of level adds an empty row: two spells of one level and one of the next stand
        // at offsets 0, 7.5 and 22.5. The bounds test comes first so that the row after the last
        // is not read.
        if (i + 1 < nCount && sub(i + 1, 0) != sub(i, 0))
            dOffset += 7.5;
        if (dBase + dOffset > m_nHeightMM - 15) {
            pPrinter->NewPage();
            PageFrame(pPrinter);
            TextAt(pPrinter, Px(10), Py(10), TA_LEFT, Lang("SpellsListCont"));
            LineMM(pPrinter, 10, 15, m_nWidthMM, 15);
            headings(20);
            LineMM(pPrinter, dLevelX, 25, nSpellX + 100, 25);
            // As on the first page of the list, the rows start 7.5 mm below the rule under the
            // headings. Resetting the offset also drops a level gap that was just added.
            dBase = 32.5;
            dOffset = 0.0;
        }
    }
}
