#pragma once
#include <cstdint>
#include <string>
#include <vector>

/// JPEG bytes of RGBA pixels (rows from the top) at the given quality.
std::string EncodeJpeg(int w, int h, const std::vector<std::uint8_t>& rgba, int quality = 95);
/// JPEG bytes of a flat grey w × h picture.
std::string GreyJpeg(int w, int h);
/// The same JPEG (baseline or progressive) whose frame header claims another size (its data stays that of the
/// original): how a huge picture looks to a decoder that reads the header, without making one.
std::string ClaimingSize(std::string jpeg, int w, int h);
/// PNG bytes of a w × h picture at 16 bits a channel (RGB, or RGBA with `alpha`): smooth
/// gradients, so that even a large one stays a small file. `interlaced` writes it in passes.
std::string Png16(int w, int h, bool alpha = false, bool interlaced = false);
/// A valid progressive JPEG of a w × h picture (full colour resolution, quality 90) of smooth
/// gradients.
std::string ProgressiveJpeg(int w, int h);
