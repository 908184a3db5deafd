#include "cli/CommandHelp.h"

#include <cstdint>
#include <cstdio>

namespace orvane::cli {
namespace {

constexpr const char* SCORES =
    "Scores say whose view they are from (\"-2 for White\"); a think scores the\n"
    "position for the side to move. In the midgame (\"STD\" phases) a score is in\n"
    "evaluation units, the engine's own measure of a position: its pattern\n"
    "evaluation stays within -244..+244, and units are not discs. A game decided\n"
    "inside the search shows as discs. \"WLD\" phases solve for win/loss/draw, \"EXT\"\n"
    "phases the exact disc difference. A finished game counts empty squares for\n"
    "nobody; a wipe-out is 64 plus the empty squares.\n";

constexpr const char* LEVELS =
    "A level is midgame depth x 100 + endgame threshold: 1018 searches 10 plies,\n"
    "solves for win/loss/draw at 18 and 17 empty squares and exactly from 16. A\n"
    "depth at or above the empty squares asks for the whole game: up to 26 empty\n"
    "squares the position is solved exactly, further out the deepest affordable\n"
    "midgame (14 plies) runs, and the program says so. A level with no depth and a\n"
    "threshold below the empty squares is brought within the position in play;\n"
    "analyze refuses it, naming a level that searches. Ctrl-C stops a think with\n"
    "its last complete result; a second Ctrl-C quits (play shows the moves).\n";

constexpr const char* PLAY =
    "usage: orvane play [OPTIONS]\n"
    "A game against the engine in the terminal (you are Black unless told\n"
    "otherwise), or the engine against itself.\n"
    "  --colour black|white  the side you play (--color too)\n"
    "  --level N             the engine's level (default 1018)\n"
    "  --time S              at most S seconds a move; without --level the engine\n"
    "                        thinks until the time is spent or the position is\n"
    "                        solved (see analyze --help)\n"
    "  --game-time M         the engine's clock: M minutes for all its moves; a move\n"
    "                        gets what is left spread over its moves to come and\n"
    "                        two more, at most half of it\n"
    "  --from START          start from a position, a move list from the initial\n"
    "                        position (f5d6c3) or a GGF game, as text or as a file;\n"
    "                        undo can go back through the moves given\n"
    "  --save FILE           write the game to FILE as GGF after every move\n"
    "  --self                the engine plays both sides\n"
    "  --games N             with --self: a series of N games, colours swapped\n"
    "                        each game; a line per game and a summary (results,\n"
    "                        time a move, nodes per second)\n"
    "  --openings FILE       a series starts from the openings in FILE, one a line\n"
    "                        (move lists, positions or GGF), each played with\n"
    "                        either colour\n"
    "  --second-level N, --second-time S, --second-game-time M\n"
    "                        the second player of a series, where it differs\n"
    "  --plain               no colours and no redrawn status line\n"
    "  --module PATH         the engine module (default: orvane3.ai beside the\n"
    "                        program)\n"
    "During the game type a move (d3) or a command: undo [N], redo [N], hint,\n"
    "level N, save FILE, moves, board, new, quit, help. undo takes back your last\n"
    "move with the engine's reply and any passes; at the end of a game you may\n"
    "undo, start a new game or quit.\n";

constexpr const char* ANALYZE =
    "usage: orvane analyze POSITION|OBF-LINE|MOVES [OPTIONS]\n"
    "The engine's best move and its score for a position: given as such, as a\n"
    "test-suite line (its published value is shown beside the result) or as moves\n"
    "from the initial position (f5d6c3). A forced pass or single legal move is\n"
    "played and the position after it scored.\n"
    "  --level N             one think at level N (default 1018); a long one is\n"
    "                        announced with its cost on standard error\n"
    "  --time S              with --level: stop the think after S seconds; alone:\n"
    "                        think for up to S seconds, one deep midgame think and\n"
    "                        then the solves, until the time is spent or the\n"
    "                        position is solved (from 18 empty squares one think\n"
    "                        that solves exactly after a short midgame)\n"
    "  --json                the result as one JSON object (the status goes to\n"
    "                        standard error)\n"
    "  --plain               no redrawn status line\n"
    "  --module PATH         the engine module\n";

constexpr const char* SOLVE =
    "usage: orvane solve FILE [OPTIONS]\n"
    "Solves every position of a test suite (OBF: a position, then MOVE:SCORE;\n"
    "fields) and compares with the file's values (a line without one is solved\n"
    "and shown); the exit status is 1 when any differs or runs out of time.\n"
    "  --wld                 solve for win/loss/draw only\n"
    "  --time S              stop each position after S seconds; one out of time\n"
    "                        shows the phase reached and its best move so far\n"
    "  --wide                the position's 64 squares on each line (156 columns)\n"
    "  --module PATH         the engine module\n"
    "Each position is solved after an 8-ply midgame in the same think, whose\n"
    "scores order the first moves: fewer nodes, and the same count every run.\n";

constexpr const char* NBOARD =
    "usage: orvane nboard [--module PATH]\n"
    "The engine side of the NBoard protocol (versions 1 and 2) on standard input\n"
    "and output. set depth D plays level D x 100 + min(D + 8, 20); go keeps to the\n"
    "clock of the game record (TI) when it has one; hint N sends the N best moves\n"
    "at each depth. A line that asks nothing leaves a search running; the end of\n"
    "input stops it and ends the program.\n";

constexpr const char* PERFT =
    "usage: orvane perft DEPTH [POSITION] [--module PATH]\n"
    "Counts the move sequences of DEPTH plies (a pass is a ply) through the\n"
    "module's board calls, from the initial position or POSITION.\n";

}  // namespace

const char* ProgramUsage() {
    return "usage: orvane COMMAND [ARGUMENTS]\n"
           "  play    [--level N] [--time S] [--game-time M] [--colour black|white]\n"
           "          [--self [--games N]] [--from START] [--save FILE] [--plain]\n"
           "          a game against the engine in the terminal, or a self-play series\n"
           "  analyze POSITION|OBF-LINE|MOVES [--level N] [--time S] [--json] [--plain]\n"
           "          the engine's best move and score for a position\n"
           "  solve   FILE [--wld] [--time S] [--wide]\n"
           "          solve every position of a test suite and compare with its values\n"
           "  nboard  the engine side of the NBoard protocol on standard input and output\n"
           "  perft   DEPTH [POSITION]\n"
           "          count the move sequences of DEPTH plies (a pass is a ply)\n"
           "orvane COMMAND --help (or orvane help COMMAND) shows a command's options;\n"
           "orvane --version the program's and the module's versions.\n"
           "Every command takes --module PATH (default: orvane3.ai beside this program).\n"
           "A POSITION is 64 squares a1..h8 (X or * Black, O White, - empty), a space\n"
           "and the side to move (X or O).\n";
}

std::optional<std::string> CommandHelp(const std::string& command) {
    if (command == "play") return std::string(PLAY) + "\n" + LEVELS + "\n" + SCORES;
    if (command == "analyze" || command == "analyse") {
        return std::string(ANALYZE) + "\n" + LEVELS + "\n" + SCORES;
    }
    if (command == "solve") return std::string(SOLVE);
    if (command == "nboard") return std::string(NBOARD);
    if (command == "perft") return std::string(PERFT);
    return std::nullopt;
}

std::string ModuleCaption(int32_t interfaceVersion) {
    char text[40];
    std::snprintf(text, sizeof text, "Orvane %x.%02x.%03x",
                  static_cast<unsigned>(interfaceVersion >> 20),
                  static_cast<unsigned>((interfaceVersion >> 12) & 0xff),
                  static_cast<unsigned>(interfaceVersion & 0xfff));
    return text;
}

}  // namespace orvane::cli
