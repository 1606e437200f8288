#pragma once
// Whole-file writes that a crash or a kill cannot tear: the bytes go to "<file>.tmp", are flushed to
// the disk and renamed over the file, so the file is always either the old or the new version.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// False, with `error` set when given, if any step failed; the old file is then untouched.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error = nullptr);

// The whole file, or nothing when it is not a regular file (a device, a FIFO, a folder), cannot be
// read or is larger than `maxBytes`. Symbolic links are followed; the target must be regular.
bool ReadWholeFile(const std::filesystem::path& file, std::string& out, size_t maxBytes, std::string* error = nullptr);

}  // namespace engine
