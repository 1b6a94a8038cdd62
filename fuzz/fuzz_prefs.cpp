// The preferences text: any bytes either load or are refused with a reason; whatever loads is
// saved as text that loads again to the same values.
#include "FuzzSupport.h"
#include "engine/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    engine::Prefs::Reset();
    std::string error;
    if (!engine::Prefs::LoadText(fuzz::Text(data, size), error)) {
        fuzz::Check(!error.empty(), "a refused text has a reason");
        return 0;
    }
    const std::string saved = engine::Prefs::Serialize();
    std::string again;
    fuzz::Check(engine::Prefs::LoadText(saved, again), "saved preferences load again");
    fuzz::Check(engine::Prefs::Serialize() == saved, "saved preferences keep their values");
    return 0;
}
