// The worker threads of the game's searches: one jthread per search, handing back one answer
// through a flag, with no lock between the frame and the search.
#include "game/search_worker.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace {

// A search is background work: the worker gives way to the frame thread (and to the rest of
// the desktop) whenever they want a core, so a search never delays a frame.
void yieldToTheFrames() {
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
}

// Joins (at once: they have finished) the cancelled searches that are done.
void reapRetired(SearchWorker& worker) {
    std::erase_if(worker.retired, [](const std::unique_ptr<SearchJob>& job) {
        return job->done.load(std::memory_order_acquire);
    });
}

}  // namespace

SolveLimits gameSearchLimits(const SearchWorker& worker) {
    SolveLimits limits;
    limits.maxSeconds = worker.maxSeconds;
    limits.maxMemoryBytes = worker.maxMemoryBytes;
    limits.processorTime = true;
    return limits;
}

uint64_t startSearch(SearchWorker& worker, const GameMap& position, const GameMap* start,
                     SolveLimits limits) {
    cancelSearch(worker);
    auto job = std::make_unique<SearchJob>();
    job->generation = ++worker.generation;
    SearchJob* const target = job.get();
    // Copies made here, on the frame thread: the worker never reads the live record.
    std::optional<GameMap> startCopy;
    if (start != nullptr) startCopy = *start;
    job->thread = std::jthread([target, position, startCopy = std::move(startCopy),
                                limits](std::stop_token stop) mutable {
        yieldToTheFrames();
        limits.stop = stop;
        SearchAnswer& answer = target->answer;
        answer.generation = target->generation;
        answer.outcome = solveLevel(position, limits);
        if (answer.outcome.status == SolveStatus::Unsolvable && startCopy && !stop.stop_requested()) {
            // The same budget covers both searches.
            const double spent = limits.processorTime ? answer.outcome.processorSeconds
                                                      : answer.outcome.elapsedSeconds;
            limits.maxSeconds = std::max(0.0, limits.maxSeconds - spent);
            answer.startSearched = true;
            answer.startStatus = solveLevel(*startCopy, limits).status;
        }
        target->done.store(true, std::memory_order_release);
    });
    worker.job = std::move(job);
    return worker.generation;
}

void cancelSearch(SearchWorker& worker) {
    if (worker.job == nullptr) return;
    worker.job->thread.request_stop();
    worker.retired.push_back(std::move(worker.job));
    reapRetired(worker);
}

bool searchRunning(const SearchWorker& worker) {
    return worker.job != nullptr && !worker.job->done.load(std::memory_order_acquire);
}

std::optional<SearchAnswer> takeAnswer(SearchWorker& worker) {
    reapRetired(worker);
    if (worker.job == nullptr || !worker.job->done.load(std::memory_order_acquire)) return std::nullopt;
    SearchAnswer answer = std::move(worker.job->answer);
    worker.job.reset();   // the thread has finished: this join returns at once
    return answer;
}
