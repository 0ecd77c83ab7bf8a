// SPDX-License-Identifier: GPL-2.0-or-later
// The checks a DXF file passes on its way into the DXF library: that it is
// an ASCII DXF file at all, that it is complete, that every number in it is
// well formed, finite and within the range of the type it is read into, that
// no count asks for more than the file can hold, and that no line is longer
// than the library reads as one line. The library itself reads leniently (a
// malformed number becomes 0, a truncated file ends quietly), so without
// these checks bad input would be drawn as if it were good. Irregularities
// the library reads correctly (a stray ENDSEC between sections, as older
// writers of the library put after the header) pass.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace quillview {

// A DXF file read through the checks as it streams: a child process reads
// the file in pieces and passes each line on through a pipe once it has
// passed, so the DXF library reads exactly the checked text, in the same
// pass, and nothing holds a copy of the whole file. A file that fails ends
// the stream at the failing line; the library then sees an early end of
// file. (A process, not a thread: a second thread would make every stdio
// and locale operation of the library's reading take a lock.)
//
// A small regular file (up to a megabyte) is checked whole before the
// library reads it, in this process: for such a file starting the child
// costs more than the check. The library then reads the same open file, and
// a file written to meanwhile is refused.
// What a file that passed holds: text values cut to what the library reads
// (a line each, in the file's order), and why the drawing is partial (the
// file ends without its EOF marker at an entry's start).
struct CheckNotes {
    std::vector<std::string> warnings;  // "FILE: line N: ... cut ..."
    std::string partial;                // empty when the file is whole
    int cuts = 0;                       // text values cut, named or not
    bool rewritten = false;             // the text handed on differs from the file's
};

class CheckedDxfStream {
public:
    CheckedDxfStream() = default;
    ~CheckedDxfStream();
    CheckedDxfStream(const CheckedDxfStream&) = delete;
    CheckedDxfStream& operator=(const CheckedDxfStream&) = delete;

    // Opens path and starts the check (for a small file, runs it). False
    // with a one-line message that names the file in *error.
    bool Open(const std::string& path, std::string* error);

    // A name under which the checked text can be opened, once.
    std::string path() const;

    // After the library has read the stream: waits for the check. False with
    // a one-line message that names the file (and the line, where there is
    // one) in *error; std::bad_alloc when the check ran out of memory.
    bool Finish(std::string* error);

    // After Finish has passed the file: what it found.
    const CheckNotes& notes() const { return notes_; }

private:
    std::string path_;
    int file_ = -1, read_ = -1, verdict_ = -1;
    pid_t child_ = -1;
    bool checkedFirst_ = false;
    struct stat opened_ = {};
    CheckNotes notes_;
};

// The same checks without passing the text on. False with the message in
// *error.
bool CheckDxf(const std::string& path, std::string* error);

}  // namespace quillview
