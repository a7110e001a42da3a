// Pictures of the demo data set drawn from text recipes: a JSON object whose "chars" string names
// one character per value and whose "rows" list draws the picture, one string per row, top row
// first. Every row has the same length and uses only the listed characters.
//
//   sprite (BAM):  "chars", "colours": [[r, g, b], ...] (character i is palette index i),
//                  "compressedIndex": the index whose runs are coded in coded frames,
//                  "frames": [{ "rows": [...], "centre": [x, y], "rle": true|false }, ...],
//                  "sequences": [[frame, ...], ...]
//   picture (BMP):  "chars", "colours", "rows", "bits": 8 (the default; the colours are the
//                  palette) or 24 (each pixel stores its colour)
//   doll (PLT):    "chars", "pixels": [[intensity, range], ...] (character i is value i), "rows"
//
// The same recipe always gives the same bytes.
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CArtRecipe {
public:
    static BOOL MakeSprite(const std::vector<BYTE>& aRecipe, std::vector<BYTE>& aOut, std::string& sError);
    static BOOL MakePicture(const std::vector<BYTE>& aRecipe, std::vector<BYTE>& aOut, std::string& sError);
    static BOOL MakeDoll(const std::vector<BYTE>& aRecipe, std::vector<BYTE>& aOut, std::string& sError);

private:
    // The same; a member of the wrong JSON type throws (the public functions catch it).
    static BOOL MakeSpriteUnchecked(
        const std::vector<BYTE>& aRecipe, std::vector<BYTE>& aOut, std::string& sError);
    static BOOL MakePictureUnchecked(
        const std::vector<BYTE>& aRecipe, std::vector<BYTE>& aOut, std::string& sError);
    static BOOL MakeDollUnchecked(
        const std::vector<BYTE>& aRecipe, std::vector<BYTE>& aOut, std::string& sError);
};
