// Declarations for the TRIGGER and ACTION lists of the script fuzz targets: every status trigger
// id from 0x400A to 0x40DB and every action id from 0 to 351, each under several names, one for
// each parameter layout that carries the most fields, so that an input can reach any field of any
// trigger or action with any values.
//
//   triggers  T<id>A(O,I,I)  T<id>B(S,O,I)  T<id>C(S,S,I)  T<id>D(S,S)  T<id>E(I,I)
//   actions   A<id>A(O,I,O)  A<id>B(O,P)  A<id>C(S,O,I,I,I)  A<id>D(S,S,P,I)  A<id>E(S,S,S,O)
//             A<id>F(O,I,I)  A<id>G(S,I,I,I)
//
// (the id in upper-case hexadecimal for triggers, decimal for actions; action 1 keeps the
// target's own override declaration, whose layout nests an action).
#pragma once

#include <cstdio>
#include <string>

inline std::string FuzzTriggerDeclarations()
{
    static const char* const aLayouts[] = {
        "A(O:Object*,I:Value*,I:Second*)",
        "B(S:Name*,O:Object*,I:Value*)",
        "C(S:Name*,S:Area*,I:Value*)",
        "D(S:Name*,S:Second*)",
        "E(I:Value*,I:Second*)",
    };
    std::string s;
    for (int nId = 0x400A; nId <= 0x40DB; nId++) {
        for (const char* szLayout : aLayouts) {
            char szLine[96];
            std::snprintf(szLine, sizeof(szLine), "0x%04X T%04X%s\n", nId, nId, szLayout);
            s += szLine;
        }
    }
    return s;
}

inline std::string FuzzActionDeclarations()
{
    static const char* const aLayouts[] = {
        "A(O:Target*,I:Value*,O:Third*)",
        "B(O:Target*,P:Point*)",
        "C(S:Name*,O:Target*,I:Value*,I:Second*,I:Third*)",
        "D(S:Name*,S:Second*,P:Point*,I:Value*)",
        "E(S:Name*,S:Second*,S:Third*,O:Target*)",
        "F(O:Target*,I:Value*,I:Second*)",
        "G(S:Name*,I:Value*,I:Second*,I:Third*)",
    };
    std::string s;
    for (int nId = 0; nId <= 351; nId++) {
        if (nId == 1) {
            continue;
        }
        for (const char* szLayout : aLayouts) {
            char szLine[96];
            std::snprintf(szLine, sizeof(szLine), "%d A%d%s\n", nId, nId, szLayout);
            s += szLine;
        }
    }
    return s;
}
