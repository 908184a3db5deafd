#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/formats/Position.h"

namespace orvane::cli {

// One move of a game as the record keeps it: who played it, what, and for an engine's move
// its evaluation (for the mover, in discs: only a result that is a disc difference), the
// seconds it took and the player's settings ("level 1018", "2 s a move").
struct GameMove {
    int32_t side;  // BLACK or WHITE
    int32_t move;  // a square, or PASS
    bool byEngine = false;
    std::optional<double> eval;
    std::optional<double> seconds;
    std::string player;
};

// A game from its start position: every move played, passes included, with the position
// after each, and a cursor that undo and redo move along it. The moves beyond the cursor
// are the ones undone; they stay until another move is played there.
class GameRecord {
  public:
    explicit GameRecord(const Position& start) : positions_{start} {}

    const Position& Start() const { return positions_.front(); }
    // The position at the cursor, where the game goes on.
    const Position& Current() const { return positions_[cursor_]; }
    const Position& PositionAt(size_t index) const { return positions_[index]; }
    // Moves before the cursor have been played; those from it on were undone.
    size_t Cursor() const { return cursor_; }
    size_t Length() const { return moves_.size(); }
    const GameMove& MoveAt(size_t index) const { return moves_[index]; }
    // The moves played up to the cursor.
    std::vector<GameMove> Played() const;

    // Records a move at the cursor and the position it leads to. An undone move that is the
    // same is kept with those after it (the game redone by playing it again); any other
    // move drops them.
    void Play(const GameMove& move, const Position& after);
    // Puts the cursor at `index` (0 = the start, Length() = after the last move).
    void MoveTo(size_t index);

  private:
    std::vector<GameMove> moves_;
    std::vector<Position> positions_;  // positions_[i] is the position before moves_[i]
    size_t cursor_ = 0;
};

// The moves played up to the cursor as the screen shows them: "f5 d6 c3 pa".
std::string MoveListText(const GameRecord& record);
// The same for the moves [from, to), played or undone.
std::string MoveListText(const GameRecord& record, size_t from, size_t to);

}  // namespace orvane::cli
