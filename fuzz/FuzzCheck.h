// The check of the fuzz targets: a broken promise ends the run, so that the fuzzer reports it.
#pragma once

#include <cstdlib>

inline void Check(bool b)
{
    if (!b) {
        abort();
    }
}
