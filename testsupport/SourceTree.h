#pragma once

// The repository's own files (data/, resources/) as the tests find them: through the source
// folder that the build compiles into every test, so that a test binary finds them however
// and from wherever it is started.

#include <string>

#ifndef ORVANE_SOURCE_DIR
#error "ORVANE_SOURCE_DIR is defined for the programs made by orvane_add_test"
#endif

namespace orvane::testing {

// `relative` is a path from the repository's root, e.g. "data/perft.txt".
inline std::string SourcePath(const std::string& relative) {
    return std::string(ORVANE_SOURCE_DIR) + "/" + relative;
}

}  // namespace orvane::testing
