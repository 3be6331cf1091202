#pragma once

#include <stdexcept>

namespace bench {

// Setting up a benchmark that goes wrong stops the run instead of measuring nothing.
inline void Require(bool ok, const char *what)
{
    if (!ok)
        throw std::runtime_error(what);
}

} // namespace bench
