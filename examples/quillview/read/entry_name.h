// SPDX-License-Identifier: GPL-2.0-or-later
// A group's text against a name known when the program is built. The
// reader asks a score of these at every entity start; comparing the
// lengths first leaves only the names of the right length to the bytes
// (the library's own string comparison measures the literal and calls
// out for every one).
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

namespace quillview {

template <std::size_t N>
inline bool Is(const std::string& text, const char (&name)[N])
{
    return text.size() == N - 1 && std::memcmp(text.data(), name, N - 1) == 0;
}

}  // namespace quillview
