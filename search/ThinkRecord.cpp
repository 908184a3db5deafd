#include "search/ThinkRecord.h"

namespace orvane {
namespace {

// Until start-up hands over the host's records, a think reports into these, so that a
// search run before then writes somewhere harmless instead of through a null address.
ThinkRecord UnboundThinkRecord;
char UnboundStatusText[STATUS_TEXT_BYTES];

// A reader that overlaps a rewrite tries again; a label changes once per search phase
// at most, so a couple of tries always suffice in practice. The bound keeps it finite.
constexpr int32_t STATUS_READ_ATTEMPTS = 8;

inline AtomicRef<char> StatusByte(char* statusText, int32_t index) {
    return AtomicRef<char>(statusText[index]);
}

}  // namespace

HostRecords ThinkRecords{&UnboundThinkRecord, UnboundStatusText};

// The host buffer may sit at any address, so the label is written byte by byte, each byte
// one atomic store. The first byte is zeroed first: from then on a reader sees the empty
// string while the rest changes. The tail (label, then zeros up to the last byte, which
// always ends the string) follows with releasing stores, so a reader that sees any new
// tail byte also sees the zeroed first byte; the label's first byte comes last, with
// release, so a reader that loads it with acquire and sees it non-zero sees the whole
// new label behind it.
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

// The first byte with acquire, then the rest, each with acquire; the first byte is read
// again afterwards, and a copy during which it changed is thrown away, so a rewrite that
// starts while the copy runs is caught.
void ReadStatusText(char* statusText, char* out, int32_t outBytes) {
    if (outBytes <= 0) return;
    char copy[STATUS_TEXT_BYTES] = {};
    for (int32_t attempt = 0; attempt < STATUS_READ_ATTEMPTS; ++attempt) {
        copy[0] = StatusByte(statusText, 0).load(std::memory_order_acquire);
        if (copy[0] == '\0') break;
        for (int32_t index = 1; index < STATUS_TEXT_BYTES; ++index) {
            copy[index] = StatusByte(statusText, index).load(std::memory_order_acquire);
        }
        if (StatusByte(statusText, 0).load(std::memory_order_relaxed) == copy[0]) break;
        copy[0] = '\0';
    }
    copy[STATUS_TEXT_BYTES - 1] = '\0';
    int32_t index = 0;
    for (; index < outBytes - 1 && copy[index] != '\0'; ++index)
        out[index] = copy[index];
    out[index] = '\0';
}

}  // namespace orvane
