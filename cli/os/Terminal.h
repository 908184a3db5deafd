#pragma once

#include <cstddef>
#include <cstdio>

namespace orvane::cli {

// Whether the stream is a terminal that can redraw a line and show colours. Where it is
// not (a pipe, a file, a terminal without escape sequences) the output stays plain.
bool IsTerminal(std::FILE* stream);

// The width of the terminal the stream writes to, in columns; 0 when it is not a terminal
// or does not say.
size_t TerminalColumns(std::FILE* stream);

// While one lives (a think in a game), keys typed on the terminal that standard input
// reads are not echoed, so that the status line is redrawn in place; when it goes, what was
// typed meanwhile is dropped (a move typed before the engine's reply is never played
// unseen), and `Dropped` says whether there was any. Nothing changes where standard input
// is not a terminal. A Windows console echoes keys only as they are read, so there only
// the dropping applies.
class KeysUnechoed {
  public:
    KeysUnechoed();
    ~KeysUnechoed();
    KeysUnechoed(const KeysUnechoed&) = delete;
    KeysUnechoed& operator=(const KeysUnechoed&) = delete;

    // Drops what was typed and echoes keys again; whether anything was dropped.
    bool End();

  private:
    bool active_ = false;
};

// Echoes keys again at once, for a Ctrl-C that ends the program while a KeysUnechoed lives;
// safe in a signal handler.
void RestoreKeyEcho();

}  // namespace orvane::cli
