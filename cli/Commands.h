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

// The hidden `worker` command: the program as a worker process of a batch ("worker solve
// ...", "worker game ..."), speaking lines with its parent on its standard input and output.
int RunWorker(const std::vector<std::string>& words);
int RunSolveWorker(const std::vector<std::string>& words);

}  // namespace orvane::cli
