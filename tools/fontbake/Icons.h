#pragma once

#include <cstdint>
#include <vector>

namespace fontbake
{

// The button and marker icons that texts carry as private-use characters. They are drawn here as
// simple shapes rather than taken from a font, so every font gets the same set.
constexpr int ICON_COUNT = 17;

// Coverage 0..255 of icon `index` in a size x size square, top row first, anti-aliased.
std::vector<uint8_t> DrawIcon(int index, int size);

} // namespace fontbake
