// The game's searches with another budget of processor time for one test, the usual one after
// it: a test of a search that gives up need not wait a minute for it.
#pragma once

#include "app/game_state.h"

struct SearchBudget {
    explicit SearchBudget(double seconds) { game.searchWorker.maxSeconds = seconds; }
    ~SearchBudget() { game.searchWorker.maxSeconds = kGameSearchSeconds; }
    SearchBudget(const SearchBudget&) = delete;
    SearchBudget& operator=(const SearchBudget&) = delete;
};
