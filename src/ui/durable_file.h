#pragma once

#include <sys/types.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

namespace ui {

// Writes a file whole, so that it is on the disk before it bears its name: a crash or a power
// cut leaves the old file or the new one, never a torn one, and a failed write leaves nothing
// behind. Nothing found in the folder is ever followed or written into: the bytes go into a
// file that this call makes under a fresh name, and only a rename (which replaces a name, never
// writes through a link) puts it in place.
struct DurableFile {
    // The folder and name of the file to write, as the file system spells them.
    std::string path;
    // The temporary file is `<folder>/<temporaryPrefix>XXXXXX`, XXXXXX made fresh each time.
    std::string temporaryPrefix;
    // The permissions of the file written.
    mode_t permissions = 0600;
};

// Replaces the file at `file.path` (or makes it) with the parts one after the other, flushed
// to the disk, and the rename flushed with the folder. Gives 0, or the errno of the step that
// failed.
int writeDurably(const DurableFile& file,
                 std::initializer_list<std::span<const std::uint8_t>> parts);

// Makes a new file at `path` with the bytes, flushed to the disk; never opens one that is
// there, a link included (then EEXIST). Gives 0, or the errno of the step that failed; a file
// it made is then removed again.
int writeNewFileDurably(const std::string& path, std::span<const std::uint8_t> bytes,
                        mode_t permissions);

// Removes from the folder the temporary files of that prefix that a crash left behind: only
// regular files of exactly such a name, never a link or what one points to. For a folder whose
// writers of that prefix have all stopped (a slot held locked).
void removeStrayTemporaries(const std::string& folder, const std::string& temporaryPrefix);

}  // namespace ui
