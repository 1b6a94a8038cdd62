#pragma once
#include <cstdint>
#include <string>
#include <vector>

/// JPEG bytes of RGBA pixels (rows from the top) at the given quality.
std::string EncodeJpeg(int w, int h, const std::vector<std::uint8_t>& rgba, int quality = 95);
/// JPEG bytes of a flat grey w × h picture.
std::string GreyJpeg(int w, int h);
/// The same JPEG whose frame header claims another size (its data stays that of the original):
/// how a huge picture looks to a decoder that reads the header, without making one.
std::string ClaimingSize(std::string jpeg, int w, int h);
