// TItemDerived: an item model filled from a whole item resource held in memory.
#pragma once

#include "TItem.h"
#include "vcl/Classes.h"

class TItemDerived : public TItem {
public:
    // Fills the model from the stream's bytes: the header (114 bytes), the abilities taken
    // directly after it (56 bytes each), the global blocks from the start of the feature-block
    // table, then each ability's blocks by its first index and count (all unsigned). false, with the model
    // empty and one line on standard error naming sName, when the header, an ability or a block does not lie
    // inside the resource.
    bool ReadFromStream(TMemoryStream* pStream, const AnsiString& sName = AnsiString());
};
