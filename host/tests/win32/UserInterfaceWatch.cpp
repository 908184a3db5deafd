#include "host/tests/win32/UserInterfaceWatch.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "host/tests/SubstituteHost.h"
#include "host/tests/win32/IconResources.h"
#include "host/tests/win32/ImportHook.h"

namespace orvane::hosttest {
namespace {

using MessageBoxFunction = int(WINAPI*)(HWND, LPCSTR, LPCSTR, UINT);
using SetClassLongFunction = DWORD(WINAPI*)(HWND, int, LONG);

// The dialog class of every message box.
constexpr const char* MESSAGE_BOX_CLASS = "#32770";
// A box held open by a broken test is closed anyway after this, so nothing hangs.
constexpr uint32_t LONGEST_HELD_BOX_MS = 60000;
// How long a closer looks for the box's window before it gives up.
constexpr uint32_t FIND_BOX_MS = 10000;

MessageBoxFunction RealMessageBox = nullptr;
SetClassLongFunction RealSetClassLong = nullptr;
HMODULE WatchedModule = nullptr;
std::atomic<bool> NotingEvents{false};

// Boxes: what was shown, and the one open now. A box counts as open from the moment the
// module asks for it until Windows returns its answer.
win32::Lock BoxLock;
win32::Condition BoxChanged;
std::vector<ShownBox> ShownBoxes;
bool HoldingBoxes = false;
uint32_t OpenBoxNumber = 0;  // 0: none open; otherwise the box's number, counted from 1
uint32_t BoxesSoFar = 0;
std::string OpenBoxCaption;

std::string Text(LPCSTR text) {
    return text != nullptr ? text : "";
}

// The open window of this process with the message-box class and `caption`, or nullptr.
// Other test programs may show boxes with the same caption at the same time.
HWND FindOwnBox(const std::string& caption) {
    HWND window = nullptr;
    while ((window = ::FindWindowExA(nullptr, window, MESSAGE_BOX_CLASS, caption.c_str())) !=
           nullptr) {
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window)) return window;
    }
    return nullptr;
}

// Finds the window of box `number` by its caption and presses OK on it, as a user would.
// Returns false when the box was no longer open or its window never appeared.
bool PressOk(uint32_t number, const std::string& caption) {
    const ULONGLONG deadline = ::GetTickCount64() + FIND_BOX_MS;
    while (::GetTickCount64() < deadline) {
        {
            win32::Held held(BoxLock);
            if (OpenBoxNumber != number) return false;
        }
        if (HWND box = FindOwnBox(caption)) {
            ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return true;
        }
        ::Sleep(1);
    }
    return false;
}

// A closer thread of the test: after `delay` milliseconds, presses OK on box `number`.
struct CloserOrder {
    uint32_t number;
    uint32_t delay;
    std::string caption;
};

DWORD WINAPI CloserMain(LPVOID parameter) {
    CloserOrder* order = static_cast<CloserOrder*>(parameter);
    {
        win32::Held held(BoxLock);
        BoxChanged.WaitFor(BoxLock, order->delay,
                           [order] { return OpenBoxNumber != order->number; });
    }
    PressOk(order->number, order->caption);
    delete order;
    return 0;
}

void StartCloser(uint32_t number, uint32_t delay, const std::string& caption) {
    auto* order = new CloserOrder{number, delay, caption};
    HANDLE closer = ::CreateThread(nullptr, 0, CloserMain, order, 0, nullptr);
    if (closer == nullptr) {
        delete order;
        return;
    }
    ::CloseHandle(closer);
}

int WINAPI WatchedMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
    const auto ownerWord = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(owner));
    uint32_t number = 0;
    bool hold = false;
    {
        win32::Held held(BoxLock);
        ShownBoxes.push_back({ownerWord, Text(text), Text(caption), flags});
        number = ++BoxesSoFar;
        OpenBoxNumber = number;
        OpenBoxCaption = Text(caption);
        hold = HoldingBoxes;
        BoxChanged.WakeAll();
    }
    if (NotingEvents.load()) {
        std::fprintf(stderr, "test box: owner=0x%x flags=0x%x caption=%s text=%s\n", ownerWord,
                     flags, Text(caption).c_str(), Text(text).c_str());
        std::fflush(stderr);
    }
    // Not held: a user who presses OK at once. Held: the test presses it (CloseOpenBox),
    // or the closer does after the longest wait.
    StartCloser(number, hold ? LONGEST_HELD_BOX_MS : 0, Text(caption));
    const int answer = RealMessageBox(owner, text, caption, flags);
    {
        win32::Held held(BoxLock);
        OpenBoxNumber = 0;
        BoxChanged.WakeAll();
    }
    return answer;
}

DWORD WINAPI WatchedSetClassLong(HWND window, int index, LONG value) {
    const DWORD previous = RealSetClassLong(window, index, value);
    if (index == GCL_HICON && NotingEvents.load()) {
        const HICON icon = reinterpret_cast<HICON>(static_cast<intptr_t>(value));
        const int32_t group = win32::IconGroupOf(WatchedModule, icon);
        const size_t bytes =
            group != 0 ? win32::IconFileFromResources(WatchedModule, group).size() : 0;
        std::fprintf(stderr, "test icon: window=0x%x bytes=%u\n",
                     static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)),
                     static_cast<uint32_t>(bytes));
        std::fflush(stderr);
    }
    return previous;
}

}  // namespace

namespace win32 {

bool WatchUserInterface(HMODULE module) {
    WatchedModule = module;
    RealMessageBox = reinterpret_cast<MessageBoxFunction>(HookImport(
        module, "USER32.dll", "MessageBoxA", reinterpret_cast<void*>(WatchedMessageBox)));
    RealSetClassLong = reinterpret_cast<SetClassLongFunction>(HookImport(
        module, "USER32.dll", "SetClassLongA", reinterpret_cast<void*>(WatchedSetClassLong)));
    return RealMessageBox != nullptr && RealSetClassLong != nullptr;
}

void NoteUserInterfaceEvents() {
    NotingEvents.store(true);
}

}  // namespace win32

std::vector<ShownBox> TakeShownBoxes() {
    win32::Held held(BoxLock);
    std::vector<ShownBox> boxes;
    boxes.swap(ShownBoxes);
    return boxes;
}

void HoldBoxesOpen(bool hold) {
    win32::Held held(BoxLock);
    HoldingBoxes = hold;
}

// Open means that the module has asked for the box and its window is there.
bool WaitForOpenBox(int32_t timeoutMilliseconds) {
    const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(timeoutMilliseconds);
    for (;;) {
        std::string caption;
        {
            win32::Held held(BoxLock);
            const ULONGLONG now = ::GetTickCount64();
            if (now >= deadline) return false;
            if (!BoxChanged.WaitFor(BoxLock, static_cast<uint32_t>(deadline - now),
                                    [] { return OpenBoxNumber != 0; })) {
                return false;
            }
            caption = OpenBoxCaption;
        }
        if (FindOwnBox(caption) != nullptr) return true;
        ::Sleep(1);
    }
}

void CloseOpenBox() {
    uint32_t number = 0;
    std::string caption;
    {
        win32::Held held(BoxLock);
        number = OpenBoxNumber;
        caption = OpenBoxCaption;
    }
    if (number != 0) PressOk(number, caption);
}

}  // namespace orvane::hosttest
