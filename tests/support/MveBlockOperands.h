// Operands of one movie block for a coding in one of its layouts, drawn from a seeded generator:
// the data the video decoders read for that block. Shared by the decoders' fuzz seeds and their
// benchmark.
#pragma once

#include <random>
#include <vector>

#include "PlTypes.h"

// Motion operands: anywhere in their tables, or (for small frames) only motions that stay inside
// the frame: table A's forward entries, table B's (0, 0) and a coding-5 motion of (0, 0).
enum class MveMotion { ANY, INSIDE };

// One block's operands for a coding at 8 or 16 bits; nLayout picks among the coding's layouts
// by the order (or bit 15) of the colours that choose them. Motion bytes of true colour go to
// motion.
inline void MveBlockOperands(int nCoding, int nLayout, bool bTrueColour, MveMotion eMotion, std::mt19937& random,
    std::vector<BYTE>& out, std::vector<BYTE>& motion)
{
    auto byte = [&] { return static_cast<BYTE>(random()); };
    // A colour that is "low" (first ≤ second; bit 15 clear) or "high".
    auto colour = [&](bool bHigh) {
        if (bTrueColour) {
            const WORD w = static_cast<WORD>((random() & 0x7FFF) | (bHigh ? 0x8000 : 0));
            out.push_back(static_cast<BYTE>(w));
            out.push_back(static_cast<BYTE>(w >> 8));
        } else {
            out.push_back(bHigh ? static_cast<BYTE>(0x80 | random()) : static_cast<BYTE>(random() & 0x7F));
        }
    };
    // The pair that chooses a layout: at 8 bits the first colour above the second for the
    // alternative layout and below it otherwise; in true colour bit 15 of the first.
    auto pair = [&](bool bAlternative) {
        if (bTrueColour) {
            colour(bAlternative);
            colour(false);
        } else {
            colour(bAlternative);
            colour(!bAlternative);
        }
    };
    auto bytes = [&](int n) {
        for (int i = 0; i < n; i++) {
            out.push_back(byte());
        }
    };
    switch (nCoding) {
    case 2:
    case 3:
    case 4:
        if (eMotion == MveMotion::ANY) {
            (bTrueColour ? motion : out).push_back(byte());
        } else {
            (bTrueColour ? motion : out).push_back(nCoding == 4 ? 0x88 : static_cast<BYTE>(random() % 56));
        }
        break;
    case 5:
        for (int i = 0; i < 2; i++) {
            out.push_back(eMotion == MveMotion::ANY ? static_cast<BYTE>(static_cast<int>(random() % 32) - 16) : 0);
        }
        break;
    case 7:
        pair(nLayout == 1);
        bytes(nLayout == 1 ? 2 : 8);
        break;
    case 8:
        if (nLayout == 0) {
            for (int q = 0; q < 4; q++) {
                pair(false);
                bytes(2);
            }
        } else {
            pair(true);
            bytes(4);
            pair(nLayout == 2);
            bytes(4);
        }
        break;
    case 9:
        pair((nLayout & 2) != 0);
        pair((nLayout & 1) != 0);
        bytes(nLayout == 0 ? 16 : nLayout == 1 ? 4 : 8);
        break;
    case 10:
        if (nLayout == 0) {
            for (int q = 0; q < 4; q++) {
                pair(false);
                pair(false);
                bytes(4);
            }
        } else {
            pair(true);
            pair(false);
            bytes(8);
            pair(nLayout == 2);
            pair(false);
            bytes(8);
        }
        break;
    case 11:
        bytes(bTrueColour ? 128 : 64);
        break;
    case 12:
        bytes(bTrueColour ? 32 : 16);
        break;
    case 13:
        bytes(bTrueColour ? 8 : 4);
        break;
    case 14:
        bytes(bTrueColour ? 2 : 1);
        break;
    case 15:
        if (!bTrueColour) {
            bytes(2);
        }
        break;
    default:
        break;
    }
}
