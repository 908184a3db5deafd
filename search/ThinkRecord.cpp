#include "search/ThinkRecord.h"

namespace orvane {
namespace {

// Until start-up hands over the host's records, a think reports into these, so that a
// search run before then writes somewhere harmless instead of through a null address.
ThinkRecord UnboundThinkRecord;
char UnboundStatusText[STATUS_TEXT_BYTES];

inline AtomicRef<char> StatusByte(char* statusText, int32_t index) {
    return AtomicRef<char>(statusText[index]);
}

}  // namespace

ReportRecords ThinkRecords{&UnboundThinkRecord, UnboundStatusText};

// The host buffer may sit at any address, so the label is written byte by byte, each byte
// one atomic store. The first byte is zeroed first: from then on a reader sees the empty
// string while the rest changes. The tail (label, then zeros up to the last byte, which
// always ends the string) follows with releasing stores, so a reader that sees any new
// tail byte also sees the zeroed first byte; the label's first byte comes last, with
// release, so a reader that loads it with acquire and sees it non-zero sees the whole
// new label behind it. A copy that a rewrite overtakes can still mix two labels behind an
// unchanged first byte, so a host copies the label until two copies agree.
void WriteStatusText(char* statusText, const char* label) {
    StatusByte(statusText, 0).store('\0', std::memory_order_relaxed);
    bool ended = label[0] == '\0';
    for (int32_t index = 1; index < STATUS_TEXT_BYTES; ++index) {
        const bool last = index == STATUS_TEXT_BYTES - 1;
        const char byte = (ended || last) ? '\0' : label[index];
        ended = ended || byte == '\0';
        StatusByte(statusText, index).store(byte, std::memory_order_release);
    }
    StatusByte(statusText, 0).store(label[0], std::memory_order_release);
}

}  // namespace orvane
