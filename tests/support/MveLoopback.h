// A movie's sound played through the platform's DirectSound on its loopback device, rendered as
// the test clock moves, and compared with the PCM the movie was made from.
#pragma once

#include <cstddef>
#include <vector>

#include "PlTypes.h"

// Plays the movie (16-bit stereo sound, track 0) for nSteps steps, each of which must answer 0,
// with a test clock that renders the loopback device as it moves. The buffer must play from its
// first start-audio on without a stop; from 64 frames after Play on, the rendered samples must be
// aPcm (interleaved left and right, little-endian), with no gap or repeat, as far as the record
// before the last one written (nRecordBytes per record). Skips the test without a loopback device.
void MveExpectLoopbackPlays(const std::vector<BYTE>& aFile, size_t nSteps, const std::vector<BYTE>& aPcm,
    size_t nRecordBytes);
