// Files installed with the program, such as the user guide's HTML page: the
// Windows setup and zip put them beside the program, and so does the build;
// a Linux install keeps them in share/tarnby of the prefix the program is
// installed under (/usr/share/tarnby beside /usr/bin/tarnby).
#pragma once

#include <string>
#include <string_view>

// The address of the installed file `name` as OpenUrl takes it: a file URL
// on Linux, the file's path on Windows (whose shell opens it with the program
// its kind is associated with). Empty when the file is in neither place.
std::wstring InstalledFileAddress(std::wstring_view name);

// Tests: the folder taken as the program's own; empty goes back to the real
// one.
void SetProgramFolderForTesting(std::wstring folder);
