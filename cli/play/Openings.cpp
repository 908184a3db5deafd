/*
 * Builds the list of starting games from a file or from text held in the program. Both feed the
 * same reader line by line with a line number; it checks each game but stores only as many as
 * asked for. Result comes last, once, since it moves the stored games out, and a refusal handed to
 * it wins over them.
 */
#include "cli/play/Openings.h"

#include <algorithm>

#include "cli/ProgramSupport.h"
#include "cli/play/GameStart.h"

namespace orvane::cli {

// data/openings.txt as the build copied it (ShippedOpenings.cpp, made from
// ShippedOpenings.cpp.in).
extern const char* const SHIPPED_OPENINGS_TEXT;

namespace {

// Reads the openings line by line: `read` hands each line to the taker it is given.
class OpeningsReader {
  public:
    OpeningsReader(HostSession& session, std::string name, int32_t used)
        : session_(session), name_(std::move(name)), used_(static_cast<size_t>(used)) {}

    std::optional<std::string> Take(std::string_view line, size_t number) {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '%' || line[first] == '#') {
            return std::nullopt;
        }
        // A GGF game may hold '%' in its comments; other lines end at a note.
        if (line[first] != '(') line = line.substr(0, line.find(" %"));
        // No source is passed, so text after a GGF game on the same line is refused rather than
        // noted.
        Parsed<GameRecord> opening = GameFromText(session_, std::string(line));
        const std::string where = Cat(name_, ":", std::to_string(number), ": ");
        if (!opening.ok()) return where + opening.error();
        if (session_.GameOver(opening.value().Current())) {
            return where + "the game is already over there";
        }
        // Kept apart from the list, which stays empty when no openings are asked for: that must
        // not be reported as a file without openings.
        any_ = true;
        if (openings_.size() < used_) openings_.push_back(std::move(opening.value()));
        return std::nullopt;
    }

    Parsed<std::vector<GameRecord>> Result(const std::optional<std::string>& refused) {
        if (refused) return Parsed<std::vector<GameRecord>>::Fail(*refused);
        if (!any_)
            return Parsed<std::vector<GameRecord>>::Fail(name_ + ": no openings in the file");
        return Parsed<std::vector<GameRecord>>::Ok(std::move(openings_));
    }

  private:
    HostSession& session_;
    std::string name_;
    size_t used_;
    std::vector<GameRecord> openings_;
    bool any_ = false;
};

}  // namespace

Parsed<std::vector<GameRecord>> ReadOpenings(HostSession& session, const std::string& path,
                                             int32_t used) {
    OpeningsReader reader(session, path, used);
    return reader.Result(ReadTextLines(
        path, TEXT_FILE_LONGEST_LINE,
        [&](std::string_view line, size_t number) { return reader.Take(line, number); }));
}

Parsed<std::vector<GameRecord>> ShippedOpenings(HostSession& session, int32_t used) {
    OpeningsReader reader(session, "data/openings.txt (shipped in the program)", used);
    const std::string_view text = SHIPPED_OPENINGS_TEXT;
    std::optional<std::string> refused;
    size_t number = 0;
    for (size_t start = 0; start < text.size() && !refused;) {
        // A last line without a line end runs to the end of the text: "ab\ncd" gives [0, 2) and
        // [3, 5), then start is 6 and the loop ends.
        const size_t end = std::min(text.find('\n', start), text.size());
        // Skipped lines are counted too, so that the number in a message is the line's place in
        // the text.
        refused = reader.Take(text.substr(start, end - start), ++number);
        start = end + 1;
    }
    return reader.Result(refused);
}

}  // namespace orvane::cli
