#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Log.h"

// Shared by the fuzz targets: quiet logs and a loud failure for broken invariants.
namespace fuzz {

/// Turns the log's standard-error echo off once per process; error lines are expected here.
inline void Quiet() {
    static const bool done = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)done;
}

/// The input as text, bytes as they are.
inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// Stops the run with a message when an invariant does not hold; the fuzzer keeps the input.
inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}

}  // namespace fuzz
