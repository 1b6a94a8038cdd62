/*
 * Maps a value to an index in a half-length table and turns counts of set flags into the bass, mid
 * and high bits 1, 2 and 4.
 */
#include <algorithm>

#include "base/Utils.h"

int Utils::Gre(float tauxDEchantillonnage, int dza, float e) {
    const float r = tauxDEchantillonnage;
    const float half = (r / static_cast<float>(dza)) * 0.5f;
    if (e < half) return 0;
    if (e > r * 0.5f - half) return dza / 2 - 1;
    return static_cast<int>((e / r) * static_cast<float>(dza));
}

bool Utils::Fadot(const bool* ees, int l, int h, int t) {
    int count = 0;
    for (int i = l; i <= h; ++i)
        if (ees[i]) ++count;
    return count >= t;
}

int Utils::BASS(int sfg, const bool* ees) { return Fadot(ees, 1, std::min(sfg, 6), 2) ? 1 : 0; }

int Utils::MID(int sfg, const bool* ees) {
    // With sfg 32 the inclusive range is 8 to 27, and 19 / 3 = 6 flags must be set.
    int lower = std::min(sfg, 8);
    int upper = sfg - 5;
    return Fadot(ees, lower, upper, (upper - lower) / 3) ? 2 : 0;
}

int Utils::HIGH(int sfg, const bool* ees) { return Fadot(ees, std::max(sfg - 6, 0), sfg - 1, 1) ? 4 : 0; }
