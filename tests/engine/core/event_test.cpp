// Code events: raised in subscription order; removal by id or by handler identity; changes
// made while raising.

#include "engine/core/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantern {
namespace {

using ::testing::ElementsAre;

struct Listener {
    std::string name;
    std::vector<std::string>* heard;
    void OnValue(int value) { heard->push_back(name + " " + std::to_string(value)); }
    void OnOther(int value) { heard->push_back(name + " other " + std::to_string(value)); }
};

TEST(Event, RaisesInSubscriptionOrderAndRemovesByIdOrByObjectAndMethod) {
    std::vector<std::string> heard;
    Listener a{"a", &heard}, b{"b", &heard};
    Event<int> event;
    event.Add(&a, &Listener::OnValue);
    const Subscription lambda =
        event.Add([&](int v) { heard.push_back("lambda " + std::to_string(v)); });
    event.Add(&b, &Listener::OnValue);
    event.Add(&b, &Listener::OnOther);
    event.Raise(1);
    EXPECT_THAT(heard, ElementsAre("a 1", "lambda 1", "b 1", "b other 1"));

    heard.clear();
    event.Remove(&b, &Listener::OnValue);  // b's other method and a's same method stay
    event.Remove(lambda);
    event.Remove(lambda);  // already gone: nothing
    event.Raise(2);
    EXPECT_THAT(heard, ElementsAre("a 2", "b other 2"));
    EXPECT_EQ(event.Count(), 2u);
}

TEST(Event, RemovingByObjectAndMethodTakesOffTheLastOfTwoEqualSubscriptions) {
    std::vector<std::string> heard;
    Listener a{"a", &heard};
    Event<int> event;
    event.Add(&a, &Listener::OnValue);
    event.Add(&a, &Listener::OnValue);
    event.Remove(&a, &Listener::OnValue);
    event.Raise(3);
    EXPECT_THAT(heard, ElementsAre("a 3"));
}

TEST(Event, AHandlerRemovedDuringARaiseIsNotCalledAndOneAddedIsCalledFromTheNextRaise) {
    std::vector<std::string> heard;
    Listener late{"late", &heard};
    Event<int> event;
    Subscription selfId = 0;
    selfId = event.Add([&](int v) {
        heard.push_back("first " + std::to_string(v));
        event.Remove(&late, &Listener::OnValue);
        event.Remove(selfId);  // removing the running handler is safe too
        event.Add([&](int w) { heard.push_back("added " + std::to_string(w)); });
    });
    event.Add([&](int v) { heard.push_back("second " + std::to_string(v)); });
    event.Add(&late, &Listener::OnValue);
    event.Raise(1);
    EXPECT_THAT(heard, ElementsAre("first 1", "second 1"));

    heard.clear();
    event.Raise(2);
    EXPECT_THAT(heard, ElementsAre("second 2", "added 2"));
}

}  // namespace
}  // namespace lantern
