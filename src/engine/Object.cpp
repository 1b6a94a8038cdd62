/*
 * Gives each object the next id from an atomic counter starting at 1, and clears its shared
 * liveness flag on destruction.
 */
#include "engine/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : Object(std::string{}) {}

Object::Object(std::string name)
    : name_(std::move(name)), id_(g_nextId.fetch_add(1)), life_(std::make_shared<Life>()) {}

Object::~Object() { life_->alive = false; }

}  // namespace engine
