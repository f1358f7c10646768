#pragma once
// Counts heap allocations while t_countAllocations is set. It replaces the
// global operator new, so include it in exactly one file of a program.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// The whole test program gets these replacements, so they stay cheap when not
// counting, and hand every allocation over to the definition they replace
// (the C++ runtime's, or a sanitizer's): deletes and checkers work unchanged.
// The runtime's other forms of new (array, nothrow) end in these two.

namespace {

thread_local bool t_countAllocations = false;
thread_local std::uint64_t t_allocations = 0;

template <class Fn>
Fn ReplacedDefinition(const char* symbol) {
    void* found = dlsym(RTLD_NEXT, symbol);
    if (!found) {
        std::fprintf(stderr, "allocation counter: no definition of %s to forward to\n", symbol);
        std::abort();
    }
    Fn fn;
    std::memcpy(&fn, &found, sizeof fn);
    return fn;
}

static_assert(sizeof(std::size_t) == sizeof(unsigned long), "the mangled names below take an unsigned long");

}  // namespace

void* operator new(std::size_t size) {
    static const auto next = ReplacedDefinition<void* (*)(std::size_t)>("_Znwm");
    if (t_countAllocations) ++t_allocations;
    return next(size);
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    static const auto next = ReplacedDefinition<void* (*)(std::size_t, std::align_val_t)>("_ZnwmSt11align_val_t");
    if (t_countAllocations) ++t_allocations;
    return next(size, alignment);
}
