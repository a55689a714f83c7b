// Adding picked entities to a pick: each once, in the order first taken, only those the filter passes.
#include "standin/drawing/window_pick.h"

#include <gtest/gtest.h>

namespace qv::standin {
namespace {

// Runs addToPick over a table of cases: the entities already held, those newly taken, an optional
// filter and the list expected afterwards. The pick is changed in place, so new entities go behind
// the held ones and keep the order in which they were taken.
TEST(AddToPick, TakesEachEntityOnceInTheOrderFirstTakenAndOnlyWhatTheFilterPasses) {
    const Selectable even = [](EntityId id) { return id % 2 == 0; };
    // An empty Selectable lets everything through. The filter judges only what is added: with 1
    // held and 6, 3, 4, 6, 1 taken through even, 3 is refused, the second 6 is a duplicate, and
    // the odd 1 stays, giving 1, 6, 4.
    const struct {
        const char* name;
        std::vector<EntityId> held, taken;
        Selectable selectable;
        std::vector<EntityId> expected;
    } cases[] = {
        {"into an empty pick", {}, {5, 3, 9}, {}, {5, 3, 9}},
        {"a second window over the first", {5, 3, 9}, {9, 4, 3, 7}, {}, {5, 3, 9, 4, 7}},
        {"one entity twice in one window", {}, {8, 2, 8, 2}, {}, {8, 2}},
        {"through the filter", {1}, {6, 3, 4, 6, 1}, even, {1, 6, 4}},
        {"nothing taken", {7, 1}, {}, {}, {7, 1}},
        {"a window in drawing order over a pick", {9, 2, 5}, {2, 3, 5, 8, 9}, {}, {9, 2, 5, 3, 8}},
        {"a window in drawing order through the filter", {}, {1, 2, 3, 4}, even, {2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EntityId> picked = c.held;
        addToPick(picked, c.taken, c.selectable);
        EXPECT_EQ(picked, c.expected);
    }
}

} // namespace
} // namespace qv::standin
