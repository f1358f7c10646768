#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace anvil::testing_support {

// CTest runs every test in its own process, side by side, so a scratch file
// carries the process id to keep parallel tests off each other's files.
inline std::string TempPath(const std::string& stem, const std::string& extension) {
    return ::testing::TempDir() + stem + "-" + std::to_string(::getpid()) + extension;
}

}  // namespace anvil::testing_support
