#pragma once
// The copyright and licence lines both programs print under their --version line.
namespace util {

inline constexpr const char* kCopyrightNotice =
    "Copyright (c) 2026 Morgan Vale\n"
    "License MIT: the LICENSE file that comes with the program.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

}  // namespace util
