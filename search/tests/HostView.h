#pragma once

// What a host polling the records sees at one write of a think: the label, the progress
// figure, the fields of the report and the node count. A think is compared write by write
// as a sequence of these.

#include <cstdint>
#include <ostream>
#include <string>

namespace orvane::testing {

// What bestMove and bestScore hold from an earlier think when a test's think starts.
inline constexpr int32_t STALE_RESULT = 77;

struct HostView {
    std::string label;
    int32_t progress;
    int32_t bestMove;
    int32_t bestScore;
    int32_t updateTime;
    int32_t nodeCount;

    bool operator==(const HostView&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const HostView& view) {
    return out << "{\"" << view.label << "\" progress " << view.progress << " move "
               << view.bestMove << " score " << view.bestScore << " time " << view.updateTime
               << " nodes " << view.nodeCount << "}";
}

}  // namespace orvane::testing
