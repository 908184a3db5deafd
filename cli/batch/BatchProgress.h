#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace orvane::cli {

// The line on standard error (when that is a terminal) that tells how far a batch run by
// workers has come: "solved 12 of 120; solving lines 14, 15, 17 (4 workers)", redrawn in
// place at most every 200 ms and wiped before a result line is written.
class BatchProgress {
  public:
    // `done` and `doing` are the verbs ("solved", "solving"); `item` names what a job is
    // ("line", "game").
    BatchProgress(std::string done, std::string doing, std::string item, size_t total,
                  int32_t workers);

    void Started(size_t job, int32_t name);
    void Finished(size_t job);
    // Redraws when the last drawing is old enough.
    void Update();
    void Wipe();

  private:
    std::string done_;
    std::string doing_;
    std::string item_;
    size_t total_;
    int32_t workers_;
    bool shown_;
    bool drawn_ = false;
    size_t finished_ = 0;
    std::map<size_t, int32_t> running_;  // job -> the name shown for it
    int64_t lastDrawnMs_ = 0;
};

}  // namespace orvane::cli
