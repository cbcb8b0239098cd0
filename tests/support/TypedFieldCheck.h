// The form's way with one typed field of a record dialog, for the tests of
// its logic: the field is left (its exit check runs), and OK goes on only
// from a field that was left, as the forms' behaviour has it.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/MessageBox.h"
#include "support/PlatformDoubles.h"

namespace brasko_test {

// `message` null: the field is accepted and OK stores. Otherwise leaving the
// field refuses it with `message` in an error box (exclamation icon); where
// OK reads the field's text again (`readAtOk`), OK alone refuses it with the
// same box.
inline void LeaveThenOk(platform_test::PlatformDoubles& doubles, const char* message, bool readAtOk,
                        const std::function<bool()>& leave, const std::function<bool()>& ok) {
  if (message) doubles.messages.Expect(platform::MsgResult::Ok, message, platform::kCaptionError);
  const bool left = leave();
  EXPECT_EQ(left, message == nullptr);
  if (message && readAtOk) {
    doubles.messages.Expect(platform::MsgResult::Ok, message, platform::kCaptionError);
    EXPECT_FALSE(ok());
  }
  if (left) EXPECT_TRUE(ok());
  if (message) {
    const auto& shown = doubles.messages.shown();
    EXPECT_TRUE(!shown.empty() && shown.back().icon == platform::MsgIcon::Exclamation);
  }
  EXPECT_EQ(doubles.messages.remaining(), 0u);
}

}  // namespace brasko_test
