/*
 * Each accessor goes straight to the preferences without caching; the setters store whatever they
 * get, so keeping only a higher best score is the caller's job.
 */
#include "base/Constant.h"
#include "base/Utils.h"
#include "engine/Prefs.h"

namespace base {

std::int32_t Utils::bestScore() {
    return engine::Prefs::GetInt(Constant::BEST_SCORE, 0);
}

void Utils::SetBestScore(std::int32_t value) {
    engine::Prefs::SetInt(Constant::BEST_SCORE, value);
}

std::int32_t Utils::lastScore() {
    return engine::Prefs::GetInt(Constant::LAST_SCORE, 0);
}

void Utils::SetLastScore(std::int32_t value) {
    engine::Prefs::SetInt(Constant::LAST_SCORE, value);
}

}  // namespace base
