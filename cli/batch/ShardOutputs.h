#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ProgramSupport.h"
#include "cli/formats/Parsed.h"
#include "cli/formats/Text.h"

namespace orvane::cli {

// How the figures line of a batch's shard reads, for `--summary` to add the shards up.
// `Figures` has the `shard` that wrote it.
template <typename Figures>
struct ShardLines {
    std::string prefix;  // that begins such a line: "shard ", "series shard "
    std::string run;     // what the shards are of, in "a shard of another series"
    std::string writer;  // that writes them: "solve --shard"
    // nullopt for a line that does not read.
    std::function<std::optional<Figures>(const std::string& line)> parse;
    // Whether a line belongs to the same run as the first (the first is checked as well).
    std::function<bool(const Figures& first, const Figures& line)> sameRun;
};

// The figures of every shard of one run, from the outputs at `paths`: each file holds at
// least one, no shard twice, none missing. Otherwise the message that says what is wrong.
template <typename Figures>
Parsed<std::vector<Figures>> ReadShardOutputs(const std::vector<std::string>& paths,
                                              const ShardLines<Figures>& lines) {
    using Result = Parsed<std::vector<Figures>>;
    std::vector<Figures> shards;
    std::vector<bool> seen;
    for (const std::string& path : paths) {
        const size_t before = shards.size();
        const std::optional<std::string> refused = ReadTextLines(
            path, TEXT_FILE_LONGEST_LINE,
            [&](std::string_view line, size_t) -> std::optional<std::string> {
                if (!line.starts_with(lines.prefix)) return std::nullopt;
                const std::optional<Figures> figures = lines.parse(std::string(line));
                if (!figures) return path + ": a shard line that does not read: " + Quoted(line);
                if (shards.empty()) seen.assign(static_cast<size_t>(figures->shard.parts), false);
                const Figures& first = shards.empty() ? *figures : shards.front();
                if (figures->shard.parts != first.shard.parts || !lines.sameRun(first, *figures))
                    return Cat(path, ": a shard of another ", lines.run, " (", Quoted(line), ")");
                const size_t part = static_cast<size_t>(figures->shard.part - 1);
                if (seen[part]) {
                    return Cat(path, ": shard ", std::to_string(part + 1), "/",
                               std::to_string(seen.size()), " is given twice");
                }
                seen[part] = true;
                shards.push_back(*figures);
                return std::nullopt;
            });
        if (refused) return Result::Fail(*refused);
        if (shards.size() == before)
            return Result::Fail(Cat(path, ": no shard figures (written by ", lines.writer, "?)"));
    }
    std::string missing;
    for (size_t part = 0; part < seen.size(); ++part) {
        if (!seen[part]) missing += Cat(missing.empty() ? "" : ", ", std::to_string(part + 1));
    }
    if (!missing.empty())
        return Result::Fail(Cat("shards missing of ", std::to_string(seen.size()), ": ", missing));
    return Result::Ok(std::move(shards));
}

}  // namespace orvane::cli
