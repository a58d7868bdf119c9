/*
 * Checks how the message bus matches subscribers to messages and what happens when the list of
 * subscribers changes or one of them fails. The tests share one process-wide bus, which the
 * fixture empties before each of them. Most follow the same path: subscribers append to a local
 * list or counter, a message is sent, and the result is compared straight after Send returns, so
 * delivery has to be synchronous. The later tests cover removal by token and by owner, including
 * in the middle of a delivery, and sending arguments held in std::any.
 */
#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tests/engine/KernelFixture.h"

namespace {

using Bus = eng::MessageBus;

class MessageBusTest : public kernel_test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    // The bus is a singleton, so subscribers left by an earlier test would hold references to
    // locals that no longer exist.
    Bus::Get().Clear();
  }
  Bus& bus = Bus::Get();
};

TEST_F(MessageBusTest, DeliversZeroToThreeTypedArguments) {
  std::vector<std::string> got;
  bus.Subscribe<>("Zero", [&] { got.push_back("zero"); });
  bus.Subscribe<int>("One", [&](int a) { got.push_back("one " + std::to_string(a)); });
  bus.Subscribe<int, int>("CoinsChange", [&](int a, int b) { got.push_back(std::to_string(a) + "->" + std::to_string(b)); });
  // The string is sent by value type but received as a const reference; matching goes by the
  // listed template types, not by the lambda's parameter types.
  bus.Subscribe<std::string, int, bool>("Three", [&](const std::string& s, int n, bool f) {
    got.push_back(s + " " + std::to_string(n) + (f ? " yes" : " no"));
  });
  bus.Send("Zero");
  bus.Send<int>("One", 7);
  bus.Send<int, int>("CoinsChange", 10, 25);
  bus.Send<std::string, int, bool>("Three", "珠子", 3, true);
  bus.Send("Nobody listens", 1);  // dropped
  EXPECT_EQ(got, (std::vector<std::string>{"zero", "one 7", "10->25", "珠子 3 yes"}));
}

TEST_F(MessageBusTest, WrongTypeSubscriberIsLoggedAndTheOthersRun) {
  eng::LogCapture log;
  int calls = 0;
  // Registered first and worth 100, so a wrongly typed call would show up as 101 instead of 1.
  bus.Subscribe<std::string>("Select", [&](const std::string&) { calls += 100; });
  bus.Subscribe<int>("Select", [&](int v) { calls += v; });
  bus.Send<int>("Select", 1);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.Contains("message 'Select'"));
}

TEST_F(MessageBusTest, ThrowingSubscriberIsLoggedAndTheOthersRun) {
  eng::LogCapture log;
  std::vector<int> order;
  bus.Subscribe<int>("Tick", [&](int) { order.push_back(1); });
  // Placed between two recording subscribers, so the expected 1, 3 shows that the exception
  // neither escapes Send nor ends the delivery loop.
  bus.Subscribe<int>("Tick", [&](int) { throw std::runtime_error("subscriber broke"); });
  bus.Subscribe<int>("Tick", [&](int) { order.push_back(3); });
  bus.Send<int>("Tick", 0);
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  EXPECT_TRUE(log.Contains("subscriber broke"));
}

TEST_F(MessageBusTest, UnsubscribingDuringDeliveryStopsFurtherCalls) {
  std::vector<std::string> got;
  // Both tokens are captured by reference and read when the message arrives, by which time both
  // Subscribe calls have returned and filled them in.
  Bus::Token second = 0;
  Bus::Token first = bus.Subscribe<>("Close", [&] {
    got.push_back("first");
    bus.Unsubscribe(second);
    bus.Unsubscribe(first);  // itself, mid-call
  });
  second = bus.Subscribe<>("Close", [&] { got.push_back("second"); });
  bus.Subscribe<>("Close", [&] { got.push_back("third"); });
  bus.Send("Close");
  bus.Send("Close");
  // The first Send runs "first", which removes "second" before its turn, then "third". The second
  // Send finds "third" alone. This differs from LowMemoryNotice, where a removed listener still
  // hears the notice in progress.
  EXPECT_EQ(got, (std::vector<std::string>{"first", "third", "third"}));
  EXPECT_EQ(bus.SubscriberCount("Close"), 1u);
}

