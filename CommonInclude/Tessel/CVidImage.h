// CVidImage: the base of the drawable images (palette and colour record).
//
// TEMPORARY: an empty base for now; the 2D-video work gives it its palette, its colour record
// and the true-colour factor operations.
#pragma once

class CVidImage {
public:
    CVidImage() = default;
    ~CVidImage() = default;
};
