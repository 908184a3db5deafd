#pragma once

#include "cli/CommandLine.h"

namespace orvane::cli {

// The subcommands; each takes what the parser made of the words after its name (its table
// is in cli/CommandTable.cpp) and returns the exit status.
int RunPlay(const Arguments& arguments);
int RunAnalyze(const Arguments& arguments);
int RunSolve(const Arguments& arguments);
int RunNboard(const Arguments& arguments);
int RunPerft(const Arguments& arguments);
int RunVersion(const Arguments& arguments);

// Hidden commands: the program as a worker process of a batch, speaking lines with its
// parent on its standard input and output (cli/batch/WorkerProtocol.h).
int RunSolveWorker(const Arguments& arguments);
int RunSeriesWorker(const Arguments& arguments);

}  // namespace orvane::cli
