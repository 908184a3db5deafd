#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/formats/Position.h"

namespace orvane::cli {

struct DrawingStyle {
    bool colours = false;  // ANSI colours: a green board, dark and light discs
};

// The board with its coordinates, X for Black and O for White, '+' on each of `legalMoves`,
// the last move in parentheses, and a line with the disc counts. Every line ends in '\n'.
std::string DrawBoard(const Position& position, int32_t lastMove,
                      const std::vector<int32_t>& legalMoves, DrawingStyle style);

}  // namespace orvane::cli
