// Counter patterns for the streaming tests: 16-bit stereo frames that tell, from any 4 bytes,
// which file and which frame of it they are. Frame f of pattern n holds the left sample
// (n << 4) | (f >> 16) and the right sample f & 0xFFFF (frames below 2^20, patterns 1-2047),
// so two patterns never agree on a frame, and a misplaced block or a block of the wrong file
// shows in the first frame compared.
#pragma once

#include <string>
#include <vector>

#include "PlTypes.h"

// nBytes (a multiple of 4) of pattern nPattern, starting at frame 0.
std::vector<BYTE> PcmCounterFile(int nPattern, size_t nBytes);
// The pattern and frame of the 4 bytes at p; pattern 0 for 4 zero bytes (silence).
void PcmCounterFrame(const BYTE* p, int* pnPattern, DWORD* pnFrame);
// A run of heard bytes described as "name@byte-offset+length" pieces ("-" for silence,
// "?" for bytes that follow no pattern), given the names of patterns 1, 2, ...; for failure
// messages and compact expectations. Runs continue while frames follow each other.
std::string PcmCounterDescribe(const BYTE* p, size_t nBytes, const std::vector<std::string>& aNames);
