#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "cli/play/GameRecord.h"
#include "cli/play/LineReader.h"
#include "cli/session/HostSession.h"
#include "cli/session/Levels.h"

namespace orvane::cli {

// How the engine plays one side: at a level, or against time. With a level given, a time
// only stops the think early; without one, the host deepens until the time is spent.
struct EnginePlayer {
    int32_t level = DEFAULT_LEVEL;
    bool levelGiven = false;
    std::optional<double> moveSeconds;  // the most one move may take
    std::optional<double> gameSeconds;  // the clock for all of this side's moves

    // "level 1018", "2 s a move", "level 806, 5 min a game", for people and game records.
    std::string Name() const;
};

// What one side's thinks cost over a game or a series.
struct ThinkTotals {
    int64_t moves = 0;
    uint64_t nodes = 0;
    uint64_t milliseconds = 0;

    void Add(const ThinkTotals& other);
};

struct GameSetup {
    std::array<bool, 2> engine = {false, true};  // who the engine plays, by SideIndex
    std::array<EnginePlayer, 2> players;         // how, where it plays that side
    std::optional<double> personSeconds;         // the person's own clock (--my-time), counted
};

// How a game is shown and kept.
struct GameDisplay {
    bool colours = false;
    bool redraw = false;     // the status line redrawn in place
    bool echoInput = false;  // piped input written out, so that the transcript reads as typed
    bool quiet = false;      // no board, no status, no moves: a game of a series
    std::optional<std::string> savePath;  // GGF, written after every change
    std::optional<std::string> readFrom;  // the file the game came from, never written
};

enum class GameEnd {
    Finished,      // the game is over (and a person, if any, chose to leave it so)
    Abandoned,     // quit
    InputEnded,    // the input ended before the game did
    InputNotText,  // the input ran on without a line end, and reading stopped
    NewGame,       // a person asked for a new game
    EngineFailed,  // the module could not think or answered with an illegal move
};

struct GameOutcome {
    GameEnd end = GameEnd::Finished;
    std::array<ThinkTotals, 2> totals;  // by SideIndex
    bool saveFailed = false;            // a save to the --save file failed on the way
};

// Plays the game on from the record's cursor until it ends, asking a person (on `input`)
// for the moves of the sides the engine does not play, and offering undo, a new game or
// quit when it is over. The record holds the game as it stands at the end.
GameOutcome PlayGame(HostSession& session, GameRecord& record, GameSetup& setup,
                     const GameDisplay& display, LineReader* input);

}  // namespace orvane::cli
