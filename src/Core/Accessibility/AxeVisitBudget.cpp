/*
 * Counts the elements a walk reads against a limit and ends the walk on a stop request or when the
 * limit is reached. Once ended it stays ended, so the budget's log line is written at most once
 * per walk.
 */
#include "Core/Accessibility/AxeVisitBudget.h"

#include "Core/Services/MakeLogger.h"

AxeVisitBudget::AxeVisitBudget(QString walk, std::stop_token stop, std::size_t limit,
                               QString cutShort)
    : walk_(std::move(walk)),
      cutShort_(std::move(cutShort)),
      stop_(std::move(stop)),
      limit_(limit) {}

bool AxeVisitBudget::visit() {
    if (ended_) return false;
    if (stop_.stop_requested()) {
        ended_ = true;
        return false;
    }
    // With limit 3 the first three calls return true and the fourth logs and returns false; a stop
    // is checked before the count, so it wins at the limit.
    if (visited_ == limit_) {
        ended_ = true;
        makeLogger<AxeVisitBudget>().error(
            "The %s gave up after visiting %lu elements of the application's tree; %s", walk_,
            limit_, cutShort_);
        return false;
    }
    ++visited_;
    return true;
}
