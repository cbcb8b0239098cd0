// A program's help document read back for the help tests: its sections
// (heading, body text, the topic numbers anchored in it) and its contents
// list, so that a test can ask which section a topic number lands on and
// whether that section says more than one sentence.
//
// Two kinds of marks tie the text to the programs:
// - a list of a form's fields: <ul data-form="TFrm_KekS"> (several forms
//   separated by blanks), each caption it names as <span class="field">;
// - a mouse sequence: <li data-item="Mnu_KekPA" data-pick="左:仮置き ...">,
//   the clicks of the command of that menu item as the text tells them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Cp932.h"

namespace kelvaro_test {

// A list of the fields of one or more forms.
struct HelpFieldList {
  std::string section;              // the id of the section it stands in
  std::vector<std::string> forms;   // data-form, split at blanks
  std::vector<std::string> fields;  // the texts of its <span class="field">
  // The entries (<li>) whose text does not start with a marked field.
  std::vector<std::string> unmarkedEntries;
};

// An element that gives the mouse sequence of a command.
struct HelpMouseSequence {
  std::string section;   // the id of the section it stands in
  std::string item;      // data-item: the menu item that enters the command
  std::string sequence;  // data-pick
  std::string text;      // the element's text, tags removed
};

struct HelpSection {
  std::string id;                    // the id of its heading ("contents", "flow", a number)
  std::string heading;               // the heading's text, tags removed (UTF-8)
  std::string body;                  // the HTML between this heading and the next
  std::vector<std::string> anchors;  // every id="..." in heading and body
  std::size_t begin = 0;             // where its heading starts in the document
};

class HelpDocument {
 public:
  // Reads a CP932 document; ok() is false when it cannot be read or decoded.
  explicit HelpDocument(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!platform::Cp932ToUtf8(bytes, html_)) return;
    ok_ = true;
    Split();
  }

  bool ok() const { return ok_; }
  const std::string& html() const { return html_; }
  const std::vector<HelpSection>& sections() const { return sections_; }

  // The section holding the anchor id="anchor", or null.
  const HelpSection* SectionOf(const std::string& anchor) const {
    const auto it = anchorSection_.find(anchor);
    return it == anchorSection_.end() ? nullptr : &sections_[it->second];
  }
  // How many times the anchor is defined in the whole document.
  int AnchorCount(const std::string& anchor) const {
    const auto it = anchorCount_.find(anchor);
    return it == anchorCount_.end() ? 0 : it->second;
  }
  // The targets of the links of the contents list, in order ("#" removed).
  std::vector<std::string> ContentsLinks() const {
    std::vector<std::string> out;
    const HelpSection* contents = SectionOf("contents");
    if (!contents) return out;
    for (std::size_t at = contents->body.find("href=\"#"); at != std::string::npos;
         at = contents->body.find("href=\"#", at + 1)) {
      const std::size_t start = at + 7;
      out.push_back(contents->body.substr(start, contents->body.find('"', start) - start));
    }
    return out;
  }

  // Every list of form fields, in document order.
  std::vector<HelpFieldList> FieldLists() const {
    std::vector<HelpFieldList> out;
    for (const Element& e : ElementsWith("data-form")) {
      HelpFieldList list;
      list.section = SectionIdAt(e.begin);
      for (std::size_t from = 0, to = 0; from < e.attribute.size(); from = to + 1) {
        to = e.attribute.find(' ', from);
        if (to == std::string::npos) to = e.attribute.size();
        if (to > from) list.forms.push_back(e.attribute.substr(from, to - from));
      }
      list.fields = FieldsIn(e.inner);
      for (std::size_t at = e.inner.find("<li"); at != std::string::npos; at = e.inner.find("<li", at + 1)) {
        const std::size_t open = e.inner.find('>', at) + 1;
        const std::size_t close = e.inner.find("</li>", open);
        const std::string entry = e.inner.substr(open, close == std::string::npos ? std::string::npos : close - open);
        if (entry.rfind(kFieldOpen, 0) != 0) list.unmarkedEntries.push_back(Text(entry));
      }
      out.push_back(std::move(list));
    }
    return out;
  }
  // Marked fields that stand in no list of a form's fields.
  std::vector<std::string> StrayFields() const {
    std::string outside = html_;
    std::vector<Element> lists = ElementsWith("data-form");
    for (auto it = lists.rbegin(); it != lists.rend(); ++it) outside.erase(it->begin, it->end - it->begin);
    return FieldsIn(outside);
  }
  // Every mouse sequence, in document order.
  std::vector<HelpMouseSequence> MouseSequences() const {
    std::vector<HelpMouseSequence> out;
    for (const Element& e : ElementsWith("data-pick"))
      out.push_back({SectionIdAt(e.begin), AttributeOf(e.openTag, "data-item"), e.attribute, Text(e.inner)});
    return out;
  }

