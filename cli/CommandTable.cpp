/*
 * Describes each subcommand as data, so that parsing, help and dispatch work from one record. The
 * entry functions build the records and Commands() gathers them once. For a typed command, main
 * gets its record from FindCommand, passes OptionsOf(record) to ParseArguments and calls the
 * record's run with the result. An option's value label is more than help text: an empty one makes
 * the option a switch, so editing a label can change what the parser accepts.
 */
#include "cli/CommandTable.h"

#include "cli/Commands.h"

namespace orvane::cli {
namespace {

// Shared by the help of play and analyze, which put it behind LEVELS with a blank line between.
// Labels follow the level: 1018 has depth 10, hence "STD LV-10". By the wipe-out rule, a win with
// 10 squares left empty scores 74.
constexpr const char* SCORES =
    "Scores say whose view they are from (\"-2 for White\"); a think scores the\n"
    "position for the side to move. In the midgame (\"STD\" phases) a score is in\n"
    "evaluation units, the engine's own measure of a position: its pattern\n"
    "evaluation stays within -244..+244, and units are not discs. A game decided\n"
    "inside the search shows as discs. \"WLD\" phases solve for win/loss/draw, \"EXT\"\n"
    "phases the exact disc difference. A finished game counts empty squares for\n"
    "nobody; a wipe-out is 64 plus the empty squares.\n"
    "Phase labels: \"STD PS-13\" a midgame iteration of 13 plies with more to come\n"
    "(a deeper one or a solve), \"STD LV-10\" the last midgame iteration, of the\n"
    "level's 10 plies; \"WLD L-18\" a win/loss/draw solve and \"EXT L-16\" an exact\n"
    "solve of 18 and 16 empty squares; \"NoBranch\" a single legal move, played\n"
    "without a search.\n";

// Worked through for 1018: 1018 / 100 gives depth 10 and the remainder 18 is the threshold, so 18
// and 17 empty squares are solved for win/loss/draw and 16 or fewer exactly. Level 18 has depth 0;
// with 30 empty squares its threshold is not reached and it has nothing to search, which is the
// case play adjusts and analyze refuses.
constexpr const char* LEVELS =
    "A level is midgame depth x 100 + endgame threshold: 1018 searches 10 plies,\n"
    "solves for win/loss/draw at 18 and 17 empty squares and exactly from 16. A\n"
    "depth at or above the empty squares asks for the whole game: up to 26 empty\n"
    "squares the position is solved exactly, further out the deepest affordable\n"
    "midgame (14 plies) runs, and the program says so. A level with no depth and a\n"
    "threshold below the empty squares is brought within the position in play;\n"
    "analyze refuses it, naming a level that searches. Ctrl-C stops a think with\n"
    "its last complete result; a second Ctrl-C quits (play shows the moves).\n";

// Kept out of the entries because OptionsOf adds it to each command. It is built during static
// initialisation, so OptionsOf must not be called from another source file's static initialiser.
const OptionDefinition MODULE = {"module", "PATH",
                                 "the engine module (default: orvane3.ai beside the\n"
                                 "program)"};

// "colour" and "color" are two separate options to the parser, stored under the name that was
// typed; the empty help text only hides the second. "jobs" has a value label, so the parser
// insists on a value; main passes the words through WithJobsValue before parsing.
// SeriesWorkerEntry copies this record, so an option added here is accepted by the worker too. The
// notes begin as a std::string because two character pointers can't be joined with +.
CommandDefinition PlayEntry() {
    return {
        .name = "play",
        .summary = "a game against the engine in the terminal, or a self-play series",
        .description =
            "A game against the engine in the terminal (you are Black unless told\n"
            "otherwise), or the engine against itself.\n",
        .options =
            {
                {"colour", "black|white", "the side you play (--color too)"},
                {"color", "black|white", ""},
                {"level", "N", "the engine's level (default 1018)"},
                {"time", "S",
                 "at most S seconds a move; without --level the engine\n"
                 "thinks until the time is spent or the position is\n"
                 "solved (see analyze --help)"},
                {"game-time", "M",
                 "the engine's clock: M minutes for all its moves; a move\n"
                 "gets what is left spread over its moves to come and\n"
                 "two more, at most half of it"},
                {"my-time", "M",
                 "your own clock: M minutes for all your moves, counted\n"
                 "while you are asked and shown with the engine's"},
                {"from", "START",
                 "start from a position, a move list from the initial\n"
                 "position (f5d6c3) or a GGF game, as text or as a file;\n"
                 "undo can go back through the moves given"},
                {"save", "FILE",
                 "write the game to FILE as GGF after every move; with\n"
                 "--games, every game of the series, one a line"},
                {"self", "", "the engine plays both sides"},
                {"games", "N",
                 "with --self: a series of N games, colours swapped\n"
                 "each game; a line per game and a summary (results,\n"
                 "time a move, nodes per second)"},
                {"openings", "FILE",
                 "a series starts from the openings in FILE, one a line\n"
                 "(move lists, positions or GGF), each played with\n"
                 "either colour (once where both sides play alike);\n"
                 "without it (and --from), from the 40 openings shipped\n"
                 "in data/openings.txt"},
                {"second-level", "N", "the level of the second player of a series"},
                {"second-time", "S", "its time a move"},
                {"second-game-time", "M", "its clock (each as the first player's unless given)"},
                {"jobs", "N",
                 "play the games of a series N at a time, each in a\n"
                 "worker process with its own module (0 or no N: one per\n"
                 "processor); the same lines, in game order, and summary"},
                {"shard", "K/N",
                 "play only the games of a series whose index (from 0)\n"
                 "is K-1 modulo N, for one part of a series over many\n"
                 "machines; ends with a line of the part's figures"},
                {"summary", "",
                 "with the same series options and the outputs of its\n"
                 "parts as arguments: the summary of the whole series"},
                {"plain", "", "no colours and no redrawn status line"},
            },
        .notes =
            std::string(
                "During the game type a move (d3) or a command: undo [N], redo [N], hint [N],\n"
                "go, swap, level N, time S, game-time M, setboard POSITION, load FILE,\n"
                "play MOVES, save FILE, moves, board, new, quit, help (help lists what each\n"
                "does). undo takes back your last move with the engine's reply and any\n"
                "passes; at the end of a game you may undo, start a new game or quit.\n\n") +
            LEVELS + "\n" + SCORES,
        .run = RunPlay,
    };
}

// The alias leads to this same record, so a parse error after "analyse" is reported under the name
// "analyze". "json" and "plain" have empty labels and are switches: "--json=1" is refused. The
// notes start with a line break of their own since, unlike play's, they have no text before
// LEVELS.
CommandDefinition AnalyzeEntry() {
    return {
        .name = "analyze",
        .aliases = {"analyse"},
        .arguments = "POSITION|OBF-LINE|MOVES",
        .summary = "the engine's best move and score for a position",
        .description =
            "The engine's best move and its score for a position: given as such, as a\n"
            "test-suite line (its published value is shown beside the result) or as moves\n"
            "from the initial position (f5d6c3). A forced pass or single legal move is\n"
            "played and the position after it scored.\n",
        .options =
            {
                {"level", "N",
                 "one think at level N (default 1018); a long one is\n"
                 "announced with its cost on standard error"},
                {"time", "S",
                 "with --level: stop the think after S seconds; alone:\n"
                 "think for up to S seconds, one deep midgame think and\n"
                 "then the solves, until the time is spent or the\n"
                 "position is solved (from 18 empty squares one think\n"
                 "that solves exactly after a short midgame)"},
                {"json", "",
                 "the result as one JSON object (the status goes to\n"
                 "standard error)"},
                {"plain", "", "no redrawn status line"},
            },
        .notes = std::string("\n") + LEVELS + "\n" + SCORES,
        .run = RunAnalyze,
    };
}

// With --shard 2/3 a part takes the positions with index 1, 4, 7 and so on; the parts 1/3, 2/3 and
// 3/3 together cover each position once. SolveWorkerEntry has its own short option list, so a
// further option meant for the workers has to be added there as well, or their parser refuses it
// as unknown.
CommandDefinition SolveEntry() {
    return {
        .name = "solve",
        .arguments = "FILE",
        .summary = "solve every position of a test suite and compare with its values",
        .description =
            "Solves every position of a test suite (OBF: a position, then MOVE:SCORE;\n"
            "fields) and compares with the file's values (a line without one is solved\n"
            "and shown); the exit status is 1 when any differs or runs out of time, 5\n"
            "when a worker process ended before it answered. Each position is solved\n"
            "after a midgame in the same think (8 plies, 14 from 20 empty squares on),\n"
            "whose scores order the first moves: fewer nodes, and the same count on\n"
            "every run.\n",
        .options =
            {
                {"wld", "", "solve for win/loss/draw only"},
                {"time", "S",
                 "stop each position after S seconds; one out of time\n"
                 "shows the phase reached and its best move so far"},
                {"wide", "", "the position's 64 squares on each line (156 columns)"},
                {"jobs", "N",
                 "solve in N worker processes, each with its own module\n"
                 "(0 or no N: one per processor); the same lines, in the\n"
                 "file's order, and summary"},
                {"shard", "K/N",
                 "solve only the positions whose index (from 0) is K-1\n"
                 "modulo N, for one part of a run over many machines;\n"
                 "ends with a line of the part's figures"},
                {"summary", "",
                 "with the outputs of the parts as FILEs: the summary\n"
                 "of the whole suite"},
                {"worker-silence", "S",
                 "a worker silent S seconds beyond --time (60 unless\n"
                 "given) is taken for hung, ended, and its position\n"
                 "solved again in a new one"},
            },
        .run = RunSolve,
    };
}

// The worker process of a series played with --jobs; not for people.
CommandDefinition SeriesWorkerEntry() {
    // Starting from play's record gives the worker the same options without a second list to keep
    // in step. The copy is independent, so the changes below leave play as it is.
    CommandDefinition worker = PlayEntry();
    worker.name = "series-worker";
    worker.run = RunSeriesWorker;
    worker.hidden = true;
    return worker;
}

// The worker process of solve --jobs; not for people.
CommandDefinition SolveWorkerEntry() {
    // The labels matter here although no help text goes with them: "S" makes --time take a value,
    // and the empty one makes --wld a switch.
    return {
        .name = "solve-worker",
        .options = {{"wld", ""}, {"time", "S"}},
        .run = RunSolveWorker,
        .hidden = true,
    };
}

// By the formula in the text, depth 10 plays level 10 x 100 + 18 = 1018, the default of play and
// analyze; from depth 12 on the threshold stays at 20, so depth 16 plays 1620.
CommandDefinition NboardEntry() {
    return {
        .name = "nboard",
        .summary = "the engine side of the NBoard protocol on standard input and output",
        .description =
            "The engine side of the NBoard protocol (versions 1 and 2) on standard input\n"
            "and output. set depth D plays level D x 100 + min(D + 8, 20); go keeps to the\n"
            "clock of the game record (TI) when it has one; hint N sends the N best moves\n"
            "at each depth. A line that asks nothing leaves a search running; the end of\n"
            "input stops it and ends the program.\n",
        .run = RunNboard,
    };
}

// The arguments text is for the help alone; the parser doesn't check positional words against it.
// RunPerft itself requires DEPTH, from 0 to 20, and joins the words after it with spaces, so
// POSITION needs no quotes.
CommandDefinition PerftEntry() {
    return {
        .name = "perft",
        .arguments = "DEPTH [POSITION]",
        .summary = "count the move sequences of DEPTH plies (a pass is a ply)",
        .description =
            "Counts the move sequences of DEPTH plies (a pass is a ply) through the\n"
            "module's board calls, from the initial position or POSITION.\n",
        .run = RunPerft,
    };
}

// main handles only the help words before it looks up a command, so "--version" arrives at
// FindCommand as a command name and needs the alias to be found.
CommandDefinition VersionEntry() {
    return {
        .name = "version",
        .aliases = {"--version"},
        .summary = "the program's and the module's versions",
        .description =
            "The program's version, and the module's caption with the interface\n"
            "version it accepts.\n",
        .run = RunVersion,
        .hidden = true,  // the overview names --version in its closing lines
    };
}

}  // namespace

const std::vector<CommandDefinition>& Commands() {
    // Built on the first call and kept until the program ends, because FindCommand hands out
    // pointers into it. Returning the vector by value would leave those pointers dangling.
    static const std::vector<CommandDefinition> commands = {
        PlayEntry(),  AnalyzeEntry(), SolveEntry(),       NboardEntry(),
        PerftEntry(), VersionEntry(), SolveWorkerEntry(), SeriesWorkerEntry()};
    return commands;
}

const CommandDefinition* FindCommand(const std::string& name) {
    // Names and aliases are compared exactly, case included, and the first match in table order
    // wins. An alias equal to a later command's name would therefore hide that command.
    for (const CommandDefinition& command : Commands()) {
        if (command.name == name) return &command;
        for (const std::string& alias : command.aliases) {
            if (alias == name) return &command;
        }
    }
    return nullptr;
}

std::vector<OptionDefinition> OptionsOf(const CommandDefinition& command) {
    // A copy, since the record is shared: appending to the record itself would add --module again
    // on each call.
    std::vector<OptionDefinition> options = command.options;
    // ParseArguments keeps the last definition that matches a name, so this entry would override a
    // "module" option in a command's own list.
    options.push_back(MODULE);
    return options;
}

}  // namespace orvane::cli
