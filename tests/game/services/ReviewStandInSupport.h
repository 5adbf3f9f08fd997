#pragma once
// What the store review stand-in wrote to its record in a data folder.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace game::test {

/// "call result" per line of review.jsonl in the data folder `data`.
inline std::vector<std::string> ReviewCalls(const std::filesystem::path& data) {
    std::vector<std::string> calls;
    std::ifstream in(data / "review.jsonl");
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json record = nlohmann::json::parse(line);
        calls.push_back(record.at("call").get<std::string>() + " " + record.at("result").get<std::string>());
    }
    return calls;
}

}  // namespace game::test
