// The interruption cleanup on Windows: Ctrl+C, Ctrl+Break and the closing of
// the console window reach a console program as events on a thread the system
// starts for them (SetConsoleCtrlHandler), not as signals. The handler removes
// every registered name, newest first, and ends the process with the status
// the system's own handler gives (STATUS_CONTROL_C_EXIT), as an unhandled
// SIGINT ends it on POSIX.
#include "base/FileAccess.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <windows.h>

namespace orvane {

struct InterruptCleanup::State {
    // Recursive: a writer registers names while it holds off interruptions.
    std::recursive_mutex mutex;
    std::vector<std::pair<QByteArray, bool>> names; // oldest first; true: a folder
    std::atomic<DWORD> arrived{0};                  // 1 + the event, once one came
    bool stopping = false;
    bool released = false;
};

namespace {

// The one cleanup of the process, installed by its main(): the events belong
// to the whole console, as the names it removes belong to the process. Event
// threads inside the handler are counted before they look at the cleanup, so
// that one that has cleared it can wait for them to leave before its state
// goes.
struct ConsoleEvents {
    std::atomic<InterruptCleanup::State*> installed{nullptr};
    std::atomic<int> handling{0};
};
ConsoleEvents events;

// What the system's default handler gives a process ended by Ctrl+C.
constexpr UINT kInterruptedStatus = 0xC000013A;

bool isInterruption(DWORD event)
{
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT;
}

std::wstring wideName(const QByteArray& utf8)
{
    return QDir::toNativeSeparators(QString::fromUtf8(utf8)).toStdWString();
}

BOOL WINAPI onConsoleEvent(DWORD event)
{
    if (!isInterruption(event))
        return FALSE;
    ++events.handling;
    InterruptCleanup::State* state = events.installed.load();
    if (!state) {
        --events.handling;
        return FALSE;
    }
    state->arrived = event + 1;
    // Waits for a hold to end: a name being made or renamed is then either
    // registered or final.
    state->mutex.lock();
    if (state->stopping) {
        state->mutex.unlock();
        --events.handling;
        // Ended or handed over meanwhile: release() acts on what arrived.
        return TRUE;
    }
    for (auto it = state->names.rbegin(); it != state->names.rend(); ++it) {
        const std::wstring name = wideName(it->first);
        if (it->second)
            RemoveDirectoryW(name.c_str());
        else
            DeleteFileW(name.c_str());
    }
    // The lock stays held, so no other thread makes a name meanwhile;
    // ExitProcess ends the other threads before anything else runs.
    ExitProcess(kInterruptedStatus);
}

// Once the run is handed to another program in the same console, that one
// gets the same events and decides; this one waits for its status.
BOOL WINAPI leaveToTheOther(DWORD event) { return isInterruption(event) ? TRUE : FALSE; }

void stop(InterruptCleanup::State& state)
{
    {
        std::lock_guard lock(state.mutex);
        state.stopping = true;
        state.names.clear();
    }
    events.installed = nullptr;
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    // An event thread that got in before stopping still reads the state.
    while (events.handling.load() != 0)
        std::this_thread::yield();
}

} // namespace

InterruptCleanup::InterruptCleanup() : state_(std::make_unique<State>())
{
    events.installed = state_.get();
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void InterruptCleanup::release()
{
    if (state_->released)
        return;
    state_->released = true;
    stop(*state_);
    // An event that came while the last name was being given still ends the
    // program, now that what it made is whole.
    if (state_->arrived.load() != 0)
        ExitProcess(kInterruptedStatus);
    SetConsoleCtrlHandler(leaveToTheOther, TRUE);
}

InterruptCleanup::~InterruptCleanup()
{
    if (state_->released)
        return;
    state_->released = true;
    stop(*state_);
    if (state_->arrived.load() != 0)
        ExitProcess(kInterruptedStatus);
}

InterruptHold::InterruptHold() : held_(events.installed.load())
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
    InterruptCleanup::State* state = events.installed.load();
    if (!state)
        return;
    std::lock_guard lock(state->mutex);
    state->names.emplace_back(nativePath, folder);
}

void keepOnInterrupt(const QByteArray& nativePath)
{
    InterruptCleanup::State* state = events.installed.load();
    if (!state)
        return;
    std::lock_guard lock(state->mutex);
    auto& names = state->names;
    const auto it = std::find_if(names.rbegin(), names.rend(), [&](const auto& n) { return n.first == nativePath; });
    if (it != names.rend())
        names.erase(std::next(it).base());
}

} // namespace orvane
