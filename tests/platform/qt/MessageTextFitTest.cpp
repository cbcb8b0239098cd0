// Every message text of the two programs, shown in their message box in the
// program's font: no line of it wraps in the box, so a line never ends
// inside a word. The texts are gathered from the programs' sources (every
// string literal of Japanese text that reads as a message: a sentence or a
// question, or a long text), so a message added later is checked without a
// change here. Format fields are filled with typical values.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtMessages.h"
#include "support/DialogTextFit.h"

namespace {

namespace fs = std::filesystem;

struct SourceText {
  std::string file;
  std::string text;  // UTF-8, escapes resolved, adjacent literals joined
};

// The string literals of one C++ source, outside comments and character
// literals.
std::vector<std::string> StringLiterals(const std::string& s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  const std::size_t n = s.size();
  auto skipSpaceAndComments = [&](std::size_t k) {
    for (;;) {
      while (k < n && std::isspace(static_cast<unsigned char>(s[k]))) ++k;
      if (s.compare(k, 2, "//") == 0) {
        k = s.find('\n', k);
        if (k == std::string::npos) return n;
      } else if (s.compare(k, 2, "/*") == 0) {
        k = s.find("*/", k + 2);
        if (k == std::string::npos) return n;
        k += 2;
      } else {
        return k;
      }
    }
  };
  // One literal from its opening quote; returns the index after the closing one.
  auto literal = [&](std::size_t k, std::string& text) {
    for (++k; k < n && s[k] != '"'; ++k) {
      if (s[k] != '\\' || k + 1 >= n) {
        text += s[k];
        continue;
      }
      switch (s[++k]) {
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'r': break;
        default: text += s[k]; break;
      }
    }
    return k + 1;
  };
  while (i < n) {
    if (s.compare(i, 2, "//") == 0 || s.compare(i, 2, "/*") == 0) {
      i = skipSpaceAndComments(i);
    } else if (s[i] == '\'') {
      for (++i; i < n && s[i] != '\''; ++i)
        if (s[i] == '\\') ++i;
      ++i;
    } else if (s[i] == '"') {
      std::string text;
      i = literal(i, text);
      for (std::size_t next = skipSpaceAndComments(i); next < n && s[next] == '"'; next = skipSpaceAndComments(i))
        i = literal(next, text);
      out.push_back(text);
    } else {
      ++i;
    }
  }
  return out;
}

// A text as the program shows it: printf fields and Qt's %1 .. %9 filled.
QString Filled(const std::string& text) {
  static const QRegularExpression field(
      QStringLiteral("%[-+ #0]*(\\*|\\d+)?(\\.(\\*|\\d+))?(hh|h|ll|l|L|z|j|t)?([diouxXeEfgGcs%])|%([1-9])"));
  QString out;
  const QString in = QString::fromStdString(text);
  qsizetype at = 0;
  for (auto it = field.globalMatch(in); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += in.mid(at, m.capturedStart() - at);
    const QString kind = m.captured(5);
    if (kind == QStringLiteral("%"))
      out += QLatin1Char('%');
    else if (kind == QStringLiteral("s"))
      out += QStringLiteral("No.12+3.5");
    else if (kind == QStringLiteral("c"))
      out += QLatin1Char('A');
    else if (QStringLiteral("eEfgG").contains(kind))
      out += QStringLiteral("12345.678");
    else
      out += QStringLiteral("12345");
    at = m.capturedEnd();
  }
  return out + in.mid(at);
}

// Whether a literal reads as a message: Japanese text that ends a sentence
// or asks, or is long enough to need a line of its own.
bool ReadsAsMessage(const QString& text) {
  bool japanese = false;
  for (QChar c : text) japanese |= c.unicode() >= 0x3000;
  if (!japanese) return false;
  static const QRegularExpression sentence(QStringLiteral("[。？?]"));
  return text.contains(sentence) || text.size() >= 24;
}

std::vector<SourceText> ProgramTexts(const fs::path& root) {
  std::vector<SourceText> texts;
  std::set<std::string> seen;
  for (const char* folder : {"brasko", "tindel", "platform", "common"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream content;
      content << in.rdbuf();
      for (std::string& text : StringLiterals(content.str())) {
        if (!ReadsAsMessage(QString::fromStdString(text)) || !seen.insert(text).second) continue;
        texts.push_back({fs::relative(entry.path(), root).string(), std::move(text)});
      }
    }
  }
  return texts;
}

// Where a message's lines break, at a width of ten ideographic spaces.
TEST(MessageTextFit, LinesBreakAfterSentencesAndBetweenWords) {
  const QFontMetrics metrics(platform::MakeQFont("ＭＳ Ｐゴシック", 12));
  const int width = 10 * metrics.horizontalAdvance(QChar(0x3000));
  const std::pair<const char*, const char*> cases[] = {
      {"指定枠を削除します。よろしいですか？", "指定枠を削除します。\nよろしいですか？"},
      {"読み込みます。\n続けますか？", "読み込みます。\n続けますか？"},  // a break already there
      {"ﾃﾞｰﾀがないため、計算しません。", "ﾃﾞｰﾀがないため、\n計算しません。"},
      {"一二三、四五六、七八九十一二", "一二三、四五六、\n七八九十一二"},      // the last place that fits
      {"一二三四五六七八九十一二、三四", "一二三四五六七八九十一二、\n三四"},  // none fits: the first
      {"一二三四五六七八九十一二三四五", "一二三四五六七八九十一二三四五"},    // no place: whole
      {"一二三四五六七八(九十一二三四)", "一二三四五六七八\n(九十一二三四)"},
      {"点を追加 してよろしいですか？", "点を追加\nしてよろしいですか？"},  // the space goes
  };
  for (const auto& [text, lines] : cases)
    EXPECT_EQ(platform::MessageLines(QString::fromUtf8(text), metrics, width).toStdString(), lines) << text;
}

TEST(MessageTextFit, EveryMessageShowsItsLinesWhole) {
  platform_test::ProgramFont font(platform::MakeQFont("ＭＳ Ｐゴシック", 12));
  const fs::path root = fs::path(KELVARO_TEST_DATA) / ".." / "..";
  const std::vector<SourceText> texts = ProgramTexts(root);
  // The gathering finds the messages: a few known ones, and hundreds in all.
  std::set<std::string> all;
  for (const SourceText& t : texts) all.insert(t.text);
  for (const char* known :
       {"指定枠を削除します。よろしいですか？", "ﾌｧｲﾙの書き込みに失敗しました。",
        "自動運土計算(高精度)は計算時間が掛かります。よろしいですか？", "点を追加してよろしいですか？"})
    EXPECT_EQ(all.count(known), 1u) << known;
  EXPECT_GT(texts.size(), 300u);

  for (std::size_t k = 0; k < texts.size(); ++k) {
    QMessageBox box;
    platform::QtMessages::Prepare(box, Filled(texts[k].text).toStdString(), "確認", platform::MsgButtons::YesNo,
                                  platform::MsgIcon::Question, 1);
    // Named for KELVARO_DIALOG_SHOTS as a file name: the source's path with "_" for "/", and the text's number.
    std::string name = texts[k].file + " " + std::to_string(k);
    std::replace(name.begin(), name.end(), '/', '_');
    const std::string faults = platform_test::TextsThatDoNotFit(box, name);
    EXPECT_TRUE(faults.empty()) << faults;
  }
}

}  // namespace
