// The check both programs' help tests run on the lists of form fields in
// their help document: every list names known forms and marks every entry's
// field, every marked field is a caption of each form the list names, and a
// form's own list stands in the topic its help number opens.
//
//   const std::set<std::string> listed = kelvaro_test::CheckFieldLists(
//       doc, [&](const std::string& form) { return CaptionsOf(form); },
//       [](const std::string& form) { return HelpNumberOf(form); });
//   // listed: the forms whose fields are listed in their own topic.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Format.h"
#include "support/FormCaptions.h"
#include "support/HelpDocument.h"

namespace kelvaro_test {

// `captionsOf` gives a form's captions (empty for a form it does not know),
// `numberOf` its help number (0 for none). Returns the forms listed in their
// own topic.
inline std::set<std::string> CheckFieldLists(const HelpDocument& doc,
                                             const std::function<std::set<std::string>(const std::string&)>& captionsOf,
                                             const std::function<int32_t(const std::string&)>& numberOf) {
  std::set<std::string> listed;
  EXPECT_EQ(doc.StrayFields(), std::vector<std::string>{});
  std::map<std::string, std::set<std::string>> captions;
  for (const HelpFieldList& list : doc.FieldLists()) {
    EXPECT_EQ(list.unmarkedEntries, std::vector<std::string>{}) << "topic " << list.section;
    EXPECT_FALSE(list.fields.empty()) << "topic " << list.section;
    for (const std::string& form : list.forms) {
      SCOPED_TRACE("topic " + list.section + ", form " + form);
      if (!captions.count(form)) captions[form] = captionsOf(form);
      if (captions[form].empty()) {
        ADD_FAILURE() << "no form of that name";
        continue;
      }
      // A form's own list stands in its topic; a list shared by several
      // forms may stand in the topic of their menu.
      if (const int32_t number = numberOf(form); number != 0) {
        const HelpSection* topic = doc.SectionOf(platform::Format("%d", number));
        const bool inTopic = topic && topic->id == list.section;
        if (inTopic) listed.insert(form);
        EXPECT_TRUE(inTopic || list.forms.size() > 1) << "the form's help number opens another topic";
      }
      for (const std::string& field : list.fields)
        EXPECT_TRUE(platform_test::IsCaption(captions[form], field)) << "\"" << field << "\" is no caption of the form";
    }
  }
  return listed;
}

}  // namespace kelvaro_test
