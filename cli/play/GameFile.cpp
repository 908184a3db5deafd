#include "cli/play/GameFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>

#include "cli/formats/Ggf.h"
#include "cli/formats/Text.h"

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
    const auto name = [&setup](size_t index) {
        return setup.engine[index] ? "orvane " + setup.players[index].Name() : "person";
    };
    header.black = name(0);
    header.white = name(1);
    if (over) header.result = FinalScore(record.Current().board, BLACK);
    return WriteGgf(game, header);
}

std::optional<std::string> SaveGame(const std::string& path, const GameRecord& record,
                                    const GameSetup& setup, bool over) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file << GameAsGgf(record, setup, over) << "\n";
    if (file) file.close();
    if (!file) return Cat("save: cannot write ", path, ": ", std::strerror(errno));
    return std::nullopt;
}

}  // namespace orvane::cli
