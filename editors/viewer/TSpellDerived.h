// TSpellDerived: a spell model filled from a whole spell resource held in memory.
#pragma once

#include "TSpell.h"
#include "vcl/Classes.h"

class TSpellDerived : public TSpell {
public:
    // Fills the model from the stream's bytes: the header (114 bytes), the abilities taken
    // directly after it (40 bytes each), the global blocks from the start of the feature-block
    // table, then each ability's blocks by its first index and count. A negative count reads as
    // none. false, with the model empty and one line on standard error naming sName, when the
    // header, an ability or a block does not lie inside the resource.
    bool ReadFromStream(TMemoryStream* pStream, const AnsiString& sName = AnsiString());
};
