// CTavrelProjector: The movie screen: plays queued movies from their archive with subtitles.
#pragma once

#include "CTavrelEngine.h"

class CTavrelProjector : public CTavrelEngine {
public:
    CTavrelProjector();
    ~CTavrelProjector() override;
};
