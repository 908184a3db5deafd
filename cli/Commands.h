#pragma once

#include <string>
#include <vector>

namespace orvane::cli {

// The subcommands; each takes the words after its name and returns the exit status.
int RunPlay(const std::vector<std::string>& words);
int RunAnalyze(const std::vector<std::string>& words);
int RunSolve(const std::vector<std::string>& words);
int RunNboard(const std::vector<std::string>& words);
int RunPerft(const std::vector<std::string>& words);

}  // namespace orvane::cli
