// Touch scripts: any text parses or is refused with "line N: why"; what parses keeps the
// documented rules (times in order, positions inside the screen, finger ids in range).
#include "FuzzSupport.h"
#include "engine/input/TouchScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string error;
    auto script = engine::TouchScript::Parse(fuzz::Text(data, size), error);
    if (!script) {
        fuzz::Check(error.rfind("line ", 0) == 0, "a refused script names its line");
        return 0;
    }
    double last = 0.0;
    for (const engine::TouchCommand& c : script->commands()) {
        fuzz::Check(c.time >= last, "times do not decrease");
        last = c.time;
        fuzz::Check(c.finger >= 0 && c.finger <= engine::TouchScript::MaxFinger, "finger ids in range");
        fuzz::Check(c.position.x >= 0.0f && c.position.x <= 1.0f && c.position.y >= 0.0f && c.position.y <= 1.0f,
                    "positions inside the screen");
        fuzz::Check(c.line >= 1, "lines count from 1");
    }
    return 0;
}