TEST_F(MessageBusTest, SubscribingDuringDeliveryGetsTheNextMessage) {
  int lateCalls = 0;
  bool added = false;
  bus.Subscribe<>("Open", [&] {
    // Without this guard the second Send would add another subscriber, and the count of listeners
    // would grow with each message.
    if (added) return;
    added = true;
    bus.Subscribe<>("Open", [&] { ++lateCalls; });
  });
  bus.Send("Open");
  // The new subscriber joins the list during delivery but must not be called for the message that
  // was already under way.
  EXPECT_EQ(lateCalls, 0);
  bus.Send("Open");
  EXPECT_EQ(lateCalls, 1);
}

TEST_F(MessageBusTest, UnsubscribeOwnerRemovesOnlyThatOwner) {
  int a = 0, b = 0;
  // Owners are identified by address; the int values are never read.
  int ownerA = 0, ownerB = 0;
  bus.Subscribe<int>("X", [&](int) { ++a; }, &ownerA);
  bus.Subscribe<>("Y", [&] { ++a; }, &ownerA);
  bus.Subscribe<int>("X", [&](int) { ++b; }, &ownerB);
  // One call drops both of ownerA's subscriptions, under "X" and "Y", while ownerB stays on "X".
  bus.UnsubscribeOwner(&ownerA);
  bus.Send<int>("X", 1);
  bus.Send("Y");
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_FALSE(bus.HasSubscribers("Y"));
}

// Thousands of board pieces listen to one message and leave one by one, in any
// order, by owner or by token; those left keep their order and counts stay right.
TEST_F(MessageBusTest, ManySubscribersLeavingInAnyOrderKeepTheRestInOrder) {
  constexpr int kCount = 1000;
  // Sized up front so that each element has a fixed, distinct address to serve as an owner key.
  std::vector<int> owners(kCount);
  std::vector<Bus::Token> tokens;
  std::vector<int> heard;
  for (int i = 0; i < kCount; ++i) {
    tokens.push_back(bus.Subscribe<>("UpdateTheme", [&heard, i] { heard.push_back(i); }, &owners[i]));
  }
  // Gives owners[0] a second message, so removing that owner has to clean up more than one list.
  bus.Subscribe<int>("Other", [](int) {}, &owners[0]);
  std::vector<int> expected;
  for (int i = 0; i < kCount; ++i) {
    // Three ways out by remainder: 0 leaves by owner, 1 by token, 2 stays. Of 1000 subscribers 333
    // stay: 2, 5, 8 and so on up to 998.
    if (i % 3 == 0) {
      bus.UnsubscribeOwner(&owners[i]);
    } else if (i % 3 == 1) {
      bus.Unsubscribe(tokens[i]);
      bus.UnsubscribeOwner(&owners[i]);  // nothing left for it: a no-op
    } else {
      expected.push_back(i);
    }
  }
  bus.Unsubscribe(tokens[0]);  // already gone with its owner
  EXPECT_EQ(bus.SubscriberCount("UpdateTheme"), expected.size());
  EXPECT_FALSE(bus.HasSubscribers("Other"));
  bus.Send("UpdateTheme");
  EXPECT_EQ(heard, expected);

  for (int i : expected) bus.UnsubscribeOwner(&owners[i]);
  EXPECT_FALSE(bus.HasSubscribers("UpdateTheme"));
  int late = 0;
  // owners[5] was removed just above, so this also shows that an owner can subscribe again after
  // leaving.
  bus.Subscribe<>("UpdateTheme", [&late] { ++late; }, &owners[5]);
  bus.Send("UpdateTheme");
  EXPECT_EQ(late, 1) << "a list emptied by removals takes new subscribers";
}

TEST_F(MessageBusTest, SendArgsReachesSubscribersWithThatArgumentCount) {
  eng::LogCapture log;
  std::vector<std::string> got;
  bus.Subscribe<int, std::string>("SelectProp", [&](int i, const std::string& s) { got.push_back(s + std::to_string(i)); });
  bus.Subscribe<float, std::string>("SelectProp", [&](float, const std::string&) { got.push_back("float"); });
  bus.Subscribe<int>("SelectProp", [&](int) { got.push_back("one"); });
  // Three outcomes for two arguments: the int and string subscriber matches, the float one has the
  // right count but the wrong type and is logged, and the one-argument subscriber is not called.
  bus.SendArgs("SelectProp", {std::any(4), std::any(std::string("theme"))});
  EXPECT_EQ(got, (std::vector<std::string>{"theme4"}));
  EXPECT_TRUE(log.Contains("message 'SelectProp'"));
}

}  // namespace
