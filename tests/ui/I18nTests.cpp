// The Chinese text switch: the table's "stringNodes", the texts translated at
// creation and at every later change while the option is on, and nothing at
// all while it is off.
#include "ViewFixture.h"
#include "core/debug/DebugOptions.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/ui/UiText.h"
#include "gameplay/data/DataManager.h"
#include "ui/i18n/I18nText.h"

namespace {

using view_test::ViewTest;
namespace fs = std::filesystem;

// Each test starts from a small table written under its own directory. A test that wants another
// table writes it, or changes the root, before the table is first read.
class I18nTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // Writing a file does not create its folders, so they are made first.
    fs::create_directories(dir_ / "builtin/i18n");
    eng::BuiltinResources::SetRoot((dir_ / "builtin").string());
    // "确定" is also a key: a translation must not go on to it.
    WriteTable(R"({"stringNodes": {"OK": "确定", "Cancel": "取消", "确定": "好的", "Broken": 5}, "other": 1})");
    canvas_ = eng::SceneObject::Create("Canvas");
    canvas_->AddComponent<eng::Canvas>();
  }
  void TearDown() override {
    // The option belongs to the whole process; left on, it would translate the texts of later
    // tests.
    DebugOptions::Current().SetIsZhCNBoolean(false);
    eng::BuiltinResources::SetRoot("");
    ViewTest::TearDown();
  }
  // Replaces the whole file. The stream is a temporary, so it is closed, and the text written out,
  // by the end of the statement.
  void WriteTable(const std::string& text) { std::ofstream(dir_ / "builtin/i18n/zh-CN-strings.json") << text; }
  template <class Translator>
  eng::UiText* Label(const std::string& text) {
    eng::SceneObject* o = eng::SceneObject::Create("Label", canvas_);
    o->AddComponent<eng::UiRect>()->SetAnchoredPosition({10, 100});
    auto* label = o->AddComponent<eng::UiText>();
    label->SetText(text);
    // Added last, so the translator finds the text and position already set. That makes this the
    // translation at creation; a later SetText tests the other path.
    o->AddComponent<Translator>();
    return label;
  }
  static float Y(eng::UiText* label) { return label->Object().GetComponent<eng::UiRect>()->AnchoredPosition().y; }
  eng::SceneObject* canvas_ = nullptr;
};

TEST_F(I18nTest, TheTableIsItsStringNodesWithoutEntriesThatAreNoText) {
  eng::LogCapture capture;
  eng::SetLogLevel(eng::LogLevel::Error);
  const auto& table = DataManager::Instance().I18nStrings();
  EXPECT_EQ(table, (std::map<std::string, std::string>{{"OK", "确定"}, {"Cancel", "取消"}, {"确定", "好的"}}));
  // Only "Broken" is counted, since its value is a number. "other" lies outside "stringNodes" and
  // is not an entry at all.
  EXPECT_TRUE(capture.Contains("1 entries are not texts")) << capture.Text();
}

TEST_F(I18nTest, ATableWithoutStringNodesIsEmptyAndLogged) {
  eng::LogCapture capture;
  eng::SetLogLevel(eng::LogLevel::Error);
  // Valid JSON with the pairs at the top level: they must not be taken as entries.
  WriteTable(R"({"OK": "确定"})");
  EXPECT_TRUE(DataManager::Instance().I18nStrings().empty());
  EXPECT_TRUE(capture.Contains("Chinese text table cannot be read: no \"stringNodes\" object")) << capture.Text();
}

TEST_F(I18nTest, WithTheOptionOffNothingChanges) {
  eng::UiText* label = Label<I18nText>("OK");
  // Covers a change after creation as well as the first text; the position must stay at 100 too.
  label->SetText("Cancel");
  EXPECT_EQ(label->Text(), "Cancel");
  EXPECT_FLOAT_EQ(Y(label), 100.0f);
}

TEST_F(I18nTest, WithTheOptionOnTextsAreTranslatedAtCreationAndWhenSetLater) {
  // Switched on before the label is made, because the first translation happens when the
  // translator is added.
  DebugOptions::Current().SetIsZhCNBoolean(true);
  eng::UiText* label = Label<I18nText>("OK");
  EXPECT_EQ(label->Text(), "确定");  // once: not on to "好的"
  // Translation moves this label down by 6, from 100 to 94.
  EXPECT_FLOAT_EQ(Y(label), 94.0f);
  // "确定" set by a caller is a key and becomes "好的", but the same text reached from "OK" must stay.
  // The translator therefore has to tell its own result from a new text. A text without an entry
  // is shown as it is.
  struct Case {
    const char* set;
    const char* shown;
  } cases[] = {{"Cancel", "取消"}, {"确定", "好的"}, {"Not in the table", "Not in the table"}, {"OK", "确定"}};
  for (const Case& c : cases) {
    label->SetText(c.set);
    EXPECT_EQ(label->Text(), c.shown) << c.set;
  }
  // The shift is applied once per label; repeated for each of the four texts, it would have
  // reached 70.
  EXPECT_FLOAT_EQ(Y(label), 94.0f);

  // The rich-text form translates the same way and keeps its place.
  eng::UiText* rich = Label<I18nTMPText>("Cancel");
  EXPECT_EQ(rich->Text(), "取消");
  EXPECT_FLOAT_EQ(Y(rich), 100.0f);
}

TEST_F(I18nTest, TheKitTableTranslatesTheDialogMessages) {
  // Replaces the small table from SetUp with the kit's own, before anything has read it.
  eng::BuiltinResources::SetRoot((fs::path(PIXOLET_SOURCE_DIR) / "content/builtin").string());
  DebugOptions::Current().SetIsZhCNBoolean(true);
  UseTemplates({{"OKDialog", view_test::KitTemplate("OKDialog")}});
  // The message comes from the caller and the button's label from the template, so both sources of
  // text are checked.
  eng::SceneObject* dialog = WindowManagerV2::ShowPopUpView("OKDialog", {std::string("You have it all!")});
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->FindChild("Panel/Message")->GetComponent<eng::UiText>()->Text(), "你已经全部拥有了!");
  EXPECT_EQ(dialog->FindChild("Panel/OKButton/Label")->GetComponent<eng::UiText>()->Text(), "确定");
  const auto& table = DataManager::Instance().I18nStrings();
  // at() throws when the key is missing, which fails the test. The key must match the advert
  // message letter for letter, line break included.
  EXPECT_EQ(table.at("The video is not available.\nPlease try again later."), "视频暂时无法播放。\n请稍后再试。");
}

}  // namespace
