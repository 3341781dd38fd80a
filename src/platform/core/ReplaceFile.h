// Writing a whole file so that the old one is never lost: the bytes go to a
// new file beside the target, and only a complete, flushed file takes the
// target's name. A full disk or a failed write leaves the old file as it was.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

// Replaces the file at target with exactly bytes, or leaves it untouched.
// The new file is written in the target's folder under a name of its own,
// flushed to the disk, then renamed over the target in one step; an existing
// target's permissions carry over to it (on POSIX its mode, and its owner
// where the process may set it; on Windows its attributes and security, as
// ReplaceFileW keeps them). A target that does not exist is created with
// the permissions a new file gets. A target that is a folder gives
// is_a_directory.
//
// POSIX: a target that is a symbolic link is replaced by the new file, never
// written through; a link that belongs to another user is refused
// (operation_not_permitted), since it may lead anywhere its owner chose.
// Another special file (device, FIFO, socket) is refused the same way.
//
// Returns an empty code on success; else why the file was left as it was,
// as a code of the generic category where one fits (no_such_file_or_directory,
// permission_denied, no_space_on_device, ...) so that its message reads the
// same on every system. No file of the helper's own is left behind either
// way, with one exception on Windows: where the system removed the old file
// but could not give the new one its name, the new one stays under its own,
// the only copy of the bytes.
std::error_code ReplaceFileContents(const std::filesystem::path& target, std::string_view bytes);
