// DollPartsAnimation: an animation object whose paper-doll parts (0x00 body, 0x10 weapon, 0x20
// shield, 0x30 helmet) are what a test sets: a picture name (empty: no such part) and a range
// palette or none; with the part pictures the paper doll draws ("<name>INV" halves and a PLT).
// Everything else is the base class's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BamBuilder.h"
#include "CAnimationBase.h"
#include "CPltWriter.h"
#include "CVidPalette.h"
#include "stream/CWriteStream.h"

class DollPartsAnimation : public CAnimationBase {
public:
    DollPartsAnimation()
    {
        for (auto& p : m_apPalettes) {
            p = std::make_unique<CVidPalette>(CVidPalette::TYPE_RANGE);
        }
    }
    CVidPalette* GetPartPalette(BYTE part) override
    {
        const int n = part >> 4;
        return n < 4 && m_abRange[n] ? m_apPalettes[n].get() : nullptr;
    }
    CString GetPartResRef(BYTE part) override
    {
        const int n = part >> 4;
        return n < 4 ? m_asNames[n] : CString();
    }
    // Colour nColor in range nRange of every part's palette.
    void SetColor(BYTE nRange, BYTE nColor)
    {
        for (auto& p : m_apPalettes) {
            p->m_rangeColors[nRange] = nColor;
        }
    }

    // A frame of one colour index.
    static BamFrameSpec Frame(WORD nWidth, WORD nHeight, BYTE nIndex)
    {
        BamFrameSpec frame;
        frame.nWidth = nWidth;
        frame.nHeight = nHeight;
        frame.aPixels.assign(static_cast<size_t>(nWidth) * nHeight, nIndex);
        return frame;
    }
    // A part's picture: sequence 0, frame 0 the upper half (colour index nUpper), frame 2 the
    // lower half (nLower), 128 by 80 each.
    static std::vector<BYTE> PartBam(BYTE nUpper, BYTE nLower)
    {
        BamBuilder bam;
        bam.SetRleIndex(0);
        bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 5));
        const WORD nUp = bam.AddFrame(Frame(128, 80, nUpper));
        const WORD nSpare = bam.AddFrame(Frame(1, 1, 0));
        const WORD nDown = bam.AddFrame(Frame(128, 80, nLower));
        bam.AddSequence({ nUp, nSpare, nDown });
        return bam.Bam();
    }
    // A PLT picture of nWidth by nHeight: intensity 100 of range 0 everywhere.
    static std::vector<BYTE> PartPlt(DWORD nWidth = 8, DWORD nHeight = 8)
    {
        std::vector<BYTE> aPixels;
        for (DWORD n = 0; n < nWidth * nHeight; n++) {
            aPixels.push_back(100);
            aPixels.push_back(0);
        }
        CWriteStream out;
        std::string sError;
        EXPECT_TRUE(CPltWriter::Write(nWidth, nHeight, aPixels.data(), out, sError)) << sError;
        return out.Buffer();
    }

    CString m_asNames[4];
    BOOL m_abRange[4] = { TRUE, TRUE, TRUE, TRUE };
    std::unique_ptr<CVidPalette> m_apPalettes[4];
};
