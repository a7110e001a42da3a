// CContentTestTessel: the test application with the game's content kinds mapped the way the
// game's factory maps them, for the tests of those kinds: type 1012 ("2DA") is a text resource
// (CResText) and type 1019 ("VVC") a sound-effect record (CResWFX). Every other type goes to
// CTestTessel's factory.
#pragma once

#include "CTestTessel.h"

class CContentTestTessel : public CTestTessel {
public:
    static constexpr WORD TYPE_2DA = 1012;
    static constexpr WORD TYPE_VVC = 1019;

    explicit CContentTestTessel(const char* szFolder = ".");
    ~CContentTestTessel() override;

    CRes* AllocResObject(WORD nType) override;
};
