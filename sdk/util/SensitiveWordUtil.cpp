/*
 * Finds listed words in a text and masks them. LoadWords normalises the list and files each word's
 * tail under its first code unit; Filter walks the UTF-16 text with cursor_, picks the group for
 * the character there and lets Check compare the tails. Check hands back the length of a match
 * through wordlenght_, which Filter reads right after, so one object cannot serve two calls at
 * once.
 */
#include "sdk/util/SensitiveWordUtil.h"

#include <algorithm>

#include "engine/assets/BuiltinResources.h"
#include "engine/base/BoundedFile.h"
#include "engine/base/Log.h"

namespace Zov::Utils {
namespace {

eng::Logger& Log() {
  static eng::Logger log = eng::GetLogger("SensitiveWordUtil");
  return log;
}

// The size of cp decides between one and four bytes: U+00E9 takes two, 0xC0 | 0x03 = 0xC3 and 0x80
// | 0x29 = 0xA9.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::u16string Utf8ToUtf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // These defaults cover bad input: a stray continuation byte, or a lead byte whose sequence
    // runs past the end, gives U+FFFD and advances one byte.
    uint32_t cp = 0xFFFD;
    size_t n = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6 || (c >> 4) == 0xE || (c >> 3) == 0x1E) {
      n = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
      if (i + n <= s.size()) {
        cp = c & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
        for (size_t k = 1; k < n; ++k) {
          const auto cc = static_cast<unsigned char>(s[i + k]);
          if ((cc >> 6) != 0x2) {
            cp = 0xFFFD;
            // Only the bytes before the bad one are consumed, so it is decoded afresh: E4 41 42
            // gives U+FFFD, A and B.
            n = k;
            break;
          }
          cp = (cp << 6) | (cc & 0x3F);
        }
      } else {
        n = 1;
      }
    }
    i += n;
    // U+1F600 less 0x10000 is 0xF600; its upper bits 0x3D give D83D and its lower ten bits 0x200
    // give DE00.
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp > 0x10FFFF ? 0xFFFD : cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(const std::u16string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = s[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

SensitiveWordUtil::SensitiveWordUtil() = default;

SensitiveWordUtil::SensitiveWordUtil(std::string dictionaryPath) : dictionaryPath_(std::move(dictionaryPath)) {
  LoadDictionary();
}

std::string SensitiveWordUtil::SourctText() const { return Utf16ToUtf8(sourctText_); }
void SensitiveWordUtil::SetSourctText(const std::string& utf8) { sourctText_ = Utf8ToUtf16(utf8); }

std::u16string SensitiveWordUtil::ToDBC(std::u16string text) {
  for (char16_t& c : text) {
    if (c == 0x3000) {
      c = u' ';
    } else if (c >= 0xFF01 && c <= 0xFF5E) {
      // Full-width A, 65313, becomes 65, which the case step below then lowers, so that step has
      // to come last.
      c = static_cast<char16_t>(c - 65248);
    }
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return text;
}

void SensitiveWordUtil::LoadDictionary() {
  if (dictionaryPath_.empty()) return;
  const std::string file = eng::BuiltinResources::FindFile(dictionaryPath_);
  std::string text, why;
  if (file.empty() || !eng::ReadBoundedFile(file, eng::FileCaps::kDocument, text, &why)) {
    Log()->error("word list {} not loaded{}", dictionaryPath_, why.empty() ? "" : ": " + why);
    // A failed read drops the earlier list, so Filter then masks nothing; an empty path returns
    // sooner and keeps the table.
    table_.reset();
    return;
  }
  LoadWords(text);
}

void SensitiveWordUtil::LoadWords(const std::string& utf8List) {
  table_ = std::make_unique<std::array<std::unique_ptr<WordGroup>, kSlots>>();
  std::vector<std::u16string> words;
  const std::u16string all = Utf8ToUtf16(utf8List);
  size_t start = 0;
  // Runs one past the end so that the last word, with no bar after it, is stored too. "ab||c"
  // gives "ab", an empty word and "c"; the empty one is skipped below.
  for (size_t i = 0; i <= all.size(); ++i) {
    if (i == all.size() || all[i] == u'|') {
      words.push_back(ToDBC(all.substr(start, i - start)));
      start = i + 1;
    }
  }
  // Sorting puts equal words side by side, as unique needs, and sets the order in which Filter
  // tries them: "ab" comes before "abc" and wins.
  std::sort(words.begin(), words.end());  // by code unit
  words.erase(std::unique(words.begin(), words.end()), words.end());
  for (const std::u16string& w : words) {
    if (w.empty()) continue;
    auto& slot = (*table_)[w[0]];
    if (!slot) slot = std::make_unique<WordGroup>();
    // A one-character word leaves an empty tail, which Filter takes as a match by itself.
    slot->Add(w.substr(1));
  }
}

// Compares a tail with the text after cursor_, stepping over separators but counting them. For the
// text "a-b c", cursor_ 0 and the tail "bc", wordlenght_ ends at 4. After a false result it holds
// a partial count and must not be used.
bool SensitiveWordUtil::Check(const std::u16string& blackWord) {
  wordlenght_ = 0;
  nextCursor_ = cursor_ + 1;
  for (char16_t want : blackWord) {
    while (nextCursor_ < sourctText_.size()) {
      const char16_t c = sourctText_[nextCursor_];
      if (isCHS(c) || isNum(c) || isAlphabet(c)) break;
      ++wordlenght_;
      ++nextCursor_;
    }
    if (nextCursor_ >= sourctText_.size()) return false;
    if (sourctText_[nextCursor_] != want) return false;
    ++wordlenght_;
    ++nextCursor_;
  }
  return true;
}

std::string SensitiveWordUtil::Filter(char16_t replaceChar) {
  if (sourctText_.empty()) return "";
  std::u16string copy = sourctText_;
  cursor_ = 0;
  while (cursor_ < sourctText_.size()) {
    // The character is normalised as the list was, so a full-width or upper-case first letter
    // finds the same slot.
    const WordGroup* group = table_ ? (*table_)[ToDBC(std::u16string(1, sourctText_[cursor_]))[0]].get() : nullptr;
    bool matched = false;
    for (int i = 0; group && i < group->Count(); ++i) {
      const std::u16string& tail = group->GetWord(i);
      if (tail.empty()) {
        // Check is not called here, so without this reset the count of an earlier attempt would
        // widen the mask.
        wordlenght_ = 0;
        matched = true;
      } else {
        matched = Check(tail);
      }
      if (matched) break;
    }
    if (!matched) {
      ++cursor_;
      continue;
    }
    // The added one is the first character, which wordlenght_ leaves out: 4 + 1 masks all five
    // units of "a-b c", separators included.
    const size_t end = std::min(cursor_ + wordlenght_ + 1, sourctText_.size());
    illegalWords_.push_back(Utf16ToUtf8(sourctText_.substr(cursor_, end - cursor_)));
    // One replacement per code unit keeps the indexes of copy and sourctText_ equal, while
    // matching goes on in the unmasked text.
    for (size_t k = cursor_; k < end; ++k) copy[k] = replaceChar;
    cursor_ = end;
  }
  return Utf16ToUtf8(copy);
}

}  // namespace Zov::Utils
