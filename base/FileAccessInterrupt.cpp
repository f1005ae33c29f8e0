#include "base/FileAccess.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace orvane {

struct InterruptCleanup::State {
    // Recursive: a writer registers names while it holds off interruptions.
    std::recursive_mutex mutex;
    std::vector<std::pair<QByteArray, bool>> names; // oldest first; true: a folder
    sigset_t waited{};
    sigset_t previousMask{};
    std::thread watcher;
    std::atomic<int> arrived{0}; // the signal the watcher got, once it got one
    std::atomic<bool> stopping{false};
    bool released = false;
};

namespace {

// The one cleanup of the process, installed by its main(): the signals it
// waits for belong to the whole process, as the names it removes do.
InterruptCleanup::State* installed = nullptr;

void watch(InterruptCleanup::State* state)
{
    while (true) {
        int got = 0;
        if (::sigwait(&state->waited, &got) != 0)
            continue;
        if (!state->stopping)
            state->arrived = got;
        // Waits for a hold to end: a name being made or renamed is then
        // either registered or final.
        state->mutex.lock();
        if (state->stopping) {
            state->mutex.unlock();
            return;
        }
        state->arrived = got;
        for (auto it = state->names.rbegin(); it != state->names.rend(); ++it) {
            if (it->second)
                ::rmdir(it->first.constData());
            else
                ::unlink(it->first.constData());
        }
        // Ends the process by the signal it got, as if nothing had caught it;
        // the lock stays held, so no other thread makes a name meanwhile.
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        ::sigemptyset(&plain.sa_mask);
        ::sigaction(got, &plain, nullptr);
        sigset_t one;
        ::sigemptyset(&one);
        ::sigaddset(&one, got);
        ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
        ::raise(got);
        ::_exit(128 + got);
    }
}

} // namespace

InterruptCleanup::InterruptCleanup() : state_(std::make_unique<State>())
{
    ::sigemptyset(&state_->waited);
    for (const int s : {SIGINT, SIGTERM, SIGHUP})
        ::sigaddset(&state_->waited, s);
    ::pthread_sigmask(SIG_BLOCK, &state_->waited, &state_->previousMask);
    installed = state_.get();
    State* state = state_.get();
    state_->watcher = std::thread([state] { watch(state); });
}

void InterruptCleanup::release()
{
    if (state_->released)
        return;
    state_->released = true;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        state_->names.clear();
    }
    ::pthread_kill(state_->watcher.native_handle(), SIGHUP);
    state_->watcher.join();
    installed = nullptr;
    // A signal that came while the last name was being given still ends the
    // program, now that what it made is whole.
    if (const int got = state_->arrived; got != 0) {
        ::signal(got, SIG_DFL);
        sigset_t one;
        ::sigemptyset(&one);
        ::sigaddset(&one, got);
        ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
        ::raise(got);
    }
    ::pthread_sigmask(SIG_SETMASK, &state_->previousMask, nullptr);
}

InterruptCleanup::~InterruptCleanup() { release(); }

void shareInterruptCleanup(InterruptCleanup::State* state) { installed = state; }

InterruptHold::InterruptHold() : held_(installed)
{
    if (held_)
        held_->mutex.lock();
}

InterruptHold::~InterruptHold()
{
    if (held_)
        held_->mutex.unlock();
}

void removeOnInterrupt(const QByteArray& nativePath, bool folder)
{
    if (!installed)
        return;
    std::lock_guard lock(installed->mutex);
    installed->names.emplace_back(nativePath, folder);
}

void keepOnInterrupt(const QByteArray& nativePath)
{
    if (!installed)
        return;
    std::lock_guard lock(installed->mutex);
    auto& names = installed->names;
    const auto it = std::find_if(names.rbegin(), names.rend(), [&](const auto& n) { return n.first == nativePath; });
    if (it != names.rend())
        names.erase(std::next(it).base());
}

} // namespace orvane
