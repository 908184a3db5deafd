#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::cli {

// Replaces the file at `path` with `contents`, whole: they are written to a new file in the
// same folder, flushed to the disk, and renamed over the old one, so that a reader (or the
// program killed half-way) finds the old file or the new one, never a part. A file that
// stood there keeps its permissions; a symbolic link to a file stays, and the file it leads
// to is replaced. A device or a named pipe is written into as it stands (a pipe only where
// something reads it); no other kind of node is written. Every file the program writes goes
// through here.
// nullopt when done; otherwise a message, "cannot write PATH: REASON", and the old file is
// left as it was.
std::optional<std::string> ReplaceWholeFile(const std::string& path, std::string_view contents);

}  // namespace orvane::cli
