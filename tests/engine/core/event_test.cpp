// Code events: raised in subscription order; removal by id or by handler identity; changes
// made while raising take effect from the next raise.

#include "engine/core/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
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

TEST(Event, ARaiseCallsEveryHandlerSubscribedWhenItBeganEvenOnesRemovedMeanwhile) {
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
    // `late` was removed before its turn and still hears this raise; the added one waits.
    EXPECT_THAT(heard, ElementsAre("first 1", "second 1", "late 1"));

    heard.clear();
    event.Raise(2);
    EXPECT_THAT(heard, ElementsAre("second 2", "added 2"));
}

TEST(Event, AHandlerMayDestroyTheEventItIsRaisedBy) {
    // As an object whose event a handler ends: the raise goes on with the handlers it began with.
    std::vector<std::string> heard;
    auto event = std::make_unique<Event<int>>();
    event->Add([&](int v) {
        heard.push_back("first " + std::to_string(v));
        event.reset();
    });
    event->Add([&](int v) { heard.push_back("second " + std::to_string(v)); });
    event->Raise(1);
    EXPECT_THAT(heard, ElementsAre("first 1", "second 1"));
    EXPECT_EQ(event, nullptr);
}

TEST(Event, ARaiseInsideARaiseSeesTheHandlersAsTheyStandThen) {
    std::vector<std::string> heard;
    Event<int> event;
    Subscription second = 0;
    event.Add([&](int v) {
        heard.push_back("first " + std::to_string(v));
        if (v == 1) {
            event.Remove(second);
            event.Add([&](int w) { heard.push_back("added " + std::to_string(w)); });
            event.Raise(2);  // without the removed handler, with the added one
        }
    });
    second = event.Add([&](int v) { heard.push_back("second " + std::to_string(v)); });
    event.Raise(1);
    EXPECT_THAT(heard, ElementsAre("first 1", "first 2", "added 2", "second 1"));
    EXPECT_EQ(event.Count(), 2u);
}

}  // namespace
}  // namespace lantern
