#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

/// Runs the real binary (its path comes from KESTRUNE_BIN) with arguments; returns the exit status.
int RunKestrune(const std::string& args);
/// Reads a trace file: one JSON object per line.
std::vector<nlohmann::json> ReadTrace(const std::string& path);
/// The records of one kind and name, in order.
std::vector<nlohmann::json> Records(const std::vector<nlohmann::json>& trace, const std::string& kind,
                                    const std::string& name);
