// Whether this build runs under the address checker (AddressSanitizer, with
// gcc or clang): KELVARO_ADDRESS_CHECKER is defined then, and the checker's
// interface for marking memory unusable is at hand.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define KELVARO_ADDRESS_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVARO_ADDRESS_CHECKER 1
#endif
#endif

#ifdef KELVARO_ADDRESS_CHECKER
#include <sanitizer/asan_interface.h>
#endif
