#pragma once
// A word filter over a "|"-separated word list from the built-in resources:
// each word is filed under its first character (a table of every UTF-16 code
// unit), and Filter replaces each listed word found in the text, skipping
// spaces and punctuation between its characters, by a replacement character.
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Zov::Utils {

class WordGroup {
 public:
  void Add(std::u16string word) { groupList.push_back(std::move(word)); }
  const std::u16string& GetWord(int index) const { return groupList.at(static_cast<size_t>(index)); }
  int Count() const { return static_cast<int>(groupList.size()); }

 private:
  std::vector<std::u16string> groupList;
};

class SensitiveWordUtil {
 public:
  // One slot per UTF-16 code unit, U+FFFF included.
  static constexpr size_t kSlots = 65536;

  SensitiveWordUtil();
  explicit SensitiveWordUtil(std::string dictionaryPath);

  const std::string& DictionaryPath() const { return dictionaryPath_; }
  void SetDictionaryPath(std::string path) { dictionaryPath_ = std::move(path); }
  std::string SourctText() const;
  void SetSourctText(const std::string& utf8);
  const std::vector<std::string>& IllegalWords() const { return illegalWords_; }

  // Reads the list named by the dictionary path; nothing without one.
  void LoadDictionary();
  // The same from a list's text (what LoadDictionary reads).
  void LoadWords(const std::string& utf8List);
  std::string Filter(char16_t replaceChar);

  static bool isCHS(char16_t c) { return c >= 0x4E00 && c <= 0x9FA5; }
  static bool isNum(char16_t c) { return c >= u'0' && c <= u'9'; }
  static bool isAlphabet(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
  // Full-width forms and the ideographic space to ASCII, then lower case.
  static std::u16string ToDBC(std::u16string text);
  bool Check(const std::u16string& blackWord);

 private:
  std::string dictionaryPath_;
  std::unique_ptr<std::array<std::unique_ptr<WordGroup>, kSlots>> table_;
  std::u16string sourctText_;
  size_t cursor_ = 0;
  size_t wordlenght_ = 0;
  size_t nextCursor_ = 0;
  std::vector<std::string> illegalWords_;
};

// Text conversions the filter works in.
std::u16string Utf8ToUtf16(const std::string& utf8);
std::string Utf16ToUtf8(const std::u16string& utf16);

}  // namespace Zov::Utils
