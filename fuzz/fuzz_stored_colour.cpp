// Stored colours: any text under a colour key reads as a colour (zero when unusable) without
// harm, Base64 encoding and decoding give the same bytes back, and a stored colour reads back bit for bit.
#include <bit>
#include <cstring>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "engine/Prefs.h"
#include "world/Base64.h"
#include "world/PlayerPrefsX.h"

using namespace world;

namespace {
bool SameBits(const glm::vec4& a, const glm::vec4& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string text = fuzz::Text(data, size);
    engine::Prefs::Reset();
    engine::Prefs::SetString("colour", text);
    const glm::vec4 read = PlayerPrefsX::GetColor("colour");

    if (auto bytes = Base64::Decode(text)) {
        // Unused low bits before the padding may be set, so the text itself need not come back.
        auto again = Base64::Decode(Base64::Encode(*bytes));
        fuzz::Check(again && *again == *bytes, "decoded bytes survive encoding");
    }
    const std::span<const std::uint8_t> raw(data, size);
    auto back = Base64::Decode(Base64::Encode(raw));
    fuzz::Check(back && std::equal(back->begin(), back->end(), raw.begin(), raw.end()),
                "encoded bytes decode to themselves");

    PlayerPrefsX::SetColor("copy", read);
    fuzz::Check(SameBits(PlayerPrefsX::GetColor("copy"), read), "a stored colour reads back bit for bit");
    if (size >= 16) {
        glm::vec4 c;
        std::memcpy(&c, data, sizeof c);
        PlayerPrefsX::SetColor("raw", c);
        fuzz::Check(SameBits(PlayerPrefsX::GetColor("raw"), c), "any float bits survive storage");
    }
    return 0;
}
