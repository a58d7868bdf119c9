/*
 * Writes and reads a sample record through the JSON binding and checks the exact text, the
 * tolerated input and the refused input. Each record names its members in one Fields template, and
 * a palette entry goes through Colour's own Fields in turn. The read tests start from a record
 * with known values, so a field that was left alone can be told from one that was read.
 */
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/json/JsonBinding.h"

namespace {

enum class Kind { Free = 0, Ad = 1 };

struct Colour {
  int r = 0, g = 0, b = 0, a = 255;
  template <class V>
  void Fields(V& v) {
    v("r", r);
    v("g", g);
    v("b", b);
    v("a", a);
  }
};

struct Picture {
  std::string id = "none";
  int width = 16;
  float scale = 1.5f;
  bool finished = false;
  Kind kind = Kind::Free;
  unsigned char level = 3;
  std::vector<Colour> palette;
  std::map<std::string, int> counts;
  std::optional<int> best;
  std::string runtimeNote = "keep";  // never written nor read
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("width", width);
    v("scale", scale);
    v("finished", finished);
    v("kind", kind);
    v("level", level);
    v("palette", palette);
    v("counts", counts);
    v("best", best);
    v.Ignore("runtimeNote", runtimeNote);
  }
};

TEST(JsonBindingTest, WritesFieldsInDeclarationOrderWithoutIgnoredOnes) {
  Picture p;
  p.id = "cat";
  p.palette = {{1, 2, 3, 255}};
  p.runtimeNote = "secret";
  // The whole text is compared, so reordering the calls in either Fields breaks this test. An enum
  // is written as its number and an empty optional as null.
  EXPECT_EQ(eng::json::ToJson(p),
            R"({"id":"cat","width":16,"scale":1.5,"finished":false,"kind":0,"level":3,)"
            R"("palette":[{"r":1,"g":2,"b":3,"a":255}],"counts":{},"best":null})");
}

TEST(JsonBindingTest, ReadSkipsUnknownKeysKeepsMissingFieldsAndIgnoresMarkedOnes) {
  Picture p;
  std::string error;
  ASSERT_TRUE(eng::json::FromJson(
      R"({"id":"dog","unknownKey":{"deep":[1,2]},"kind":1,"palette":[{"g":9}],"runtimeNote":"from file","best":4})", p,
      &error))
      << error;
  EXPECT_EQ(p.id, "dog");
  EXPECT_EQ(p.kind, Kind::Ad);
  EXPECT_EQ(p.width, 16) << "missing: keeps its default";
  EXPECT_FLOAT_EQ(p.scale, 1.5f);
  ASSERT_EQ(p.palette.size(), 1u);
  EXPECT_EQ(p.palette[0].g, 9);
  // The text gave this entry only g, so a comes from the defaults of a new Colour.
  EXPECT_EQ(p.palette[0].a, 255);
  EXPECT_EQ(p.runtimeNote, "keep");
  EXPECT_EQ(p.best, 4);
}

TEST(JsonBindingTest, FieldsOfAnotherKindOrOutOfRangeKeepTheirDefaults) {
  struct Case {
    const char* text;
    int width;
    unsigned char level;
    bool finished;
  };
  // 32.0 has no fraction and is taken as the int 32, while 2.5 is not rounded. 300 and -1 do not
  // fit an unsigned char, 99999999999 does not fit a 32-bit int, and 1 does not count as true.
  const Case cases[] = {
      {R"({"width":"wide"})", 16, 3, false},
      {R"({"width":2.5})", 16, 3, false},
      {R"({"width":32.0})", 32, 3, false},
      {R"({"level":300})", 16, 3, false},
      {R"({"level":-1})", 16, 3, false},
      {R"({"width":99999999999})", 16, 3, false},
      {R"({"finished":1})", 16, 3, false},
      {R"({"finished":true,"level":7})", 16, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Picture p;
    // A value that does not fit its field is no failure of the read: the call still succeeds.
    ASSERT_TRUE(eng::json::FromJson(c.text, p));
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.level, c.level);
    EXPECT_EQ(p.finished, c.finished);
  }
}

TEST(JsonBindingTest, MalformedTextIsAClearErrorAndLeavesTheRecordAlone) {
  // The last two are valid JSON, but a record can only be read from an object.
  const char* texts[] = {"{\"id\": \"cat\",", "", "not json", "[1,2]", "\"text\""};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    Picture p;
    p.id = "before";
    std::string error;
    EXPECT_FALSE(eng::json::FromJson(text, p, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(p.id, "before");
  }
  Picture p;
  std::string error;
  eng::json::FromJson("{\"id\": ", p, &error);
  EXPECT_NE(error.find("malformed JSON"), std::string::npos) << error;
}

TEST(JsonBindingTest, RoundTripKeepsEveryBoundField) {
  Picture p;
  p.id = "珠";
  p.width = 21;
  p.finished = true;
  p.counts = {{"red", 4}, {"blue", 2}};
  p.best = 90;
  Picture back;
  ASSERT_TRUE(eng::json::FromJson(eng::json::ToJson(p), back));
  // Comparing the two texts needs no equality operator on Picture and leaves out the ignored
  // runtimeNote. The map sorts its keys, so the order of insertion has no effect.
  EXPECT_EQ(eng::json::ToJson(back), eng::json::ToJson(p));
}

}  // namespace
