/*
 * Prepares and checks the options that divide a batch. WithJobsValue has to run on the raw words
 * before the option reader does, and ParseJobs later turns the 0 it put in into the processor
 * count.
 */
#include "cli/batch/BatchOptions.h"

#include "cli/CommandLine.h"
#include "cli/formats/Text.h"

namespace orvane::cli {
namespace {

// An option, not a value for --jobs.
bool IsOption(const std::string& word) {
    // A single dash does not count, so in "--jobs -3" the "-3" stays the value and is left to
    // ParseJobs.
    return word.size() >= 2 && word.compare(0, 2, "--") == 0;
}

}  // namespace

std::vector<std::string> WithJobsValue(const std::vector<std::string>& words) {
    std::vector<std::string> given;
    for (size_t i = 0; i < words.size(); ++i) {
        // Words from "--" on are copied untouched, so a "--jobs" among them is not rewritten.
        if (words[i] == "--") {
            given.insert(given.end(), words.begin() + static_cast<std::ptrdiff_t>(i), words.end());
            break;
        }
        given.push_back(words[i]);
        // "--jobs --wide" becomes "--jobs=0 --wide", while "--jobs 4" is kept as two words.
        if (words[i] == "--jobs" && (i + 1 == words.size() || IsOption(words[i + 1]))) {
            given.back() = "--jobs=0";
        }
    }
    return given;
}

Parsed<int32_t> ParseJobs(const std::string& text, int32_t processors) {
    const Parsed<int32_t> jobs = ParseIntegerFlag("jobs", text, 0, JOBS_MAX);
    if (!jobs.ok()) return jobs;
    return Parsed<int32_t>::Ok(jobs.value() == 0 ? processors : jobs.value());
}

Parsed<Shard> ParseShard(const std::string& text) {
    const size_t slash = text.find('/');
    const std::string why =
        Cat("--shard: ", Quoted(text),
            " is not K/N with whole numbers 1 <= K <= N <= ", std::to_string(SHARDS_MAX));
    if (slash == std::string::npos) return Parsed<Shard>::Fail(why);
    // N is read first because it is the upper limit for K: "3/2" fails as 3 is above 2.
    const Parsed<int32_t> parts = ParseIntegerFlag("shard", text.substr(slash + 1), 1, SHARDS_MAX);
    if (!parts.ok()) return Parsed<Shard>::Fail(why);
    const Parsed<int32_t> part = ParseIntegerFlag("shard", text.substr(0, slash), 1, parts.value());
    if (!part.ok()) return Parsed<Shard>::Fail(why);
    return Parsed<Shard>::Ok({part.value(), parts.value()});
}

}  // namespace orvane::cli
