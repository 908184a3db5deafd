#include "cli/play/GameFile.h"

#include <ctime>
#include <filesystem>

#include "cli/formats/Ggf.h"
#include "cli/formats/Text.h"
#include "cli/os/WholeFile.h"

namespace orvane::cli {
namespace {

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    char text[40];
    std::strftime(text, sizeof text, "%Y.%m.%d_%H:%M:%S.UTC", &utc);
    return text;
}

// Who played a side: "person", or the engine with every setting it played at, each from
// the move (numbered as in the file, passes counted) where it began: "orvane level 806,
// level 1018 from move 19". A setting that begins after the side's first move says so too.
std::string PlayerName(const GameRecord& record, const GameSetup& setup, int32_t side) {
    const size_t index = SideIndex(side);
    std::string name;
    std::string current;
    bool sideMoved = false;
    for (size_t i = 0; i < record.Cursor(); ++i) {
        const GameMove& move = record.MoveAt(i);
        if (move.side != side) continue;
        const bool first = !sideMoved;
        sideMoved = true;
        if (!move.byEngine || move.player.empty() || move.player == current) continue;
        current = move.player;
        name += Cat(name.empty() ? "orvane " : ", ", current,
                    first ? "" : Cat(" from move ", std::to_string(i + 1)));
    }
    if (!name.empty()) return name;
    return setup.engine[index] ? "orvane " + setup.players[index].Name() : "person";
}

}  // namespace

std::string GameAsGgf(const GameRecord& record, const GameSetup& setup, bool over) {
    GgfGame game;
    game.start = record.Start();
    for (size_t i = 0; i < record.Cursor(); ++i) {
        const GameMove& move = record.MoveAt(i);
        game.moves.push_back({move.side, {move.move, move.eval, move.seconds}});
    }
    GgfHeader header;
    header.place = "orvane";
    header.date = UtcNow();
    header.black = PlayerName(record, setup, BLACK);
    header.white = PlayerName(record, setup, WHITE);
    // Game records give the empty squares left at the end to the winner.
    if (over) header.result = FinalScoreWinnerTakesEmpties(record.Current().board, BLACK);
    return WriteGgf(game, header);
}

std::optional<std::string> SaveRefused(const std::string& path,
                                       const std::optional<std::string>& readFrom) {
    std::error_code error;
    if (!readFrom || !std::filesystem::equivalent(path, *readFrom, error)) return std::nullopt;
    return Cat(path, " is the file the game was read from (--from); a save would replace all ",
               "it holds besides this game (other games, players, clocks): save to another file");
}

std::optional<std::string> SaveGame(const std::string& path, const GameRecord& record,
                                    const GameSetup& setup, bool over) {
    return ReplaceWholeFile(path, GameAsGgf(record, setup, over) + "\n");
}

}  // namespace orvane::cli
