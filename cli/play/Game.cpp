/*
 * Runs one game at the terminal between the engine and a person, or with either of them on both
 * sides. PlayGame loops over the record's current position: it draws it, then hands it to
 * EngineTurn, PersonTurn or GameOverTurn, or records a pass. The functions share one GameState,
 * which refers to the caller's session, record and settings, so what they change is seen by the
 * caller. A typed line goes through Ask and Words to Command and from there to SetUpCommand; only
 * a word neither knows is tried as a move. Commands change the record or the settings, and the
 * next round of the loop reads them afresh. Whatever changes the record calls Save afterwards.
 */
#include "cli/play/Game.h"

#include <cctype>
#include <iostream>

#include "cli/ProgramSupport.h"
#include "cli/display/BoardDrawing.h"
#include "cli/display/TextWrap.h"
#include "cli/formats/Ggf.h"
#include "cli/formats/MoveSequence.h"
#include "cli/formats/Score.h"
#include "cli/formats/Square.h"
#include "cli/formats/Text.h"
#include "cli/os/Interrupt.h"
#include "cli/os/Terminal.h"
#include "cli/play/GameFile.h"
#include "cli/play/GameStart.h"
#include "cli/session/LevelNote.h"
#include "cli/session/MoveBudget.h"
#include "cli/session/MoveScores.h"
#include "cli/session/ThinkDisplay.h"
#include "cli/session/TimedThink.h"

