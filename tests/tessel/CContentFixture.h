// CContentFixture: the resource manager's fixture (CDimmFixture) started with the content-kinds
// test application (CContentTestTessel), so that sounds (4), sound-effect records (5 and 1019)
// and texts (1012) come out of the factory as their typed kinds.
//
// A test writes its resources as loose files into the override folder (AddLoose), then calls
// StartContent; the key's scan of the folder lists them under their names and extensions.
#pragma once

#include <string>
#include <vector>

#include "CDimmFixture.h"
#include "PlTypes.h"

class CContentFixture : public CDimmFixture {
protected:
    CContentFixture();

    // Writes hd0:\override\<sFileName> (e.g. "TONE.WAV").
    void AddLoose(const std::string& sFileName, const std::vector<BYTE>& aBytes) const;
    // Makes the content test application over the tree and loads the key (as CDimmFixture::Start
    // does with the plain one). Its result.
    BOOL StartContent();
};
