// Whether the tests are built with the sanitizers (AddressSanitizer, and
// UndefinedBehaviorSanitizer beside it): KORBALIND_ASAN is defined then.
// Some measures mean nothing there: the runtime's own memory, or the
// handles its checks need.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define KORBALIND_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORBALIND_ASAN 1
#endif
#endif
