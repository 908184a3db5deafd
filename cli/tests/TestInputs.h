#pragma once

// What the program's tests hand it: positions as the plain rules see them, the shipped
// suite's first position, files written for a run.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>

#include "cli/tests/PlainRules.h"
#include "testsupport/SourceTree.h"

namespace orvane::cli::testing {

// The board of a position written as 64 squares ('X' Black, 'O' White), a space and the
// side to move.
inline PlainBoard PlainBoardOf(const std::string& position) {
    PlainBoard board{};
    for (int32_t i = 0; i < 64; ++i)
        board[i] = position[i] == 'X' ? 1 : position[i] == 'O' ? -1 : 0;
    return board;
}

inline int32_t PlainSideOf(const std::string& position) {
    return position[65] == 'X' ? 1 : -1;
}

// The first position line of data/suites/quick.obf, with its published values.
inline std::string FirstSuiteLine() {
    std::ifstream suite(orvane::testing::SourcePath("data/suites/quick.obf"));
    std::string line;
    while (std::getline(suite, line) && line[0] == '%') {
    }
    return line;
}

// A path in the test's scratch folder that no other run of the tests uses at the same time
// (the folder may be shared by several checkouts).
inline std::string UniqueScratchPath(const std::string& name) {
    static const std::string token = std::to_string(std::random_device{}());
    return ::testing::TempDir() + token + "-" + name;
}

// `contents` written to a file in the test's scratch folder; its path.
inline std::string WriteFile(const std::string& name, const std::string& contents) {
    const std::string path = UniqueScratchPath(name);
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

}  // namespace orvane::cli::testing
