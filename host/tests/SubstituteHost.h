#pragma once

// What the substitute-host scenarios need from the system they run on: the built module
// with its ten exports, stand-ins for the platform's user interface that the module
// talks to, and a few process services. One implementation per platform
// (SubstituteHostPosix.cpp, ...); the scenarios use nothing else that is platform-specific.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/orvane3.h"
#include "hostkit/HostRecords.h"
#include "hostkit/ModuleExports.h"

namespace orvane::hosttest {

using hostkit::HostRecords;
using hostkit::ModuleExports;

// The built module, loaded once per process with the ten exports bound (through the host
// kit's loader, as every host loads it); null, with the reason in *error, when the module or
// one of them cannot be found.
const ModuleExports* TheModule(std::string* error);

// --- The test's message box, which the module shows in place of the platform's ---

struct ShownBox {
    uint32_t owner;
    std::string text;
    std::string caption;
    uint32_t flags;
};

// The boxes the module has shown since the last call, oldest first.
std::vector<ShownBox> TakeShownBoxes();

// While set, a box the module shows stays open until CloseOpenBox; otherwise it is
// closed at once.
void HoldBoxesOpen(bool hold);

// Waits up to `timeoutMilliseconds` until a box is open; false when none opened.
bool WaitForOpenBox(int32_t timeoutMilliseconds);

// Closes the open box as the user would, with OK.
void CloseOpenBox();

// --- Window icons and the processor, as the module sees them ---

// The bytes of the icon file that is now the class icon of `window`; empty when the
// module has set none (or cleared it).
std::vector<uint8_t> ClassIconFile(uint32_t window);

// The window the scenarios give the module as the host's main window: any number where
// windows are the test's stand-ins, a real window of the test's own where they are not.
uint32_t HostWindow();

// Whether PretendProcessorLacksMmx can work here (not where the module asks the
// processor itself).
bool CanPretendProcessorLacksMmx();

// While set, the processor reports no MMX to the module.
void PretendProcessorLacksMmx(bool lacks);

// From now on, `action` runs on the thread that shows each box, as the box opens, the way a
// host's timer or window procedure runs while a modal box dispatches its messages (null
// for none). Works where PretendProcessorLacksMmx does.
void DuringEachBox(void (*action)());

// The same for each change of a window's class icon: `action` runs on the thread that
// changes it, as the module tells the host of it.
void DuringEachIconChange(void (*action)());

// --- Process services ---

void SleepMilliseconds(int32_t milliseconds);

// From now on, no new thread can be created in this process (meant for a child process).
// False, and nothing changed, where the test cannot bring that about.
bool MakeThreadCreationFail();

// From now on, the system refuses to change a thread's priority, as a sandbox may (meant
// for a child process). False, and nothing changed, where the test cannot bring that about.
bool MakePriorityChangesFail();

// The number of threads of this process now, or -1 when it cannot be told.
int32_t CountProcessThreads();

// Runs `body(0)` .. `body(count - 1)`, each on a host thread of its own, all released at the
// same moment, as hosts that call the module from several threads at once; returns when
// every one has returned.
void RunAtOnce(int32_t count, const std::function<void(int32_t index)>& body);

struct ChildOutcome {
    bool exited;              // false when it crashed or had to be killed after the timeout
    int32_t exitCode;         // when it exited
    std::string errorOutput;  // everything it wrote to standard error
};

// Runs `scenario` in a child process that has the module loaded as this process has it,
// and waits up to `timeoutMilliseconds` for the child to end. A scenario that returns
// ends the child with its result as exit code. In the child the test's stand-ins note
// every box and every icon change on standard error, one line each:
//   test box: owner=0x0 flags=0x2030 caption=<caption> text=<text>
//   test icon: window=0x<window> bytes=<size of the icon file>
// (A platform without fork may run the current test again in a new process, which then
// calls `scenario` directly.)
ChildOutcome RunInChildProcess(int32_t (*scenario)(), int32_t timeoutMilliseconds);

}  // namespace orvane::hosttest
