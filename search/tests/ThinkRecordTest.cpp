#include "search/ThinkRecord.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "search/tests/SearchHarness.h"

namespace orvane {
namespace {

// The host's buffer may start at any address: every label is written at each offset of a
// larger buffer, over an older, longer label, and must leave exactly the new label, zero
// to the buffer's end, and the bytes around the buffer untouched.
TEST(StatusTextTest, RewritesInPlaceAtAnyAlignment) {
    const std::vector<std::string> labels = {"",          "NoBranch", "STD PS-1",
                                             "STD LV-59", "WLD L-5",  "EXT L-12"};
    for (int32_t offset = 0; offset < 8; ++offset) {
        for (const std::string& label : labels) {
            char buffer[STATUS_TEXT_BYTES + 16];
            std::memset(buffer, '#', sizeof buffer);
            char* text = buffer + offset;
            WriteStatusText(text, "STD PS-123456789");
            WriteStatusText(text, label.c_str());
            EXPECT_EQ(std::string(text), label);
            for (int32_t i = static_cast<int32_t>(label.size()); i < STATUS_TEXT_BYTES; ++i) {
                EXPECT_EQ(text[i], '\0') << "byte " << i << " after \"" << label << "\"";
            }
            for (int32_t i = 0; i < offset; ++i)
                EXPECT_EQ(buffer[i], '#');
            for (int32_t i = offset + STATUS_TEXT_BYTES; i < int32_t{sizeof buffer}; ++i) {
                EXPECT_EQ(buffer[i], '#');
            }
        }
    }
}

TEST(StatusTextTest, OverlongLabelsAreCutAndTerminated) {
    char text[STATUS_TEXT_BYTES];
    WriteStatusText(text, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(std::string(text), "ABCDEFGHIJKLMNO");
}

TEST(CountNodeTest, CountsIntoTheBoundRecordAndWrapsLikeTheHostField) {
    testing::LocalRecords records;
    records.record.nodeCount = INT_MAX - 1;
    CountNode();
    EXPECT_EQ(records.record.nodeCount, INT_MAX);
    CountNode();
    EXPECT_EQ(records.record.nodeCount, INT_MIN);
}

TEST(CountNodeTest, ASearchBeforeStartUpWritesSomewhereHarmless) {
    ASSERT_NE(ThinkRecords.thinkRecord, nullptr);
    ASSERT_NE(ThinkRecords.statusText, nullptr);
    CountNode();
}

}  // namespace
}  // namespace orvane
