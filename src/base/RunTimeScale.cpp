#include "base/RunTimeScale.h"

#include <string>

#include "engine/ClearedWithWorld.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace base {

namespace {
using Holder = RunTimeScale::Holder;

// Back to none (Holder()) whenever the world is cleared, so that one run or test does not
// reach the next.
Holder& Current() {
    return engine::ClearedWithWorld<Holder>();
}

const char* Name(Holder h) {
    switch (h) {
        case Holder::intro:
            return "the intro's fast-forward";
        case Holder::slowMotion:
            return "slow motion";
        case Holder::demo:
            return "the demo";
        case Holder::none:
            break;
    }
    return "nobody";
}

// Sets the scale unless `blocker` holds it now (the refusal names `request`); `next` holds it after.
void Request(const char* request, float scale, Holder blocker, Holder next) {
    if (Current() == blocker) {
        engine::Log::Warning(std::string("Time scale: ") + request + " refused while " + Name(blocker) + " holds it");
        return;
    }
    Current() = next;
    engine::Time::SetTimeScale(scale);
}
}  // namespace

RunTimeScale::Holder RunTimeScale::holder() {
    return Current();
}

void RunTimeScale::StartSession() {
    Current() = Holder::none;
    engine::Time::SetTimeScale(1.0f);
}

void RunTimeScale::FastForwardIntro() {
    Request("the intro's fast-forward", kIntroFastForward, Holder::slowMotion, Holder::intro);
}

void RunTimeScale::EndIntro() {
    Request("the intro's end", 1.0f, Holder::slowMotion, Holder::none);
}

void RunTimeScale::SlowMotion(float scale) {
    Request("slow motion", scale, Holder::intro, Holder::slowMotion);
}

void RunTimeScale::EndSlowMotion() {
    Request("the end of slow motion", 1.0f, Holder::intro, Holder::none);
}

void RunTimeScale::Demo(float scale) {
    Current() = Holder::demo;
    engine::Time::SetTimeScale(scale);
}

}  // namespace base