namespace orvane::cli {
namespace {

// Printed by help. The words are matched in Command and SetUpCommand, so a command added there
// needs its line here too. The short forms they also take (q, exit, u, r, ?) are not listed.
constexpr const char* COMMANDS =
    "Commands:\n"
    "  d3          play a move (a1..h8: the letter the column, the digit the row)\n"
    "  undo [N]    take back your last move (or N of them), with what came after\n"
    "  redo [N]    play again what undo took back\n"
    "  hint [N]    the engine's choice for you, with its score and the line it\n"
    "              expects; hint N scores every move (a think each), the N best shown\n"
    "  go          the engine plays this move for you\n"
    "  swap        the engine takes your side, you take its\n"
    "  level N     the engine's level from its next move on (such as 1018)\n"
    "  time S      the engine's time a move from now on (seconds; off for none)\n"
    "  game-time M the engine's clock for the rest of the game (minutes; off)\n"
    "  setboard P  go on from position P (64 squares and the side to move)\n"
    "  load FILE   go on from the game in FILE (GGF, a position or moves)\n"
    "  play MOVES  play these moves from here (such as play f5d6c3)\n"
    "  save FILE   write the game so far to FILE as GGF\n"
    "  moves       the moves so far\n"
    "  board       draw the board again\n"
    "  new         a new game from where this one started\n"
    "  quit        leave the game\n";

// What the functions of one game share. The references are to the caller's objects, which must
// outlive the game. PlayGame fills the struct by position as far as `outcome`, so a field put in
// or moved before that one must be matched there.
struct GameState {
    HostSession& session;
    GameRecord& record;
    GameSetup& setup;
    const GameDisplay& display;
    LineReader* input;
    // The engine's seconds left, by SideIndex; empty where that side plays without a game clock.
    std::array<std::optional<double>, 2> clockLeft;
    std::optional<double> personLeft;  // the person's clock, whichever side they play
    bool personOutSaid = false;
    GameOutcome outcome;
    // Whether the current position is already on the screen. A move, undo, redo, a restart and the
    // board command clear it; a pass or a refused line leaves it, so the board is not repeated
    // after each typing error.
    bool drawn = false;
    // Set by ShowResult and cleared by undo, redo and a restart, so that a game which ends a
    // second time shows its result again.
    bool resultShown = false;
    bool saveFailing = false;  // the last save to the --save file failed
    // Each note is said once for a side. The level and swap commands clear both arrays, since the
    // notes then no longer fit who plays at what level.
    std::array<bool, 2> levelNoted = {false, false};
    std::array<bool, 2> costNoted = {false, false};  // a long think's cost was said
};

// Continue sends PlayGame round its loop again, also after a refused line; Leave makes it return
// the outcome. The turn functions therefore set outcome.end before they answer Leave.
enum class Turn { Continue, Leave };

// Reads the settings each time it is asked, so a swap takes effect with the next question and
// nothing needs to be told of it.
bool IsEngine(const GameState& state, int32_t side) {
    return state.setup.engine[SideIndex(side)];
}

bool HasPerson(const GameState& state) {
    return !state.setup.engine[0] || !state.setup.engine[1];
}

// Flushed at once because a think may follow, and text left in the buffer would stay unseen until
// it ended.
void Say(const GameState& state, const std::string& text) {
    if (!state.display.quiet) std::cout << text << std::flush;
}

// What a game file may say of a move's evaluation: GGF counts it in discs.
std::optional<double> GgfEval(const ThinkSnapshot& think) {
    return DiscDifference(think.bestScore, think.scale);
}

// "2 s", "0.5 s", "300 s".
std::string SecondsText(double seconds) {
    // %g drops trailing zeros, so 2.0 gives "2 s". It keeps six significant digits, enough for the
    // longest time SetTime accepts: 1440 minutes are 86400 seconds, printed in full and without an
    // exponent.
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

bool Over(GameState& state) {
    return state.session.GameOver(state.record.Current());
}

// Writes the game to the --save file. A failure is said on standard error once until a save
// succeeds again; the game goes on, and the program ends with EXIT_CANNOT_WRITE.
void Save(GameState& state) {
    if (!state.display.savePath) return;
    const auto failed = SaveGame(*state.display.savePath, state.record, state.setup, Over(state));
    if (failed && !state.saveFailing) {
        Report("play", Cat("--save: ", *failed, "; the game goes on unsaved"), EXIT_CANNOT_WRITE);
    }
    // saveFailing follows the latest try, while outcome.saveFailed stays set once it is true. A
    // failure, a success and another failure are thus reported twice, and the outcome still tells
    // of them after a later save went well.
    state.saveFailing = failed.has_value();
    state.outcome.saveFailed = state.outcome.saveFailed || failed.has_value();
}

// What a think says of its move: the score and whose it is, or why there is none.
std::string VerdictText(const ThinkSnapshot& think) {
    // With this label the text gives the reason and leaves the score out, as there was no choice
    // between moves to judge.
    if (think.label == "NoBranch") return "the only legal move";
    return ScoreFor(think.bestScore, think.scale, SideName(think.side));
}

// The one think of an engine's move: its level brought within the position, or its time.
ThinkSnapshot EngineThink(GameState& state, const Position& position, const EnginePlayer& player,
                          std::optional<double> clock, std::FILE* out) {
    const int32_t empties = CountEmpties(position.board);
    // The budget is the smaller of the time a move and this move's share of the clock. With 5 s a
    // move, a share of 3.2 s gives 3.2 s and a share of 8 s gives 5 s. Without either it stays
    // empty, and the level alone decides how long the think takes.
    std::optional<double> budget = player.moveSeconds;
    if (clock) {
        const double share = MoveBudgetSeconds(*clock, 0.0, empties);
        if (!budget || share < *budget) budget = share;
    }
    // Time alone decides only when no level was asked for. With both, the think below runs at the
    // level and the budget merely bounds it.
    if (budget && !player.levelGiven) {
        return ThinkForTime(state.session, position, *budget, out, state.display.redraw).result;
    }
    const int32_t level = LevelThatSearches(player.level, empties);
    // The flags go by the side to move, not by who asked. Hint comes through here as well, so its
    // think can be the one that says the note for that side.
    if (level != player.level && !state.levelNoted[SideIndex(position.side)]) {
        state.levelNoted[SideIndex(position.side)] = true;
        std::string note = LevelChangeNote(player.level, empties);
        // The note is made to stand inside a sentence, so its first letter is raised here. The
        // cast matters because toupper is undefined for a negative char.
        note[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
        Say(state, Wrapped(note + "; so it goes on for the rest of the game."));
    }
    // A think that may run long is announced once for a side's level, as analyze does.
    if (!budget && !state.costNoted[SideIndex(position.side)]) {
        const std::string cost = LevelCostNote(level, empties, "time S bounds each move");
        // An empty cost leaves the flag unset, so the question is put again at the side's next
        // move; only a note with text in it uses up the one announcement.
        state.costNoted[SideIndex(position.side)] = !cost.empty();
        Say(state, Wrapped(cost));
    }
    return ThinkWithStatus(state.session, position, level, budget, out, state.display.redraw);
}

// "Moves: f5 d6 c3", or that there are none yet.
std::string MovesSentence(const GameRecord& record) {
    const std::string moves = MoveListText(record);
    return moves.empty() ? "No move was played." : "Moves: " + moves;
}

// What Ctrl-C shows when it ends the game: the moves as they stand.
void KeepFarewell(const GameState& state) {
    // The text is fixed when it is set, so it must be set again whenever the record changes.
    // PlayGame does so at the top of each round, and EngineTurn right after its move, because the
    // short thinks for the expected line follow before the next round.
    if (state.display.quiet) return;
    SetInterruptFarewell(Cat("Game stopped (Ctrl-C). ", MovesSentence(state.record), "\n"));
}

// The last move that put a disc on the board, which the drawing marks.
int32_t LastSquare(const GameRecord& record) {
    // Starts at the cursor, not at the end of the record, so moves taken back by undo are not
    // marked. Passes are stepped over; PASS comes back when no disc has been played yet.
    for (size_t i = record.Cursor(); i > 0; --i) {
        if (record.MoveAt(i - 1).move != PASS) return record.MoveAt(i - 1).move;
    }
    return PASS;
}

// "4:32", "0:07": minutes and seconds, the seconds cut.
std::string ClockText(double seconds) {
    // Cutting to whole seconds first keeps the two parts in step: 272.9 becomes 272, then 272 / 60
    // = 4 and 272 % 60 = 32, so "4:32". Zero or less gives "0:00".
    const int64_t whole = seconds <= 0.0 ? 0 : static_cast<int64_t>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(whole / 60),
                  static_cast<long long>(whole % 60));
    return text;
}

// "Time left: Black (Orvane) 4:51, White (you) 4:32", the clocks there are; empty
// without one.
std::string ClocksLine(const GameState& state) {
    std::string line;
    for (const int32_t side : {BLACK, WHITE}) {
        const size_t index = SideIndex(side);
        const bool engine = state.setup.engine[index];
        // An engine's side has its own clock, while a person's side shows the one clock that
        // follows the person through a swap.
        const std::optional<double>& left = engine ? state.clockLeft[index] : state.personLeft;
        if (!left) continue;
        line += Cat(line.empty() ? "Time left: " : ", ", SideName(side),
                    engine ? " (Orvane) " : " (you) ", ClockText(*left));
    }
    return line;
}

// Shows the board once per position: not before a pass, which changes no disc.
void DrawIfNeeded(GameState& state, const std::vector<int32_t>& legal) {
    if (state.drawn || state.display.quiet) return;
    const Position& position = state.record.Current();
    const bool engine = IsEngine(state, position.side);
    // On an engine's turn the drawing gets an empty list, so legal moves are marked only when a
    // person is to choose one.
    std::cout << "\n"
              << DrawBoard(position, LastSquare(state.record),
                           engine ? std::vector<int32_t>{} : legal,
                           DrawingStyle{state.display.colours});
    const std::string clocks = ClocksLine(state);
    if (!clocks.empty()) std::cout << "  " << clocks << "\n";
    state.drawn = true;
}

void ShowResult(GameState& state) {
    if (state.resultShown || state.display.quiet) return;
    state.resultShown = true;
    const Position& position = state.record.Current();
    // The score is taken from Black's side, so a win for White is negative. The stream writes the
    // minus by itself, but a plus has to be added by hand; a draw stays a bare 0.
    const int32_t score = FinalScore(position.board, BLACK);
    // The line scripts read keeps the engine's figure; where players would count the game
    // otherwise (empty squares left to a winner), it says whose measure it is.
    const bool countedOtherwise = score != 0 && CountEmpties(position.board) > 0;
    std::cout << "Game over: Black " << CountDiscs(position.board, BLACK) << ", White "
              << CountDiscs(position.board, WHITE) << ".\n"
              << FinishedGameText(position.board) << ".\n"
              << MovesSentence(state.record) << "\n"
              << "Final score: " << (score > 0 ? "+" : "") << score << " for Black"
              << (countedOtherwise ? " (the engine's measure)" : "") << "\n"
              << std::flush;
}

// "f5 d6 c3", "pa" for a pass.
std::string LineText(const std::vector<int32_t>& moves) {
    std::string text;
    for (const int32_t move : moves)
        text += Cat(text.empty() ? "" : " ", ScreenMoveName(move));
    return text;
}

// Keys typed during a think are neither echoed over its status line nor played unseen after
// it (see KeysUnechoed); the person is told when some were dropped.
class TypingDuringAThink {
  public:
    // Holds the keyboard only where a person could type and read the note: not in quiet play, nor
    // without an input. Otherwise keys_ stays empty and the destructor does nothing.
    explicit TypingDuringAThink(const GameState& state) {
        if (!state.display.quiet && state.input != nullptr) keys_.emplace();
    }
    ~TypingDuringAThink() {
        if (keys_ && keys_->End()) {
            std::cout << "(What you typed while the engine thought was dropped: type it at "
                         "the prompt.)\n"
                      << std::flush;
        }
    }
    // A copy would end the same hold a second time and could print the note twice.
    TypingDuringAThink(const TypingDuringAThink&) = delete;
    TypingDuringAThink& operator=(const TypingDuringAThink&) = delete;

  private:
    std::optional<KeysUnechoed> keys_;
};

// A poll that goes on until Ctrl-C.
bool UntilInterrupted(const ThinkSnapshot&) {
    // True means go on. The snapshot is part of the poll's signature and is not looked at.
    return !InterruptRequested();
}

// "Expected line: d6 c3 d3 c4", after `move` from `position`: the replies the engine
// expects, a think each (see ExpectedLine). Empty when none came.
std::string ExpectedLineText(GameState& state, const Position& position, int32_t move,
                             int32_t level) {
    // Plays on a copy, so neither the caller's position nor the record moves. A move the session
    // refuses gives an empty text, which callers can print as it is.
    Position after = position;
    if (!state.session.Play(after, move)) return "";
    // Short thinks: Ctrl-C here ends the game as at the prompt.
    const std::vector<int32_t> line =
        ExpectedLine(state.session, after, level, EXPECTED_LINE_PLIES, UntilInterrupted);
    if (line.empty()) return "";
    return Cat("Expected line: ", ScreenMoveName(move), " ", LineText(line), "\n");
}

// Thinks, checks the answer, charges the clock, records the move and only then reports and saves
// it. The go command calls this for the person's side too, so the side to move need not be the
// engine's. The position is kept by value because it is needed again after the record has moved
// on.
Turn EngineTurn(GameState& state) {
    const Position position = state.record.Current();
    const size_t index = SideIndex(position.side);
    const EnginePlayer& player = state.setup.players[index];
    Say(state, Cat("Orvane (", SideName(position.side), ") thinks, ", player.Name(), "\n"));
    ThinkSnapshot think;
    bool interrupted = false;
    {
        // Both guards last for this block only. They end in reverse order, so the typing guard
        // gives the keyboard back and prints its note before Ctrl-C stops belonging to the think.
        // The interrupt is asked for inside the block for the same reason.
        const ThinkInterruptible interruptible;
        const TypingDuringAThink typing(state);
        think = EngineThink(state, position, player, state.clockLeft[index],
                            state.display.quiet ? nullptr : stdout);
        interrupted = InterruptRequested();
    }
    Position after = position;
    // The answer is checked by playing it on a copy before anything is counted or recorded. On
    // failure the record still ends with the last good move, and the game is left with
    // EngineFailed.
    if (think.bestMove < 0 || !state.session.Play(after, think.bestMove)) {
        Report("play",
               think.bestMove < 0 ? "the engine could not start a think"
                                  : "the engine answered with an illegal move (" +
                                        std::to_string(think.bestMove) + ")",
               EXIT_NO_ENGINE);
        state.outcome.end = GameEnd::EngineFailed;
        return Turn::Leave;
    }
    ThinkTotals& totals = state.outcome.totals[index];
    ++totals.moves;
    totals.nodes += think.nodes;
    totals.milliseconds += think.elapsedMs;
    // A think can run past what was left: with 1.2 s on the clock and 1500 ms used, the result of
    // -0.3 is raised to 0. The value must not be negative further down, where it is cast to an
    // unsigned number.
    if (state.clockLeft[index]) {
        *state.clockLeft[index] -= think.elapsedMs / 1000.0;
        if (*state.clockLeft[index] < 0) *state.clockLeft[index] = 0;
    }
    // The seconds kept with the move are what ChargeClocks later gives back on undo and takes
    // again on redo.
    state.record.Play({position.side, think.bestMove, true, GgfEval(think),
                       think.elapsedMs / 1000.0, player.Name()},
                      after);
    KeepFarewell(state);
    std::string line = Cat("Orvane (", SideName(position.side), ") plays ",
                           ScreenMoveName(think.bestMove), ": ", VerdictText(think));
    // Ctrl-C during a think cuts it short but does not end the game: the best move found by then
    // has been played and recorded like any other.
    if (interrupted) line += " (Ctrl-C: its best so far)";
    if (state.clockLeft[index]) {
        line += Cat(" (", Seconds(static_cast<uint64_t>(*state.clockLeft[index] * 1000.0)),
                    " s left on its clock)");
    }
    Say(state, line + "\n");
    state.drawn = false;
    Save(state);
    // What the engine expects next, where a person watches.
    if (!state.display.quiet && HasPerson(state)) {
        Say(state, ExpectedLineText(state, position, think.bestMove,
                                    LevelThatSearches(player.level, CountEmpties(position.board))));
    }
    return Turn::Continue;
}

// The positions where a person chose a move: what undo and redo stop at.
bool IsChoice(const GameState& state, size_t index) {
    // Goes by who holds the side now, not by who made the move. After a swap, undo therefore stops
    // at the moves of the person's new side, and a move the engine made through go still counts as
    // the person's choice.
    const GameMove& move = state.record.MoveAt(index);
    return move.move != PASS && !IsEngine(state, move.side);
}

// Reads the N of undo, redo and hint: nothing means 1, and "all" a number larger than a game has
// moves. Zero is refused, so callers can rely on at least 1.
Parsed<int32_t> CountArgument(const std::string& command, const std::string& argument) {
    if (argument.empty()) return Parsed<int32_t>::Ok(1);
    if (argument == "all") return Parsed<int32_t>::Ok(SQUARES * 2);
    int32_t count = 0;
    for (const char c : argument) {
        // The bound is tested before the next digit is added, which keeps the count from
        // overflowing. With 64 squares it is 128: "1280" still passes, since 128 is not above it,
        // but a fifth digit is refused. A large count does no harm, as callers stop at the moves
        // there are.
        if (!std::isdigit(static_cast<unsigned char>(c)) || count > SQUARES * 2) {
            return Parsed<int32_t>::Fail(
                Cat(command, ": ", Quoted(argument), " is not a number of moves (or all)"));
        }
        count = count * 10 + (c - '0');
    }
    if (count == 0) return Parsed<int32_t>::Fail(command + ": 0 moves is nothing to do");
    return Parsed<int32_t>::Ok(count);
}

// Gives back (sign -1) or charges again (+1) the engine's time for moves [from, to) on
// its game clocks, as undo and redo take them back or play them again.
void ChargeClocks(GameState& state, size_t from, size_t to, int32_t sign) {
    for (size_t i = from; i < to; ++i) {
        const GameMove& move = state.record.MoveAt(i);
        std::optional<double>& clock = state.clockLeft[SideIndex(move.side)];
        // Moves typed by a person and passes carry no engine time and are skipped, as is a side
        // without a clock. With 100 s left, undoing a think of 2.5 s (sign -1) gives 102.5 s, and
        // redoing it (sign +1) 100 s again.
        if (!move.byEngine || !move.seconds || !clock) continue;
        *clock -= sign * *move.seconds;
        if (*clock < 0) *clock = 0;
    }
}

// Goes back to the position before the person's Nth last choice, so the person is to move there.
// With Black the person and f5 d6 c3 d3 played, the cursor is at 4: the walk skips d3 and stops at
// c3, so the target is 2 and c3 d3 are taken back. A second step ends at 0.
void Undo(GameState& state, int32_t count) {
    size_t target = state.record.Cursor();
    for (int32_t done = 0; done < count; ++done) {
        size_t index = target;
        while (index > 0 && !IsChoice(state, index - 1))
            --index;
        // No earlier choice is left. The target keeps what the rounds before reached, so asking
        // for too many takes back as many as there are.
        if (index == 0) break;
        target = index - 1;
    }
    if (target == state.record.Cursor()) {
        std::cout << "Nothing to undo: you have made no move in this game.\n";
        return;
    }
    // The old cursor is kept because MoveTo changes it, and both the clocks and the text need the
    // range between the two. The moves stay in the record for Redo.
    const size_t from = state.record.Cursor();
    ChargeClocks(state, target, from, -1);
    state.record.MoveTo(target);
    std::cout << "Taken back: " << MoveListText(state.record, target, from) << "\n";
    state.drawn = false;
    state.resultShown = false;
    Save(state);
}

// The counterpart of Undo: each step plays the move at the cursor again and runs on to the
// person's next choice or the end of the record. After undoing f5 d6 c3 d3 to 0, one step plays f5
// d6 and stops at 2, where c3 was chosen; two steps reach 4.
void Redo(GameState& state, int32_t count) {
    size_t target = state.record.Cursor();
    for (int32_t done = 0; done < count && target < state.record.Length(); ++done) {
        size_t index = target + 1;
        while (index < state.record.Length() && !IsChoice(state, index))
            ++index;
        target = index;
    }
    if (target == state.record.Cursor()) {
        std::cout << "Nothing to redo.\n";
        return;
    }
    const size_t from = state.record.Cursor();
    ChargeClocks(state, from, target, +1);
    state.record.MoveTo(target);
    std::cout << "Played again: " << MoveListText(state.record, from, target) << "\n";
    state.drawn = false;
    state.resultShown = false;
    Save(state);
}

// hint N: every legal move scored by a think on the position after it, the N best shown.
void HintMoves(GameState& state, const EnginePlayer& player, int32_t count) {
    const Position position = state.record.Current();
    const int32_t level = LevelThatSearches(player.level, CountEmpties(position.board));
    std::cout << "Scoring each of " << state.session.LegalMoves(position).size() << " moves for "
              << SideName(position.side) << " (a think each, level " << level
              << " a ply shallower)\n"
              << std::flush;
    std::vector<ScoredMove> scored;
    {
        const ThinkInterruptible interruptible;
        const TypingDuringAThink typing(state);
        scored = ScoreEveryMove(state.session, position, level, UntilInterrupted);
    }
    // Hint has made sure there is a legal move, so an empty list can only mean that the scoring
    // was stopped.
    if (scored.empty()) {
        std::cout << "Hint stopped (Ctrl-C). It is your move.\n";
        return;
    }
    // Asking for more than there are shows them all: hint 5 with three legal moves lists three.
    // The loop and the expected line both rely on the list coming best first.
    const size_t shown = std::min(scored.size(), static_cast<size_t>(count));
    std::cout << "Hints, best first:\n";
    for (size_t i = 0; i < shown; ++i) {
        const orvane::cli::Judgement& judged = scored[i].judged;
        std::cout << "  " << ScreenMoveName(scored[i].move) << "  "
                  << ScoreFor(judged.score, judged.scale, SideName(position.side)) << "\n";
    }
    std::cout << ExpectedLineText(state, position, scored.front().move, level);
}

// Thinks for the person without changing the record; the same prompt follows. A side that must
// pass does not get here, because PlayGame plays the pass before anyone is asked, so having no
// legal move means that the game is over.
void Hint(GameState& state, const std::string& argument) {
    const Position position = state.record.Current();
    if (!state.session.HasLegalMove(position, position.side)) {
        std::cout << "hint: the game is over; there is no move to hint at.\n";
        return;
    }
    const Parsed<int32_t> count = CountArgument("hint", argument);
    if (!count.ok()) {
        std::cout << "hint: " << OneLine(Quoted(argument))
                  << " is not a number of moves (hint N shows the N best)\n";
        return;
    }
    // The engine's settings for the other side, or for this one when it plays both.
    const EnginePlayer& player = state.setup.players[SideIndex(-position.side)];
    if (count.value() > 1) {
        HintMoves(state, player, count.value());
        return;
    }
    std::cout << "Thinking for " << SideName(position.side) << ", " << player.Name() << "\n"
              << std::flush;
    // A clock gives the hint the share a move of the engine would get, and is not charged.
    ThinkSnapshot think;
    bool interrupted = false;
    {
        const ThinkInterruptible interruptible;
        const TypingDuringAThink typing(state);
        think = EngineThink(state, position, player, state.clockLeft[SideIndex(-position.side)],
                            stdout);
        interrupted = InterruptRequested();
    }
    if (think.bestMove < 0) {
        std::cout << "hint: the engine could not start a think.\n";
        return;
    }
    // A stopped hint still tells its best move, but leaves out the expected line, which would take
    // further thinks.
    if (interrupted) {
        std::cout << "Hint stopped (Ctrl-C); the best move so far: " << SquareName(think.bestMove)
                  << ", " << VerdictText(think) << ". It is your move.\n";
        return;
    }
    std::cout << "Hint: " << SquareName(think.bestMove) << ", " << VerdictText(think) << "\n";
    std::cout << ExpectedLineText(state, position, think.bestMove,
                                  LevelThatSearches(player.level, CountEmpties(position.board)));
}

// Takes a whole level or changes nothing. An example of the form: 1018 is depth 10 x 100 plus
// threshold 18.
void SetLevel(GameState& state, const std::string& argument) {
    const Parsed<int32_t> level = ParseIntegerFlag("level", argument, 0, LEVEL_MAX);
    if (argument.empty() || !level.ok()) {
        std::cout << "level: " << (argument.empty() ? "no level given" : OneLine(Quoted(argument)))
                  << (argument.empty() ? "" : " is not a level")
                  << "; a level is a whole number from 0 to " << LEVEL_MAX
                  << " (depth x 100 + endgame threshold, such as 1018)\n";
        return;
    }
    // Both sides get the level, so it still holds after a swap or when go plays for the person.
    // levelGiven also changes how EngineThink uses time: from now on a time only bounds the level
    // instead of replacing it.
    for (EnginePlayer& player : state.setup.players) {
        player.level = level.value();
        player.levelGiven = true;
    }
    state.levelNoted = {false, false};
    state.costNoted = {false, false};
    std::cout << "The engine plays at level " << level.value() << " from its next move on.\n";
}

// Starts the game again from `record` (a position, moves or a game given mid-game).
void Restart(GameState& state, GameRecord record, const std::string& what) {
    // Assigning through the reference replaces the caller's record. Clocks and totals go on as
    // they were. The new command does not come here: it leaves PlayGame with NewGame and the
    // caller decides what follows.
    state.record = std::move(record);
    state.drawn = false;
    state.resultShown = false;
    std::cout << what << "\n";
    Save(state);
}

// `play MOVES`: the moves played on from here, all or none (a pass written "pa" or implied
// where the side to move has none).
void PlayMoves(GameState& state, const std::string& argument) {
    const Parsed<std::vector<int32_t>> moves = ParseMoveSequence(argument);
    if (argument.empty() || !moves.ok()) {
        std::cout << "play: " << (argument.empty() ? "no moves given" : OneLine(moves.error()))
                  << " (play MOVES, such as play f5d6c3)\n";
        return;
    }
    // The moves are tried on a copy, and only Restart at the end puts it in place, so one illegal
    // move leaves the whole game untouched.
    GameRecord record = state.record;
    for (size_t i = 0; i < moves.value().size(); ++i) {
        const int32_t move = moves.value()[i];
        Position at = record.Current();
        // Puts in the pass that the typed moves left out. If White has no answer to d3, then
        // "d3c4" is recorded as d3, pa, c4. The result of playing the pass needs no check: a side
        // without a move in a game that is not over must pass.
        if (move != PASS && !state.session.HasLegalMove(at, at.side) &&
            !state.session.GameOver(at)) {
            Position passed = at;
            state.session.Play(passed, PASS);
            record.Play({at.side, PASS, false, std::nullopt, std::nullopt, {}}, passed);
            at = passed;
        }
        Position after = at;
        if (!state.session.Play(after, move)) {
            // Counts the moves as they were typed, from 1; passes put in above are not counted.
            std::cout << "play: move " << i + 1 << " (" << ScreenMoveName(move)
                      << ") is not legal for " << SideName(at.side) << "; nothing was played\n";
            return;
        }
        record.Play({at.side, move, false, std::nullopt, std::nullopt, {}}, after);
    }
    Restart(state, record, Cat("Played: ", OneLine(LineText(moves.value()))));
}

// time S / game-time M (or off) for the engine's moves from now on.
void SetTime(GameState& state, const std::string& word, const std::string& argument) {
    const bool game = word == "game-time";
    if (argument == "off") {
        // Turning a game clock off must clear the running clocks as well as the setting, since
        // EngineThink is given the clocks and does not look at gameSeconds.
        for (size_t i = 0; i < 2; ++i) {
            (game ? state.setup.players[i].gameSeconds : state.setup.players[i].moveSeconds) =
                std::nullopt;
            if (game) state.clockLeft[i] = std::nullopt;
        }
        std::cout << "The engine plays without " << (game ? "a game clock" : "a time a move")
                  << " from its next move on.\n";
        return;
    }
    const std::optional<double> value = ParseDecimal(argument);
    // Both limits are one day: 1440 minutes or 86400 seconds.
    const double most = game ? 1440.0 : 86400.0;
    if (!value || *value <= 0.0 || *value > most) {
        std::cout << word << ": "
                  << (argument.empty() ? "nothing given" : OneLine(Quoted(argument)))
                  << " is not a number of " << (game ? "minutes" : "seconds")
                  << " above 0 and at most " << most << " (or off)\n";
        return;
    }
    // Both sides are set, so a swap does not lose the time. game-time also starts the clocks
    // afresh at the full amount, whatever was used before: game-time 5 sets 5 x 60 = 300 s.
    for (size_t i = 0; i < 2; ++i) {
        if (game) {
            state.setup.players[i].gameSeconds = *value * 60.0;
            state.clockLeft[i] = *value * 60.0;
        } else {
            state.setup.players[i].moveSeconds = *value;
        }
    }
    std::cout << "The engine plays with " << SecondsText(game ? *value * 60.0 : *value)
              << (game ? " on its clock for the rest of the game" : " a move")
              << " from its next move on.\n";
}

// The commands that change the set-up of a game under way; false when `word` is none.
bool SetUpCommand(GameState& state, const std::string& word, const std::string& argument,
                  Turn& turn) {
    // Returns true once the word is known, even if its argument was refused, so the caller does
    // not go on to read the word as a move. Only go can change `turn`, because the engine may fail
    // during its think.
    if (word == "go") {
        if (!state.session.HasLegalMove(state.record.Current(), state.record.Current().side)) {
            std::cout << "go: there is no move to play here.\n";
        } else {
            turn = EngineTurn(state);
        }
    } else if (word == "swap") {
        // Flags and settings change places together, so the engine keeps its level and times on
        // its new side. As the person is asked only when their side is to move, a swap in a
        // running game makes the engine move next.
        state.setup.engine = {!state.setup.engine[0], !state.setup.engine[1]};
        std::swap(state.setup.players[0], state.setup.players[1]);
        state.levelNoted = {false, false};
        state.costNoted = {false, false};
        const int32_t engineSide = state.setup.engine[0] ? BLACK : WHITE;
        std::cout << "The engine now plays " << SideName(engineSide) << ", you "
                  << SideName(-engineSide) << ".\n";
    } else if (word == "time" || word == "game-time") {
        SetTime(state, word, argument);
    } else if (word == "setboard" || word == "load") {
        if (argument.empty()) {
            std::cout << word << ": nothing given (" << word
                      << (word == "load" ? " FILE: a GGF game, a position or moves)"
                                         : " POSITION: 64 squares and the side to move)")
                      << "\n";
            return true;
        }
        // load takes a file name or the text itself, setboard only text. Both are read completely
        // before Restart, so a bad file or position leaves the game as it is.
        Parsed<GameRecord> given = word == "load" ? GameFromTextOrFile(state.session, argument)
                                                  : GameFromText(state.session, argument);
        if (!given.ok()) {
            std::cout << word << ": " << OneLine(given.error()) << "\n";
        } else {
            Restart(state, std::move(given.value()),
                    word == "load" ? "Loaded: the game goes on from its last position."
                                   : "The game goes on from the position given.");
        }
    } else if (word == "play") {
        PlayMoves(state, argument);
    } else {
        return false;
    }
    return true;
}

// The commands that work whenever a person is asked; false when `word` is none of them.
bool Command(GameState& state, const std::string& word, const std::string& argument, Turn& turn) {
    // Serves both the move prompt and the one after the end of the game. `turn` is touched only by
    // quit, new and go; for other commands it stays as the caller set it. True means the word was
    // a command, whether or not it succeeded.
    if (word == "quit" || word == "q" || word == "exit") {
        // A finished game has shown its moves with its result.
        if (!Over(state)) std::cout << "Game abandoned. " << MovesSentence(state.record) << "\n";
        state.outcome.end = GameEnd::Abandoned;
        turn = Turn::Leave;
    } else if (word == "new") {
        std::cout << "A new game.\n";
        state.outcome.end = GameEnd::NewGame;
        turn = Turn::Leave;
    } else if (word == "undo" || word == "u" || word == "redo" || word == "r") {
        const bool undo = word[0] == 'u';
        const Parsed<int32_t> count = CountArgument(undo ? "undo" : "redo", argument);
        if (!count.ok()) {
            std::cout << OneLine(count.error()) << "\n";
        } else if (undo) {
            Undo(state, count.value());
        } else {
            Redo(state, count.value());
        }
    } else if (word == "hint") {
        Hint(state, argument);
    } else if (word == "level") {
        SetLevel(state, argument);
    } else if (word == "save") {
        if (argument.empty()) {
            std::cout << "save: no FILE given (save FILE writes the game as GGF)\n";
        } else if (const auto refused = SaveRefused(argument, state.display.readFrom)) {
            // The name is checked before SaveGame is called, so a refused one is never written to.
            std::cout << "save: " << OneLine(*refused) << "\n";
        } else if (const auto failed = SaveGame(argument, state.record, state.setup, Over(state))) {
            std::cout << "save: " << OneLine(*failed) << "\n";
        } else {
            std::cout << "Saved to " << OneLine(argument) << "\n";
        }
    } else if (word == "moves") {
        std::cout << MovesSentence(state.record) << "\n";
    } else if (word == "board") {
        // Only clears the flag; the drawing is done by PlayGame on its next round.
        state.drawn = false;
    } else if (word == "help" || word == "?") {
        std::cout << COMMANDS;
    } else {
        return SetUpCommand(state, word, argument, turn);
    }
    return true;
}

// One line from the person: nullopt at the end of input.
std::optional<std::string> Ask(GameState& state, const std::string& prompt) {
    // Goes round again only after a line that was too long. The input must not be null, which
    // PlayGame checks before either prompt. A nullopt has two causes: at the end of input
    // outcome.end is left for the caller to set, while for input that is not text it is set and
    // reported here, and callers must not overwrite it.
    while (true) {
        std::cout << prompt << std::flush;
        const LineReader::Result line = state.input->Next();
        if (line.status == LineReader::Status::End) {
            std::cout << "\n";
            return std::nullopt;
        }
        if (line.status == LineReader::Status::NotText) {
            std::cout << "\n" << std::flush;
            Report("play", Cat("standard input has a line of more than ",
                               std::to_string(LineReader::RUN_ON_LIMIT),
                               " bytes without an end: it is not text; the game is left "
                               "unfinished. Moves: ",
                               MoveListText(state.record)));
            state.outcome.end = GameEnd::InputNotText;
            return std::nullopt;
        }
        if (line.status == LineReader::Status::TooLong) {
            std::cout << "\nThat line is longer than " << LineReader::LINE_LIMIT
                      << " characters; none of it was taken.\n";
            continue;
        }
        // Typed input echoes on the terminal; piped input is echoed here.
        if (state.display.echoInput) std::cout << OneLine(line.text) << "\n";
        return line.text;
    }
}

// Splits "undo 2" into "undo" and "2", the word in lower case.
std::pair<std::string, std::string> Words(const std::string& line) {
    // Only the first word is lowered; the rest keeps its case and inner spaces, which file names
    // need. "Load  My Game.ggf" gives "load" and "My Game.ggf".
    const std::string_view text = Trim(line);
    const size_t space = text.find_first_of(" \t");
    if (space == std::string_view::npos) return {Lowered(text), ""};
    return {Lowered(text.substr(0, space)), std::string(Trim(text.substr(space)))};
}

// The person's clock runs while they are asked; once it is out the game goes on, and the
// program says so once.
void ChargePerson(GameState& state, uint32_t askedAt) {
    // PersonTurn calls this straight after the prompt returns and before the line is acted on, so
    // the engine's thinks for hint and go cost the person nothing. Clock times are milliseconds,
    // the time left is in seconds.
    if (!state.personLeft) return;
    *state.personLeft -= (state.session.Now() - askedAt) / 1000.0;
    if (*state.personLeft > 0) return;
    *state.personLeft = 0;
    if (state.personOutSaid) return;
    state.personOutSaid = true;
    std::cout << "Your clock (--my-time) has run out; the game goes on, and the clock stays "
                 "at 0:00.\n";
}

// Asks once and deals with one line; a line that does not move the game returns Continue and
// PlayGame asks again. Commands are tried first, then a single word as a move. PlayGame comes here
// only when the side has a legal move.
Turn PersonTurn(GameState& state) {
    const Position position = state.record.Current();
    // Within 80 columns with the clock too.
    const std::string clock = state.personLeft ? Cat(ClockText(*state.personLeft), " left; ") : "";
    const uint32_t askedAt = state.session.Now();
    const std::optional<std::string> line =
        Ask(state, Cat(SideName(position.side), " to move (", clock,
                       "a move such as d3; help lists the commands): "));
    ChargePerson(state, askedAt);
    if (!line) {
        // Ask has already reported this case with the moves, so nothing more is said.
        if (state.outcome.end == GameEnd::InputNotText) return Turn::Leave;
        std::cout << "End of input: the game is left unfinished. " << MovesSentence(state.record)
                  << "\n";
        state.outcome.end = GameEnd::InputEnded;
        return Turn::Leave;
    }
    const auto [word, argument] = Words(*line);
    if (word.empty()) return Turn::Continue;
    Turn turn = Turn::Continue;
    if (Command(state, word, argument, turn)) return turn;
    // A move is one word, so something like "d3 c4" is refused here as a whole and its first half
    // is not played; the play command takes several moves.
    if (!argument.empty()) {
        std::cout << OneLine(Quoted(Trim(*line))) << " is not a move or a command (help lists "
                  << "them)\n";
        return Turn::Continue;
    }
    const Parsed<int32_t> move = ParseMove(word);
    if (!move.ok()) {
        std::cout << OneLine(Quoted(word))
                  << " is not a move (a square a1..h8) or a command (help lists them)\n";
        return Turn::Continue;
    }
    if (move.value() == PASS) {
        std::cout << "You have a legal move, so you cannot pass.\n";
        return Turn::Continue;
    }
    // Tried on a copy, so an illegal move leaves the record as it was. The move is recorded
    // without an evaluation, time or player name, which is also why undo gives back no time for
    // it.
    Position after = position;
    if (!state.session.Play(after, move.value())) {
        std::cout << SquareName(move.value()) << " is not a legal move for "
                  << SideName(position.side) << " (the board marks the legal moves with +).\n";
        return Turn::Continue;
    }
    state.record.Play({position.side, move.value(), false, std::nullopt, std::nullopt, {}}, after);
    state.drawn = false;
    Save(state);
    return Turn::Continue;
}

// Offers the same commands as during play, but reads no moves. After undo, redo, load or the like,
// Continue lets PlayGame go on from whatever position is then current.
Turn GameOverTurn(GameState& state) {
    const std::optional<std::string> line =
        Ask(state, "The game is over: undo, new, save FILE or quit? ");
    if (!line) {
        // The game was played out, so the end of input here counts as a finished game and not as
        // one broken off.
        if (state.outcome.end != GameEnd::InputNotText) state.outcome.end = GameEnd::Finished;
        return Turn::Leave;
    }
    const auto [word, argument] = Words(*line);
    if (word.empty()) return Turn::Continue;
    Turn turn = Turn::Continue;
    if (!Command(state, word, argument, turn)) {
        std::cout << OneLine(Quoted(Trim(*line)))
                  << " is not one of undo, new, save FILE, quit (help lists the commands)\n";
    }
    // Command marks each quit as Abandoned; after the end of the game that becomes Finished. A new
    // game keeps its own mark.
    if (turn == Turn::Leave && state.outcome.end == GameEnd::Abandoned) {
        state.outcome.end = GameEnd::Finished;
    }
    return turn;
}

}  // namespace

// Names what rules the think, as EngineThink does: the level is left out when only times were set.
// Examples are "level 1018", "2 s a move" and "level 1018, 300 s a game". Without any time the
// level is always named, so the result is never empty.
std::string EnginePlayer::Name() const {
    std::string name;
    if (levelGiven || (!moveSeconds && !gameSeconds)) name = "level " + std::to_string(level);
    const auto add = [&name](const std::string& part) {
        name += Cat(name.empty() ? "" : ", ", part);
    };
    if (moveSeconds) add(SecondsText(*moveSeconds) + " a move");
    if (gameSeconds) add(SecondsText(*gameSeconds) + " a game");
    return name;
}

void ThinkTotals::Add(const ThinkTotals& other) {
    moves += other.moves;
    nodes += other.nodes;
    milliseconds += other.milliseconds;
}

// Plays until a turn says Leave or the game ends with nobody to ask, and returns how it ended.
// Each round starts again from the record's current position and the present settings, which is
// how undo, load and swap take effect without further steps. A null input means that no one can be
// asked.
GameOutcome PlayGame(HostSession& session, GameRecord& record, GameSetup& setup,
                     const GameDisplay& display, LineReader* input) {
    GameState state{session, record, setup, display, input, {}, {}, false, {}};
    for (size_t i = 0; i < 2; ++i)
        state.clockLeft[i] = setup.players[i].gameSeconds;
    state.personLeft = setup.personSeconds;
    while (true) {
        KeepFarewell(state);
        const Position position = record.Current();
        const std::vector<int32_t> legal = session.LegalMoves(position);
        Turn turn = Turn::Continue;
        // No legal move means either the end of the game or a pass; the session tells which.
        if (legal.empty()) {
            Position passed = position;
            if (session.GameOver(position)) {
                DrawIfNeeded(state, legal);
                // Save has to come before ShowResult, which sets the flag tested here. The flag
                // keeps commands such as moves, typed at the final prompt, from writing the same
                // finished game again.
                if (!state.resultShown) Save(state);
                ShowResult(state);
                if (!HasPerson(state) || input == nullptr) {
                    state.outcome.end = GameEnd::Finished;
                    return state.outcome;
                }
                turn = GameOverTurn(state);
            } else if (!session.Play(passed, PASS)) {
                turn = Turn::Leave;  // cannot happen: a side without a move passes
            } else {
                Say(state, Cat(SideName(position.side), " has no legal move and passes.\n"));
                // A pass is recorded as a move of its own, so the record holds each turn in order.
                // It carries no time to charge, and undo does not stop at it because IsChoice
                // leaves passes out.
                record.Play({position.side,
                             PASS,
                             IsEngine(state, position.side),
                             std::nullopt,
                             std::nullopt,
                             {}},
                            passed);
                Save(state);
            }
        } else {
            // Comes before either kind of turn, so the board stands above the engine's status line
            // or the person's prompt.
            DrawIfNeeded(state, legal);
            if (IsEngine(state, position.side)) {
                turn = EngineTurn(state);
            } else if (input == nullptr) {
                state.outcome.end = GameEnd::InputEnded;
                return state.outcome;
            } else {
                turn = PersonTurn(state);
            }
        }
        if (turn == Turn::Leave) return state.outcome;
    }
}

}  // namespace orvane::cli
