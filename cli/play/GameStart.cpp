/*
 * Turns text into a game record by trying one format after another: a GGF game by its opening
 * characters, then a position, then a move list from the initial position. Moves from GGF and from
 * lists go through one helper, which has the session check them and writes in the passes left out,
 * so that each recorded position follows from the one before. The entry that also takes files
 * tries the text itself first, and sends a file's contents through the same steps.
 */
#include "cli/play/GameStart.h"

#include <cctype>
#include <filesystem>

#include "cli/ProgramSupport.h"
#include "cli/formats/Ggf.h"
#include "cli/formats/MoveSequence.h"
#include "cli/formats/Square.h"
#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

bool LooksLikeGgf(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string::npos && text.compare(first, 2, "(;") == 0;
}

// Plays `move` for `side` on the record, with the pass before it that a record leaves out
// (HostSession::PlayListed).
Parsed<bool> PlayGiven(HostSession& session, GameRecord& record, int32_t side, int32_t move,
                       const std::optional<double>& eval, const std::optional<double>& seconds,
                       size_t number) {
    // The session advances this copy, so the record still gives the position before the move when
    // an implied pass has to be written first.
    Position position = record.Current();
    const int32_t toMove = position.side;
    const hostkit::ListedMoveOutcome played = session.PlayListed(position, move, side);
    if (played.fault != hostkit::MoveFault::None) {
        const std::string named =
            Cat("move ", std::to_string(number), " (", ScreenMoveName(move), ")");
        return Parsed<bool>::Fail(RefusedMoveText(named, played, toMove));
    }
    if (played.passImplied) {
        // A pass changes only the side to move. If Black is to move but has none and the list
        // gives a White move, the record gets Black's pass and then White's move, two entries for
        // one listed move.
        Position passed = record.Current();
        passed.side = -toMove;
        record.Play({toMove, PASS, false, std::nullopt, std::nullopt, {}}, passed);
    }
    record.Play({side, move, false, eval, seconds, {}}, position);
    return Parsed<bool>::Ok(true);
}

}  // namespace

Parsed<GameRecord> GameFromText(HostSession& session, const std::string& text, GameSource* source) {
    if (LooksLikeGgf(text)) {
        const Parsed<GgfGame> game = ParseGgf(text);
        if (!game.ok()) return Parsed<GameRecord>::Fail("GGF: " + game.error());
        if (const auto after = TextAfterGame(game.value(), text)) {
            // Without a source the caller could not learn that text was left unread, so it is an
            // error.
            if (source == nullptr) return Parsed<GameRecord>::Fail("GGF: " + *after);
            source->note = "only the first game is read: " + *after;
        }
        GameRecord record(game.value().start);
        for (size_t i = 0; i < game.value().moves.size(); ++i) {
            const GgfMove& move = game.value().moves[i];
            // The number counts the moves as listed, from 1; implied passes do not shift it, so an
            // error points at the right place in the text.
            const Parsed<bool> played = PlayGiven(session, record, move.side, move.recorded.move,
                                                  move.recorded.eval, move.recorded.seconds, i + 1);
            if (!played.ok()) return Parsed<GameRecord>::Fail("GGF: " + played.error());
        }
        return Parsed<GameRecord>::Ok(record);
    }
    const Parsed<Position> position = ParsePosition(text);
    if (position.ok()) return Parsed<GameRecord>::Ok(GameRecord(position.value()));
    const Parsed<std::vector<int32_t>> moves = ParseMoveSequence(text);
    if (!moves.ok()) {
        // Say what the text comes closest to.
        const size_t first = text.find_first_not_of(" \t\r\n");
        // Picks which parser's error to show: "f5d9" starts with a letter up to h and a digit, so
        // it gets the move list's error, while "XO--" gets the position's. The size test keeps the
        // look at the second character inside the text.
        const bool movesLike = first != std::string::npos && first + 1 < text.size() &&
                               std::isalpha(static_cast<unsigned char>(text[first])) &&
                               std::tolower(static_cast<unsigned char>(text[first])) <= 'h' &&
                               std::isdigit(static_cast<unsigned char>(text[first + 1]));
        const bool positionLike = !movesLike;
        return Parsed<GameRecord>::Fail(
            Cat(positionLike ? position.error() : moves.error(), " (", Quoted(text),
                " is not a position, a move list such as f5d6c3 or a GGF game)"));
    }
    GameRecord record(InitialPosition());
    for (size_t i = 0; i < moves.value().size(); ++i) {
        const int32_t move = moves.value()[i];
        // A move list names no sides: each move is for the side to move, or for the other
        // side after a pass that the list leaves out.
        int32_t side = record.Current().side;
        // A written pass keeps the side to move, as it is that side's own. For a square the side
        // is switched here, and PlayGiven then records the pass between.
        if (move != PASS && !session.HasLegalMove(record.Current(), side)) side = -side;
        const Parsed<bool> played =
            PlayGiven(session, record, side, move, std::nullopt, std::nullopt, i + 1);
        if (!played.ok()) return Parsed<GameRecord>::Fail(played.error());
    }
    return Parsed<GameRecord>::Ok(record);
}

Parsed<GameRecord> GameFromTextOrFile(HostSession& session, const std::string& text,
                                      GameSource* source) {
    // Text that reads as a game wins over a file of the same name; this first error is kept for
    // text that names no file.
    Parsed<GameRecord> direct = GameFromText(session, text, source);
    if (direct.ok()) return direct;
    std::error_code error;
    // With an error code the test gives false instead of throwing when the text cannot be looked
    // up as a path.
    const bool file =
        text.find('\n') == std::string::npos && std::filesystem::is_regular_file(text, error);
    // A name with a folder in it, or a game file's ending, was meant as a file.
    const bool named =
        !LooksLikeGgf(text) && (text.find_first_of("/\\") != std::string::npos ||
                                (text.size() > 4 && text.compare(text.size() - 4, 4, ".ggf") == 0));
    // A missing "games/a.ggf" still goes on to the read, so that the message is about the file and
    // not about a bad position.
    if (!file && !named) return direct;
    std::string contents;
    const std::optional<std::string> unread =
        ReadTextLines(text, TEXT_FILE_LONGEST_LINE, [&contents](std::string_view line, size_t) {
            contents += line;
            contents += '\n';
            return std::optional<std::string>();
        });
    if (unread) return Parsed<GameRecord>::Fail(*unread);
    Parsed<GameRecord> fromFile = GameFromText(session, contents, source);
    if (!fromFile.ok()) return Parsed<GameRecord>::Fail(text + ": " + fromFile.error());
    if (source != nullptr) {
        source->file = text;
        if (!source->note.empty()) source->note = text + ": " + source->note;
    }
    return fromFile;
}

}  // namespace orvane::cli