  // Whether the section of `id` tells a message the program shows: the
  // section's text holds MessageAsTold(format), a run of "○" standing for one
  // variable part on either side.
  bool Tells(const std::string& id, const std::string& format) const {
    const HelpSection* s = SectionOf(id);
    return s && OneMarkPerPart(Text(s->body)).find(OneMarkPerPart(MessageAsTold(format))) != std::string::npos;
  }
  // A message text as a topic lists it: every conversion of its format
  // ("%s", "%d", "%3.2f") a variable part "○", line breaks dropped.
  static std::string MessageAsTold(const std::string& format) {
    std::string out;
    for (std::size_t k = 0; k < format.size(); ++k) {
      if (format[k] == '\n') continue;
      if (format[k] != '%') {
        out += format[k];
        continue;
      }
      k = format.find_first_not_of("-+ #0123456789.lhz", k + 1);
      if (k == std::string::npos) break;
      out += kMark;
    }
    return out;
  }

  // The text of an HTML fragment: tags removed, the entities &lt; &gt; &amp;
  // decoded.
  static std::string Text(const std::string& fragment) {
    std::string out;
    bool inTag = false;
    for (char c : fragment) {
      if (c == '<')
        inTag = true;
      else if (c == '>')
        inTag = false;
      else if (!inTag)
        out += c;
    }
    for (const auto& [entity, c] : {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&amp;", "&"}})
      for (std::size_t at = out.find(entity); at != std::string::npos; at = out.find(entity, at + 1))
        out.replace(at, std::string(entity).size(), c);
    return out;
  }
  // The sentences of a section: its text split at "。", pieces that hold
  // something besides blanks counted.
  static int Sentences(const std::string& body) {
    const std::string text = Text(body);
    const std::string stop = "。";
    int count = 0;
    std::size_t from = 0;
    while (from < text.size()) {
      std::size_t end = text.find(stop, from);
      const std::string piece = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
      if (piece.find_first_not_of(" \t\r\n") != std::string::npos && end != std::string::npos) ++count;
      if (end == std::string::npos) break;
      from = end + stop.size();
    }
    return count;
  }
  // The entries of the lists of a section (<li> and <dt> items).
  static int ListEntries(const std::string& body) {
    int count = 0;
    for (const char* tag : {"<li>", "<dt>"})
      for (std::size_t at = body.find(tag); at != std::string::npos; at = body.find(tag, at + 1)) ++count;
    return count;
  }

  // What is wrong with the contents list: a topic linked other than once, a
  // link to no topic, two topics of one heading, the workflow topic "flow"
  // ("作業の流れ") missing or not first. Empty when it is sound.
  std::vector<std::string> ContentsProblems() const {
    std::vector<std::string> problems;
    const std::vector<std::string> links = ContentsLinks();
    if (links.empty() || links.front() != "flow") problems.push_back("the contents do not start with flow");
    if (!SectionOf("flow") || SectionOf("flow")->heading != "作業の流れ") problems.push_back("no topic 作業の流れ");
    std::map<std::string, int> linked;
    for (const std::string& l : links) {
      ++linked[l];
      if (!SectionOf(l)) problems.push_back("a link to no topic: " + l);
    }
    std::map<std::string, int> headings;
    for (const HelpSection& s : sections_) {
      if (s.id == "contents") continue;
      if (linked[s.id] != 1) problems.push_back("linked " + std::to_string(linked[s.id]) + " times: " + s.heading);
      if (++headings[s.heading] == 2) problems.push_back("two topics called " + s.heading);
    }
    return problems;
  }
  // The topics that say too little: fewer than three sentences, unless two
  // sentences come with a list of two entries or more.
  std::vector<std::string> ThinTopics() const {
    std::vector<std::string> thin;
    for (const HelpSection& s : sections_) {
      if (s.id == "contents") continue;
      const int sentences = Sentences(s.body);
      if (sentences < 3 && !(sentences >= 2 && ListEntries(s.body) >= 2))
        thin.push_back(s.id + " " + s.heading + ": " + std::to_string(sentences) + " sentences");
    }
    return thin;
  }

 private:
  static constexpr const char* kFieldOpen = "<span class=\"field\">";
  static constexpr const char* kMark = "○";

  // The text with each run of marks "○" made one mark.
  static std::string OneMarkPerPart(std::string text) {
    const std::string twice = std::string(kMark) + kMark;
    for (std::size_t at = text.find(twice); at != std::string::npos; at = text.find(twice, at))
      text.erase(at, std::string(kMark).size());
    return text;
  }

  // An element carrying an attribute: where it starts and ends in the
  // document, its opening tag, the attribute's value and what it encloses.
  struct Element {
    std::size_t begin = 0, end = 0;
    std::string openTag, attribute, inner;
  };

  static std::string AttributeOf(const std::string& tag, const std::string& name) {
    const std::string key = " " + name + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string::npos) return "";
    const std::size_t start = at + key.size();
    return tag.substr(start, tag.find('"', start) - start);
  }

  // The elements whose opening tag carries `name`; an element ends at the
  // close tag that matches it (same-named elements may nest inside).
  std::vector<Element> ElementsWith(const std::string& name) const {
    std::vector<Element> out;
    const std::string key = " " + name + "=\"";
    for (std::size_t at = html_.find(key); at != std::string::npos; at = html_.find(key, at + 1)) {
      Element e;
      e.begin = html_.rfind('<', at);
      const std::size_t tagEnd = html_.find('>', at) + 1;
      e.openTag = html_.substr(e.begin, tagEnd - e.begin);
      e.attribute = AttributeOf(e.openTag, name);
      const std::string tag = e.openTag.substr(1, e.openTag.find_first_of(" >") - 1);
      int depth = 1;
      std::size_t pos = tagEnd;
      while (depth > 0) {
        const std::size_t open = html_.find("<" + tag, pos), close = html_.find("</" + tag + ">", pos);
        if (close == std::string::npos) break;
        if (open != std::string::npos && open < close) {
          ++depth;
          pos = open + 1;
        } else {
          --depth;
          pos = close + tag.size() + 3;
        }
      }
      e.end = pos;
      e.inner = html_.substr(tagEnd, std::max(pos, tagEnd + tag.size() + 3) - tagEnd - tag.size() - 3);
      out.push_back(std::move(e));
    }
    return out;
  }

  static std::vector<std::string> FieldsIn(const std::string& fragment) {
    std::vector<std::string> out;
    const std::string open = kFieldOpen;
    for (std::size_t at = fragment.find(open); at != std::string::npos; at = fragment.find(open, at + 1)) {
      const std::size_t start = at + open.size();
      out.push_back(Text(fragment.substr(start, fragment.find("</span>", start) - start)));
    }
    return out;
  }

  // The id of the section the document position lies in.
  std::string SectionIdAt(std::size_t position) const {
    std::string id;
    for (const HelpSection& s : sections_)
      if (s.begin <= position) id = s.id;
    return id;
  }

  void Split() {
    const std::string open = "<h2 id=\"";
    std::vector<std::size_t> starts;
    for (std::size_t at = html_.find(open); at != std::string::npos; at = html_.find(open, at + 1))
      starts.push_back(at);
    for (std::size_t k = 0; k < starts.size(); ++k) {
      const std::size_t begin = starts[k];
      const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : html_.find("</body>", begin);
      HelpSection s;
      s.begin = begin;
      const std::size_t idStart = begin + open.size();
      s.id = html_.substr(idStart, html_.find('"', idStart) - idStart);
      const std::size_t headingEnd = html_.find("</h2>", begin);
      const std::size_t headingStart = html_.find('>', begin) + 1;
      s.heading = Text(html_.substr(headingStart, headingEnd - headingStart));
      const std::size_t bodyStart = headingEnd + 5;
      s.body = html_.substr(bodyStart, end == std::string::npos ? std::string::npos : end - bodyStart);
      const std::string whole = html_.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
      for (std::size_t at = whole.find(" id=\""); at != std::string::npos; at = whole.find(" id=\"", at + 1)) {
        const std::size_t start = at + 5;
        s.anchors.push_back(whole.substr(start, whole.find('"', start) - start));
      }
      for (const std::string& a : s.anchors) {
        ++anchorCount_[a];
        anchorSection_.emplace(a, sections_.size());
      }
      sections_.push_back(std::move(s));
    }
  }

  bool ok_ = false;
  std::string html_;
  std::vector<HelpSection> sections_;
  std::map<std::string, std::size_t> anchorSection_;
  std::map<std::string, int> anchorCount_;
};

}  // namespace kelvaro_test
