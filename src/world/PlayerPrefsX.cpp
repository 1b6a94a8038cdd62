/*
 * Stores colours in the preferences as typed binary arrays in Base64 text, and reads them back
 * with checks. SetColor and GetColor work through the float array pair, which must agree on the
 * layout: one type byte, then four bytes per float, lowest byte first. Unusable stored data leads
 * to an error line and a zero colour instead of an exception.
 */
#include "world/PlayerPrefsX.h"

#include <bit>
#include <cstdint>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "world/Base64.h"

namespace world {

namespace {
constexpr std::size_t kFloatBytes = 4;
constexpr std::size_t kColorFloats = 4;

void CorruptValue(const std::string& key) {
    engine::Log::Error("Corrupt preference file for " + key);
}
}  // namespace

void PlayerPrefsX::SetColor(const std::string& key, const glm::vec4& c) {
    SetFloatArray(key, {c.r, c.g, c.b, c.a});
}

glm::vec4 PlayerPrefsX::GetColor(const std::string& key) {
    // Tested first because an absent key gives an empty array, which the length check below would
    // report as corrupt.
    if (!engine::Prefs::HasKey(key)) return glm::vec4(0.0f);
    std::optional<std::vector<float>> values = GetFloatArray(key);
    if (!values) return glm::vec4(0.0f);
    // Longer arrays are accepted, and their first four floats are used.
    if (values->size() < kColorFloats) {
        // A stored array too short for a colour is as unusable as a corrupt one.
        CorruptValue(key);
        return glm::vec4(0.0f);
    }
    const std::vector<float>& v = *values;
    return {v[0], v[1], v[2], v[3]};
}

void PlayerPrefsX::SetFloatArray(const std::string& key, const std::vector<float>& values) {
    std::vector<std::uint8_t> bytes(1 + values.size() * kFloatBytes);
    bytes[0] = static_cast<std::uint8_t>(ArrayType::Float);
    std::size_t at = 1;
    for (float value : values) {
        // Shifts give little-endian bytes whatever the device's own byte order.
        auto bits = std::bit_cast<std::uint32_t>(value);
        // For example 1.0f has the bits 0x3F800000 and is stored as 00 00 80 3F.
        for (std::size_t k = 0; k < kFloatBytes; ++k) bytes[at++] = static_cast<std::uint8_t>(bits >> (8 * k));
    }
    engine::Prefs::SetString(key, Base64::Encode(bytes));
}

std::optional<std::vector<float>> PlayerPrefsX::GetFloatArray(const std::string& key) {
    if (!engine::Prefs::HasKey(key)) return std::vector<float>{};
    std::optional<std::vector<std::uint8_t>> decoded = Base64::Decode(engine::Prefs::GetString(key));
    // After the type byte only whole floats may follow: 17 bytes leave 16 and pass, 16 leave 15
    // and fail. Rejecting an empty result also guarantees that bytes[0] exists below.
    if (!decoded || decoded->empty() || (decoded->size() - 1) % kFloatBytes != 0) {
        CorruptValue(key);
        return std::nullopt;
    }
    const std::vector<std::uint8_t>& bytes = *decoded;
    if (bytes[0] != static_cast<std::uint8_t>(ArrayType::Float)) {
        engine::Log::Error(key + " is not a Float array");
        return std::nullopt;
    }
    std::vector<float> values;
    values.reserve((bytes.size() - 1) / kFloatBytes);
    for (std::size_t at = 1; at < bytes.size(); at += kFloatBytes) {
        std::uint32_t bits = 0;
        // Widening to an unsigned 32-bit value first keeps the shift by 24 out of the sign bit of
        // an int.
        for (std::size_t k = 0; k < kFloatBytes; ++k) bits |= std::uint32_t{bytes[at + k]} << (8 * k);
        values.push_back(std::bit_cast<float>(bits));
    }
    return values;
}

}  // namespace world
