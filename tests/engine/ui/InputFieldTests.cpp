// The one-line text input: a tap selects it, typed text and Backspace edit
// it, a caret blinks while selected, Return submits and deselects.
#include <gtest/gtest.h>

#include "UiPointerFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiText.h"

namespace {

// The field is 400 by 100 around the middle of the screen, so a tap at Centre() lands on it.
class InputFieldTest : public ui_test::UiPointerTest {
 protected:
  void SetUp() override {
    UiPointerTest::SetUp();
    eng::Canvas* canvas = MakeCanvas("Canvas");
    eng::UiImage* box = MakeImage("Field", &canvas->Object(), {0, 0}, {400, 100});
    label_ = eng::SceneObject::Create("Text", &box->Object())->AddComponent<eng::UiText>();
    field_ = box->Object().AddComponent<eng::InputField>();
    field_->SetTextComponent(label_);
    Frames(1);
  }
  // Goes through the global input sink rather than to the field, so a key has an effect only while
  // the field is selected. The tests run a frame before they check the result.
  static void Key(int key) {
    eng::KeyEvent k;
    k.key = key;
    eng::GetInputEventSink()->OnKey(k);
  }
  static void Type(const std::string& text) { eng::GetInputEventSink()->OnText(text); }
  glm::vec2 Centre() const { return glm::vec2(eng::RenderSystem::Get().ScreenSize()) * 0.5f; }

  eng::UiText* label_ = nullptr;
  eng::InputField* field_ = nullptr;
};

TEST_F(InputFieldTest, ATapSelectsItAndTypingEditsTheText) {
  // Text that arrives while nothing is selected is dropped, not kept for the next selection.
  Type("ignored");  // nothing selected yet
  Frames(1);
  EXPECT_EQ(field_->Text(), "");
  Tap(Centre());
  ASSERT_TRUE(field_->IsFocused());
  Type("ab");
  Type("组3");
  Frames(1);
  EXPECT_EQ(field_->Text(), "ab组3");
  // In UTF-8 the two characters removed, "3" and "组", take four bytes; cutting one byte per press
  // would leave a broken sequence.
  Key(8);  // Backspace takes a whole character
  Key(8);
  Frames(1);
  EXPECT_EQ(field_->Text(), "ab");
  std::string submitted = "<none>";
  field_->AddOnSubmit([&](const std::string& t) { submitted = t; });
  Key(13);  // Return
  Frames(1);
  EXPECT_EQ(submitted, "ab");
  EXPECT_FALSE(field_->IsFocused());
  EXPECT_EQ(label_->Text(), "ab");
}

TEST_F(InputFieldTest, OneLineOfWellFormedTextWithinItsLimit) {
  // The limit counts characters, not bytes: "日本語で" is four characters but twelve bytes in UTF-8.
  field_->SetCharacterLimit(4);
  struct Case {
    const char* typed;
    const char* kept;
  };
  // The literal is split after \x7f because a hex escape takes in every hex digit that follows,
  // and "c" is one.
  for (const Case& c : {Case{"12\n34", "1234"}, Case{"a\tb\x7f" "c", "abc"}, Case{"\xff\xfex", "x"},
                        Case{"abcdef", "abcd"}, Case{"日本語です", "日本語で"}}) {
    // Type adds to the text already there, so without this a case would start with the last one's
    // characters and less room under the limit.
    field_->SetText("");
    field_->Type(c.typed);
    EXPECT_EQ(field_->Text(), c.kept) << c.typed;
  }
}

TEST_F(InputFieldTest, TheCaretBlinksWhileSelectedAndThePlaceholderShowsWhenEmpty) {
  field_->SetPlaceholder("group 1-4");
  field_->SetText("");
  EXPECT_EQ(label_->Text(), "group 1-4");
  eng::UiEventSystem::Get().SetSelectedObject(&field_->Object());
  field_->SetText("7");
  EXPECT_EQ(label_->Text(), "7|");
  Frames(31);  // past half a second
  EXPECT_EQ(field_->Shown(), "7");
  // 61 frames since the text was set: the caret was on at first, off at 31 and is on again now.
  Frames(30);
  EXPECT_EQ(field_->Shown(), "7|");
  eng::UiEventSystem::Get().SetSelectedObject(nullptr);
  EXPECT_EQ(field_->Shown(), "7");
}

}  // namespace
