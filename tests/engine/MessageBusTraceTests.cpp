// The bus reports every message with its arguments as text to a trace observer,
// before delivery and also when nobody listens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bus/MessageBus.h"

namespace {

// An owned copy of one report, so it can be compared after the Send that produced it has returned.
struct Seen {
  std::string name;
  std::vector<std::string> args;
};

class MessageBusTraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::MessageBus::Get().Clear();
    eng::MessageBus::Get().SetArgsObserver([this](std::string_view name, const std::vector<std::string>& args) {
      // The name arrives as a string_view, so it is copied into a string rather than kept as a
      // view.
      seen.push_back({std::string(name), args});
    });
  }
  void TearDown() override {
    // The observer captures this fixture, so it must be detached from the process-wide bus before
    // the fixture is destroyed.
    eng::MessageBus::Get().SetArgsObserver(nullptr);
    eng::MessageBus::Get().Clear();
  }
  std::vector<Seen> seen;
};

TEST_F(MessageBusTraceTest, BuiltInTypesAreJsonValues) {
  auto& bus = eng::MessageBus::Get();
  bus.Send<int, bool>("A", 3, true);
  // Quotes and the newline must come out escaped, with quotes around the whole value.
  bus.Send("B", std::string("say \"hi\"\n"));
  const char* lit = "lit";
  bus.Send("C", lit);
  bus.Send<float>("D", 0.5f);
  bus.Send("E");
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].args, (std::vector<std::string>{"3", "true"}));
  EXPECT_EQ(seen[1].args, (std::vector<std::string>{"\"say \\\"hi\\\"\\n\""}));
  EXPECT_EQ(seen[2].args, (std::vector<std::string>{"\"lit\""}));
  EXPECT_EQ(seen[3].args, (std::vector<std::string>{"0.5"}));
  EXPECT_TRUE(seen[4].args.empty());
}

TEST_F(MessageBusTraceTest, SeenBeforeDeliverySoNestedSendsFollow) {
  auto& bus = eng::MessageBus::Get();
  // If the report came after delivery, "Inner" would be recorded before "Outer".
  bus.Subscribe<>("Outer", [&] { bus.Send("Inner"); });
  bus.Send("Outer");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].name, "Outer");
  EXPECT_EQ(seen[1].name, "Inner");
}

struct Point {
  int x, y;
};

TEST_F(MessageBusTraceTest, OtherTypesUseTheirFormatterElseNull) {
  auto& bus = eng::MessageBus::Get();
  struct Unknown {};
  // No formatter is registered for Unknown, so its argument still takes a place in the list, as
  // null.
  bus.Send("U", Unknown{});
  bus.SetArgFormatter<Point>([](const Point& p) { return "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "]"; });
  bus.Send("P", Point{1, 2});
  // Values inside std::any must reach the same formatters as typed ones: the Point uses the one
  // set above, the int the built-in one.
  bus.SendArgs("Q", {std::any(Point{3, 4}), std::any(7)});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].args, (std::vector<std::string>{"null"}));
  EXPECT_EQ(seen[1].args, (std::vector<std::string>{"[1,2]"}));
  EXPECT_EQ(seen[2].args, (std::vector<std::string>{"[3,4]", "7"}));
}

}  // namespace
