#include "hostkit/StatusLabel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvane::hostkit {
namespace {

constexpr int32_t BYTES = ORVANE_STATUS_TEXT_BYTES;

// The stores by which the module rewrites the label, in its order: the first byte zeroed,
// then the rest of the new label and zeros to the end, then the new first byte.
std::vector<std::pair<int32_t, char>> RewriteStores(const std::string& label) {
    std::vector<std::pair<int32_t, char>> stores = {{0, '\0'}};
    for (int32_t i = 1; i < BYTES; ++i)
        stores.push_back({i, i < static_cast<int32_t>(label.size()) ? label[i] : '\0'});
    stores.push_back({0, label.empty() ? '\0' : label[0]});
    return stores;
}

struct Rewrite {
    std::string from;
    std::string to;
};

// A rewrite that starts before any load of the reader and runs `perLoad` stores between two
// of its loads (all of them at once when perLoad is large): whatever the moment and the
// pace, the reader gives the old label, the new one or none, never a mix of the two.
TEST(HostKitStatusLabel, ARewriteDuringTheReadGivesTheOldLabelTheNewOneOrNone) {
    const std::vector<Rewrite> rewrites = {
        {"STD PS-9", "STD PS-10"},  // same first byte, the new label one longer
        {"STD PS-10", "STD PS-9"}, {"STD PS-12", "STD PS-13"},  // one byte differs
        {"STD LV-59", "WLD L-5"},  {"", "EXT L-12"},           {"NoBranch", ""},
    };
    for (const Rewrite& rewrite : rewrites) {
        const auto stores = RewriteStores(rewrite.to);
        for (int32_t perLoad : {1, 2, 100}) {
            for (int32_t start = 0; start < 4 * BYTES; ++start) {
                char text[BYTES] = {};
                std::memcpy(text, rewrite.from.c_str(), rewrite.from.size());
                size_t stored = 0;
                int32_t loads = 0;
                const std::string read =
                    ReadStatusLabelWith([&](int32_t i) {
                        if (loads++ >= start) {
                            for (int32_t n = 0; n < perLoad && stored < stores.size();
                                 ++n, ++stored)
                                text[stores[stored].first] = stores[stored].second;
                        }
                        return text[i];
                    }).value_or("");
                EXPECT_TRUE(read == rewrite.from || read == rewrite.to || read.empty())
                    << "\"" << rewrite.from << "\" to \"" << rewrite.to << "\", " << perLoad
                    << " stores per load from load " << start << ": read \"" << read << "\"";
            }
        }
    }
}

TEST(HostKitStatusLabel, ASteadyLabelIsReadWholeAndTheLastByteAlwaysEndsIt) {
    char text[BYTES];
    std::memset(text, 'A', sizeof text);
    EXPECT_EQ(ReadStatusLabel(text), std::string(BYTES - 1, 'A'));
    std::memcpy(text, "EXT L-12", 9);
    EXPECT_EQ(ReadStatusLabel(text), "EXT L-12");
    text[0] = '\0';
    EXPECT_EQ(ReadStatusLabel(text), "");
}

// A buffer that never holds still gives no label rather than one of its states.
TEST(HostKitStatusLabel, CopiesThatNeverAgreeGiveNoLabel) {
    int32_t loads = 0;
    const std::optional<std::string> read = ReadStatusLabelWith([&](int32_t i) {
        ++loads;
        return i == 0 ? 'S' : static_cast<char>('a' + loads % 20);
    });
    EXPECT_EQ(read, std::nullopt);
}

}  // namespace
}  // namespace orvane::hostkit
