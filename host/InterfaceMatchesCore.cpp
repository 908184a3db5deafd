// The values that the host interface (orvane3.h, for host writers) shares with the engine
// core, each defined once on each side, and checked against each other here, where both
// are seen. The interface comes first, so a name of it that clashes with the core's shows
// here too.

#include "host/orvane3.h"

#include <cstddef>

#include "search/Level.h"
#include "search/Scores.h"
#include "search/ThinkRecord.h"

static_assert(NO_MOVES == orvane::NO_MOVES);
static_assert(ORVANE_PROGRESS_DONE == orvane::PROGRESS_DONE);
static_assert(ORVANE_STATUS_TEXT_BYTES == orvane::STATUS_TEXT_BYTES);

// The think record: one layout, field by field.
static_assert(sizeof(ORVANE_THINK_RECORD) == sizeof(orvane::ThinkRecord));
static_assert(alignof(ORVANE_THINK_RECORD) == ORVANE_THINK_RECORD_ALIGNMENT);
static_assert(alignof(orvane::ThinkRecord) == ORVANE_THINK_RECORD_ALIGNMENT);
static_assert(offsetof(ORVANE_THINK_RECORD, side) == offsetof(orvane::ThinkRecord, side));
static_assert(offsetof(ORVANE_THINK_RECORD, level) == offsetof(orvane::ThinkRecord, level));
static_assert(offsetof(ORVANE_THINK_RECORD, bestMove) == offsetof(orvane::ThinkRecord, bestMove));
static_assert(offsetof(ORVANE_THINK_RECORD, bestScore) == offsetof(orvane::ThinkRecord, bestScore));
static_assert(offsetof(ORVANE_THINK_RECORD, startTime) == offsetof(orvane::ThinkRecord, startTime));
static_assert(offsetof(ORVANE_THINK_RECORD, updateTime) ==
              offsetof(orvane::ThinkRecord, updateTime));
static_assert(offsetof(ORVANE_THINK_RECORD, nodeCount) == offsetof(orvane::ThinkRecord, nodeCount));
static_assert(offsetof(ORVANE_THINK_RECORD, progress) == offsetof(orvane::ThinkRecord, progress));

// The level encoding: the same factor and span, and the same split of a level.
static_assert(ORVANE_LEVEL_DEPTH_FACTOR == orvane::LEVEL_DEPTH_FACTOR);
static_assert(ORVANE_WLD_SPAN == orvane::WLD_SPAN);
static_assert(OrvaneLevel(10, 18) == 1018);
static_assert(OrvaneLevelDepth(1018) == orvane::LevelDepth(1018));
static_assert(OrvaneLevelThreshold(1018) == orvane::LevelThreshold(1018));
static_assert(OrvaneLevelDepth(OrvaneLevel(59, 99)) == 59);
static_assert(OrvaneLevelThreshold(OrvaneLevel(59, 99)) == 99);
