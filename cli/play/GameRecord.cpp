/*
 * Keeps moves and positions in step, always one position more than moves, so that undo and redo
 * only shift the cursor.
 */
#include "cli/play/GameRecord.h"

#include "cli/formats/Square.h"

namespace orvane::cli {

std::vector<GameMove> GameRecord::Played() const {
    return {moves_.begin(), moves_.begin() + static_cast<std::ptrdiff_t>(cursor_)};
}

void GameRecord::Play(const GameMove& move, const Position& after) {
    if (cursor_ < moves_.size() && moves_[cursor_].move == move.move &&
        positions_[cursor_ + 1] == after) {
        // The entry is replaced although the move is the same, since who played it, its evaluation
        // or its time may differ.
        moves_[cursor_] = move;
        ++cursor_;
        return;
    }
    moves_.resize(cursor_);
    // With the cursor at 3 of 5 moves, moves 0 to 2 and positions 0 to 3 stay.
    positions_.resize(cursor_ + 1);
    moves_.push_back(move);
    positions_.push_back(after);
    ++cursor_;
}

void GameRecord::MoveTo(size_t index) {
    cursor_ = index < moves_.size() ? index : moves_.size();
}

std::string MoveListText(const GameRecord& record) {
    return MoveListText(record, 0, record.Cursor());
}

std::string MoveListText(const GameRecord& record, size_t from, size_t to) {
    std::string list;
    for (size_t i = from; i < to; ++i) {
        if (!list.empty()) list += ' ';
        list += ScreenMoveName(record.MoveAt(i).move);
    }
    return list;
}

}  // namespace orvane::cli
