#pragma once
// Timed routines: C++20 coroutines that wait scaled seconds or single frames.
//
//   Routine Beat() { for (;;) { co_await WaitSeconds{0.5f}; Tick(); } }
//   auto handle = StartRoutine(Beat());
//
// A routine runs at once up to its first wait. It belongs to the component
// that started it and ends when that component's object is deactivated or
// removed, or when it is stopped through its handle.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace anvil {

class RoutineScheduler;

struct WaitSeconds {
    float seconds;
};
struct NextFrame {};

struct RoutineHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool IsNone() const { return index == UINT32_MAX; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = UINT32_MAX;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct SecondsAwaiter {
            promise_type* promise;
            float seconds;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept;
            void await_resume() const noexcept {}
        };
        struct FrameAwaiter {
            promise_type* promise;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept;
            void await_resume() const noexcept {}
        };
        SecondsAwaiter await_transform(WaitSeconds w) { return {this, w.seconds}; }
        FrameAwaiter await_transform(NextFrame) { return {this}; }

        // Coroutine frames come from a free list so a running game allocates
        // nothing once its routines have been started a first time.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine over to the scheduler.
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace anvil
