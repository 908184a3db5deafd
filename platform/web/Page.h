#pragma once

// What the module asks of the page that hosts it, written in JavaScript
// (Page.library.js). Each runs on the page's thread: called from a worker, the call
// is sent there (the box asynchronously, the icon synchronously).

#include <cstdint>

extern "C" {

// Asks the page to show a box with the message and caption; when the person closes it,
// the page stores the button's code at `closed` (a 32-bit word that is 0 until then;
// -1 when the page could not show the box) and wakes whoever waits on it. A null
// `closed` asks for the box without anyone waiting for its end.
void orvane_web_show_message_box(uint32_t owner, const char* text, const char* caption,
                                 uint32_t flags, int32_t* closed);

// Tells the page that `window`'s class icon is now the icon file at `iconFile`
// (`iconBytes` long; a null address and 0 when the icon was cleared).
void orvane_web_class_icon_changed(uint32_t window, const uint8_t* iconFile, uint32_t iconBytes);

// Tells the page that the module has ended its process with `exitCode`: the page stops
// calling it.
void orvane_web_process_exit(uint32_t exitCode);

}  // extern "C"
