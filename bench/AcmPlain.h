// A plain, competent ACM decoder: the decoding reference of bench_Acm. It does the work a
// straightforward decoder of the format does (a 64-bit bit accumulator filled four bytes at a
// time, table digits, the block filtered in place, the samples written into storage reserved
// once) and shares no code with the engine's decoder. Its output equals the naive test reference
// (AcmRef.h), which the benchmark checks before it times it.
#pragma once

#include "PlTypes.h"

#include <cstddef>
#include <vector>

// Decodes the stream's samples into *paSamples (replacing what it held); FALSE when the header is
// refused or a block holds a reserved band code (the samples stop before that block).
BOOL AcmPlainDecode(const BYTE* pBytes, size_t nSize, std::vector<SHORT>* paSamples);
